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

}  // namespace velnor::tags_detail
