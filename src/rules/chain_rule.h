// A chain: rule sets applied in one run, each step's rule working on the name the step before
// produced. Placeholders expand against the file as it is on disk; a numbering step counts the
// rows as it does alone. The run previews, executes (each file renamed once, to its final name)
// and is undone like the run of one tab.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/workspace.h"

namespace velnor {

struct ChainStep {
  std::string name;  // the rule set's, for messages
  int tab = -1;
  std::vector<std::pair<std::string, std::string>> values;  // control name, value
};

// Why a rule set of this tab cannot be a step: a tab that changes files itself (attributes,
// times, tags other than reading, the path tab, appended text) or none that names files.
// Empty when it can.
std::string ChainStepProblem(const ChainStep& step);

// Runs the chain over the ticked rows; false, with the reason, when a step is refused (nothing
// is touched then).
bool RunChain(Workspace& ws, RunMode mode, const std::vector<ChainStep>& steps, std::string* why);

}  // namespace velnor
