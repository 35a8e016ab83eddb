// Which rule each control-panel tab runs.
#pragma once

#include "rules/rule.h"

namespace velnor {

// The factory of a tab; tabs without a rule of their own get the empty rule (every row "空").
RuleFactory RuleFactoryForTab(int tab);

// The empty rule.
std::unique_ptr<TabRule> MakeEmptyRule(Workspace& ws, RunMode mode);

}  // namespace velnor
