// Both tags of a file in one read, for previews that show them side by side.
#pragma once

#include <string_view>

#include "platform/folder_handles.h"
#include "tags/id3_tag.h"

namespace velnor {

struct Id3TagsFound {
  bool v1 = false;
  bool v2 = false;
  bool unreadable = false;  // the file could not be opened for reading: no tag can be told
};

// ReadId3v1 and ReadId3v2 of the same file, with the same results, the file opened once: its
// start and its last 128 bytes are read, and the rest of a tag longer than the first read.
Id3TagsFound ReadId3Tags(std::string_view path, Id3v1Tag& v1, Id3v2Tag& v2);
// The same for one of many files: opened relative to its folder, kept open in `folders`.
Id3TagsFound ReadId3Tags(FolderHandles& folders, std::string_view path, Id3v1Tag& v1,
                         Id3v2Tag& v2);

}  // namespace velnor
