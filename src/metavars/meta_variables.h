// Bracketed placeholders ("[主名]", "[系统年]", ...) expanded against one file.
#pragma once

#include <string>
#include <string_view>

#include "platform/fs.h"

namespace velnor {

class FolderHandles;
struct MediaFactsRead;

// Replaces every catalogue token in `text` by its value for the file at `fullPath`.
std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath);

// The same with the current local time given: the clock tokens take their values from `now`.
std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                const CalendarTime& now);

// The same for a file whose times the caller has read already (the row's one examination of
// the file): the file time tokens take them and the file is not examined again. `now` may be
// null (the clock is read when a clock token is there).
std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                const CalendarTime* now, const FileTimes& times);

// The same for one of many rows: the file's times are read relative to its folder, kept open in
// `folders` for the run (which must not outlive a rename of that folder).
std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                FolderHandles& folders);

// The same for one row of a preview of many: the file's times and media facts the caller read
// already (ReadFileTimes, ReadPlaceholderFacts) stand in for the file's; either may be null, and
// facts not read already are read relative to `folders`.
std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                FolderHandles& folders, const FileTimes* times,
                                const MediaFactsRead* media);

// Whether `text` holds a token of the file's creation, access or modification time.
bool MentionsFileTimes(std::string_view text);

// A value read from inside a file (a font's name, a tag, a line of text) made into one part of
// a name, so that whatever a file says can neither lead out of a folder nor into another: each
// "/" becomes the full-width "／", and a value that is "." or ".." becomes "．" or "．．".
// Every such value goes through here before it joins a name or a path.
std::string NameComponentOf(std::string value);

}  // namespace velnor
