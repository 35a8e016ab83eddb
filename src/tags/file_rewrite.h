// How the tag writers change a file without ever leaving it half-written.
#pragma once

#include <string>
#include <string_view>

namespace velnor::tags_detail {

// The file a path finally names (links followed), in internal text; empty when it is not a
// regular file.
std::string RegularFileOf(std::string_view path);
// True when the file's read-only attribute is set: tags are then not written, as on Windows.
bool IsReadOnlyFile(std::string_view path);
// Replaces the whole content of `file` through a temporary file renamed over it, keeping its
// permissions and extended attributes.
bool ReplaceFileContent(const std::string& file, std::string_view data, std::string* why = nullptr);

}  // namespace velnor::tags_detail
