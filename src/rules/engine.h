// The per-row engine: runs a tab's rule on one row and applies or shows the result.
#pragma once

#include "core/rename_run.h"
#include "platform/folder_handles.h"
#include "rules/rule.h"

namespace velnor {

// The failure line of a result that cannot be a new name in the row's own folder (a control
// character, a "/", "." or ".."), or empty when it can be one.
std::string BadNameLine(const std::string& oldName, const std::string& newName);

// A name typed over row `row`'s name in the list: checked as a run's new names are, then the
// file renamed in place, never replacing one, the row following it. Not journalled, so the last
// run's undo stays as it was. Nothing happens for an empty or unchanged name or while a task
// runs (the user is told). Empty, or the line that tells why the rename failed.
std::string RenameRowInPlace(Workspace& ws, int row, const std::string& newName);

// The outcome of a row whose file a rule that names files after their content could not read:
// an execute fails the row, a preview shows no name.
RuleOutcome UnreadableFileOutcome(RowContext& row);

// Processes one row with the run's rule; 1 when handled, 0 when the row failed. In execute mode
// a result that holds a control character or a "/", or is "." or "..", fails the row with its
// reason and touches no file. The new name is added to `plan`: a preview shows it as well, an
// execute leaves the rename to the run (which orders chains and swaps).
int ProcessRow(Workspace& ws, TaskState& counters, RunMode mode, int tab, int row,
               TabRule& rule, RenamePlan& plan);
// The same for the row with this identity, wherever it stands now; 1 when it is gone.
// `folders`: the run's open folders, through which a preview reads what it needs of the files.
int ProcessRowById(Workspace& ws, TaskState& counters, RunMode mode, int tab, RowId id,
                   TabRule& rule, RenamePlan& plan, FolderHandles* folders = nullptr);

// Takes the options of a tab for one run (and does what the tab asks before a run).
std::unique_ptr<TabRule> TakeRuleSnapshot(Workspace& ws, int tab, RunMode mode);

// Previews the first 20 rows, ticked or not, when the instant-preview menu item is ticked.
void RunInstantPreview(Workspace& ws, int tab);

// The engine a RenameRun drives.
class RuleEngine : public RowEngine {
 public:
  // Hands out the rule MakeRule makes and keeps it: the rows are processed by that rule.
  std::unique_ptr<RuleSnapshot> TakeRuleSnapshot(Workspace& ws, int tab, RunMode mode) final;
  int ProcessRow(Workspace& ws, RunMode mode, int tab, RowId row, RuleSnapshot& snapshot,
                 RenamePlan& plan) final;

 protected:
  // The rule of a tab for one run; the tab's own unless a test brings one.
  virtual std::unique_ptr<TabRule> MakeRule(Workspace& ws, int tab, RunMode mode);

 private:
  FolderHandles folders_;
  TabRule* rule_ = nullptr;  // the one handed out last, owned by the run
};

// StartRun's body: a run of the active tab with the rule engine.
void RunRules(Workspace& ws, RunMode mode);

}  // namespace velnor
