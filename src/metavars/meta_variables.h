// Bracketed placeholders ("[主名]", "[系统年]", ...) expanded against one file.
#pragma once

#include <string>
#include <string_view>

#include "platform/fs.h"

namespace velnor {

// Replaces every catalogue token in `text` by its value for the file at `fullPath`.
std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath);

// The same with the current local time given: the clock tokens take their values from `now`.
std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                const CalendarTime& now);

}  // namespace velnor
