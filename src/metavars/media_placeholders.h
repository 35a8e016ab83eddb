// The placeholders of what a photo, recording or video says about itself ("[拍摄年]",
// "[相机型号]", "[图像宽度]", "[媒体时长]", "[歌手]", ...): which facts a text asks for, one
// reading of them per row, and their values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/media_facts.h"

namespace velnor {

class FolderHandles;

// The facts of one file read for its placeholders, and which were asked for.
struct MediaFactsRead {
  unsigned kinds = 0;  // MediaFactKinds
  MediaFacts facts;
};

// Which facts the placeholders in `text` ask for (MediaFactKinds); 0 when none.
unsigned MentionedMediaFacts(std::string_view text);

// The facts among `kinds` of the file at `path`, as the placeholders show them. MP3 tags are
// read by the program's own ID3 reader, so a tag written on a Chinese system in its own code
// reads as it does on the tag tab; every other format by its library. A file that tells no time
// of taking takes its last modification. `folders`, when given, opens the file relative to its
// folder kept open for the run.
MediaFactsRead ReadPlaceholderFacts(std::string_view path, unsigned kinds,
                                    FolderHandles* folders = nullptr);

// One placeholder of the facts: its token, the fact it needs, its value (empty when the file
// does not hold that fact) and what the placeholder list says of it.
struct MediaPlaceholder {
  std::string_view token;
  unsigned kind;
  std::string (*value)(const MediaFacts&);
  std::string_view explanation;
};
// In catalogue order; the names of the MetaVariableList after those of the file times.
const std::vector<MediaPlaceholder>& MediaPlaceholders();

}  // namespace velnor
