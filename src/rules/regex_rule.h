// Tab 12: replace what a regular expression matches in the name, its main name or extension.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/regex.h"
#include "rules/rule.h"

namespace velnor {

// The new name; empty when the expression does not match the chosen part.
std::string RegexRule(std::string_view name, int target, RegexWrapper& expression,
                      std::string_view replacement);

// Compiles the pattern and its three switches once for the run. A pattern the engine rejects
// is reported once in a balloon and gives no rule, so no row is touched.
std::unique_ptr<TabRule> MakeRegexRule(Workspace& ws, RunMode mode);

}  // namespace velnor
