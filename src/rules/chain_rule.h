// A chain: rule sets applied in one run, each step's rule working on the name the step before
// produced. Placeholders expand against the file as it is on disk; a numbering step counts the
// rows as it does alone; a list step (对照表) finds its rows by the files' names on disk. The run
// previews, executes (each file renamed once, to its final name) and is undone like the run of
// one tab.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/workspace.h"

namespace velnor {

struct ChainStep {
  std::string name;  // the rule set's, for messages and the run's label
  int tab = -1;
  std::vector<std::pair<std::string, std::string>> values;  // control name, value
  std::string mapFile;  // a list step: the 对照表 file (no tab, no values then)

  bool IsList() const { return !mapFile.empty(); }
};

// The step that renames from the list in the file `path`; it shows as "对照表".
ChainStep NameMapStep(std::string path);

inline constexpr const char* kEmptyChainText = "方案链中没有方案！";

// Why a rule set of this tab cannot be a step: a tab that changes files itself (attributes,
// times, tags other than reading, the path tab, appended text) or none that names files.
// Empty when it can.
std::string ChainStepProblem(const ChainStep& step);

// Runs the chain over the ticked rows; false, with the reason, when a step is refused or a list
// cannot be read or is malformed (every list is read before the run: nothing is touched then).
// Lines of a list no row took are told after the run.
bool RunChain(Workspace& ws, RunMode mode, const std::vector<ChainStep>& steps, std::string* why);

}  // namespace velnor
