// Tab 5: remove every character of the chosen classes from the name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rules/rule.h"

namespace velnor {

struct ClearOptions {
  int target = 0;  // NameTarget
  bool fullAll = false, fullDigits = false, fullLetters = false, fullSymbols = false;
  bool halfAll = false, halfDigits = false, halfLetters = false, halfSymbols = false;
  bool upper = false, lower = false;
};

std::string ClearRule(std::string_view name, const ClearOptions& options);

// Every option is read from the panel for each row.
ClearOptions ReadClearOptions(const PanelState& panel);

std::unique_ptr<TabRule> MakeClearRule(Workspace& ws, RunMode mode);

}  // namespace velnor
