// One pass of the active tab's rule over the ticked rows, in preview or execute mode.
#pragma once

#include <memory>

#include "core/conflicts.h"
#include "core/rename_plan.h"
#include "core/run_journal.h"
#include "core/workspace.h"

namespace velnor {

// What a run holds for its whole length: the options taken at its start.
class RuleSnapshot {
 public:
  virtual ~RuleSnapshot() = default;
  // Told the rows a run will ask for, in order, before the first: a rule that reads each file
  // may start reading ahead.
  virtual void BeginRows(const Workspace&, const std::vector<RowId>&, RunMode) {}
};

// The per-row engine the run drives.
class RowEngine {
 public:
  virtual ~RowEngine() = default;
  // The options taken once per run. Null: no row may be processed (the engine told the user).
  virtual std::unique_ptr<RuleSnapshot> TakeRuleSnapshot(Workspace& ws, int tab,
                                                         RunMode mode) = 0;
  // The row with this identity, wherever it stands now: 1 when it was handled (or is gone),
  // 0 when a file operation failed. A new name the row asks for goes into `plan`, the run's:
  // after the last row the run checks them for conflicts (preview) or applies them in an
  // order that lets chains and swaps through (execute).
  virtual int ProcessRow(Workspace& ws, RunMode mode, int tab, RowId row, RuleSnapshot& snapshot,
                         RenamePlan& plan) = 0;
};

// The whole run, on the calling thread; the window calls it from a worker. The rows ticked at
// its start are processed by identity, so a sort or a removal meanwhile can neither skip nor
// repeat one; a row removed before its turn is passed over. Progress counts them 1..N.
// `tab` is the rule's tab (-1: the active one); `label` names in the undo history a run that is
// not one tab alone.
void RenameRun(Workspace& ws, RowEngine& engine, RunMode mode, int tab = -1,
               const std::string& label = {});

// Renames rows as planned, in the order of ApplyOrderedRenames, journalled in the workspace's
// journal folder; the rows follow their files. Returns what became of each entry. Nothing is
// renamed unless the journal takes the plan; a journal that fails on the way stops the renames
// at its last step. `journalError` then says why.
std::vector<RenameResult> RenameRowsInOrder(Workspace& ws, const RenamePlan& plan,
                                            JournalKind kind, std::string* journalError = nullptr);

// The failure line of a run the journal stopped, `done` files changed before.
std::string JournalFailureLine(const std::string& error, std::size_t done);

// The failure line of a rename that did not happen: "【old】更改到【new】", with "（why）" after it
// when a reason is given.
std::string RenameFailureLine(std::string_view oldName, std::string_view newName,
                              std::string_view why = {});

// Checks a preview's new names, keeps the conflicts for the list view and repaints their rows;
// returns their number.
std::size_t MarkConflicts(Workspace& ws, const RenamePlan& plan,
                          const FolderListingAhead* listing = nullptr);

// Finishes a run the last session left unfinished (see RecoverJournal) and tells the user with
// a balloon. The window calls it at start-up, velnor-cli before its input; false when there was
// nothing to recover. `ended` too looks at a journal that reached its end (undo does, as it
// reads the whole journal anyway); start-up only reads the journal's tail.
bool RecoverUnfinishedRun(Workspace& ws, bool ended = false);

// Empties the preview column when it shows the names of a tab other than `tab` (-1: any), so
// a preview never leaves another rule's names standing.
void ForgetStalePreview(Workspace& ws, int tab);

// Statistics text of a finished run.
std::string RunStatisticsText(RunMode mode, int processed, double elapsedMs, bool stopped = false);

}  // namespace velnor
