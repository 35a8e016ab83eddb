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
  // The row with this identity, wherever it stands now: 1 when it was handled (or is gone),
  // 0 when a file operation failed.
  virtual int ProcessRow(Workspace& ws, RunMode mode, int tab, RowId row,
                         RuleSnapshot& snapshot) = 0;
};

// The whole run, on the calling thread; the window calls it from a worker. The rows ticked at
// its start are processed by identity, so a sort or a removal meanwhile can neither skip nor
// repeat one; a row removed before its turn is passed over. Progress counts them 1..N.
void RenameRun(Workspace& ws, RowEngine& engine, RunMode mode);

// Statistics text of a finished run.
std::string RunStatisticsText(RunMode mode, int processed, double elapsedMs);

}  // namespace velnor
