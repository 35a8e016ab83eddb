// Bracketed placeholders ("[主名]", "[系统年]", ...) expanded against one file.
#pragma once

#include <string>
#include <string_view>

namespace velnor {

// Replaces every catalogue token in `text` by its value for the file at `fullPath`.
std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath);

}  // namespace velnor
