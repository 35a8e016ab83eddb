// One pass of the active tab's rule over the ticked rows, in preview or execute mode.
#pragma once

#include <memory>

#include "core/workspace.h"

namespace velnor {

// What a run holds for its whole length: the options taken at its start.
class RuleSnapshot {
 public:
  virtual ~RuleSnapshot() = default;
};

// The per-row engine the run drives.
class RowEngine {
 public:
  virtual ~RowEngine() = default;
  // The options taken once per run. Null: no row may be processed (the engine told the user).
  virtual std::unique_ptr<RuleSnapshot> TakeRuleSnapshot(Workspace& ws, int tab,
                                                         RunMode mode) = 0;
  // 1 when the row was handled, 0 when a file operation failed.
  virtual int ProcessRow(Workspace& ws, RunMode mode, int tab, int row,
                         RuleSnapshot& snapshot) = 0;
};

// Fits the columns after a run or preview, when the menu item asks for it.
void AutoFitColumns(Workspace& ws);

// The whole run, on the calling thread; the window calls it from a worker.
void RenameRun(Workspace& ws, RowEngine& engine, RunMode mode);

// Statistics text of a finished run.
std::string RunStatisticsText(RunMode mode, int processed, double elapsedMs);

}  // namespace velnor
