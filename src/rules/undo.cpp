#include "rules/undo.h"

#include <unordered_map>

#include "core/file_operations.h"
#include "core/rename_run.h"
#include "core/run_history.h"
#include "rules/journal_undo.h"

namespace velnor {

namespace {

// Puts back the run kept in the settings folder's journal: its steps taken back one by one in
// exactly the reverse order, each only where the file it moved still stands (the rows of that
// run may be long gone). Rows that show one of its files follow it. False when the undo's own
// journal could not be written (nothing was changed then).
bool UndoJournal(Workspace& ws, const std::string& journalFolder,
                 const std::vector<PathRename>& plan) {
  std::unordered_map<std::string, RowId> rowAt;
  bool stale = true;  // the map is built at the first look, and again after a folder moved
  auto rowOf = [&](const std::string& path) -> RowId {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (stale) {
        rowAt.clear();
        for (int i = 0, n = ws.list.RowCount(); i < n; ++i)
          rowAt.emplace(ws.list.FullPath(i), ws.list.IdOfRow(i));
        stale = false;
      }
      auto it = rowAt.find(path);
      // A file no row shows costs one look; a rebuild (all rows) only when the map proved wrong.
      if (it == rowAt.end()) return 0;
      FileRow row;
      if (ws.list.FindRowCells(it->second, 1u << kColName | 1u << kColFolder, row) &&
          row.cells[kColFolder] + row.cells[kColName] == path)
        return it->second;
      stale = true;
    }
    return 0;
  };
  auto rename = [&](const PathRename& r, std::string* why) {
    if (!RenameIdentified(r.from, r.to, r.identity, why)) return false;
    if (RowId row = rowOf(r.from)) {
      ws.list.SetCellOfRow(row, kColName, FileNameOfPath(r.to));
      rowAt.erase(r.from);
      rowAt.emplace(r.to, row);
    }
    const std::string below = r.from + kPathSeparator;
    if (ws.list.MayHaveRowsBelow(below) && IsDirectory(r.to) &&
        ws.list.RebaseFolder(below, r.to + kPathSeparator) > 0)
      stale = true;
    return true;
  };
  RunJournal journal;
  const bool journalled = journal.Begin(journalFolder, JournalKind::Replay, plan);
  if (!journalled && !journalFolder.empty()) {
    ws.task.AddFailure(JournalFailureLine(journal.error(), 0));
    return false;
  }
  std::vector<RenameResult> results = ReplayRenames(journalled ? &journal : nullptr, plan, 0, rename);
  std::string journalError = journal.failed() ? journal.error() : std::string();
  if (journalled && !journal.End() && journalError.empty()) journalError = journal.error();
  for (std::size_t i = 0; i < plan.size(); ++i)
    if (results[i] == RenameResult::Failed)
      ws.task.AddFailure("【" + FileNameOfPath(plan[i].from) + "】恢复到【" +
                         FileNameOfPath(plan[i].to) + "】");
  if (!journalError.empty()) ws.task.AddFailure(JournalFailureLine(journalError, 0));
  return true;
}


// Puts back the run whose journal is in `folder`; false when it holds nothing undo can act on.
// `undone` tells whether it was put back (an undo whose own journal could not be written
// changed nothing and leaves the run for another try).
bool UndoRunIn(Workspace& ws, const std::string& folder, bool& undone) {
  // The journal is the record: it holds every step as it was made, and every change a rule
  // made to a file itself.
  std::vector<PathRename> kept = JournalUndoPlan(folder);
  std::vector<JournalChange> keptChanges;
  if (kept.empty()) keptChanges = JournalUndoChanges(folder);
  if (kept.empty() && keptChanges.empty()) return false;
  undone = true;
  if (!kept.empty())
    undone = UndoJournal(ws, folder, kept);
  else
    UndoJournalChanges(ws, keptChanges, folder);
  return true;
}

// The end of every undo: the counters, the list and the user are told.
int FinishUndo(Workspace& ws) {
  int failures = ws.task.failures();
  std::string failureText = ws.task.failureText();
  ws.task.ResetCounters();
  // The names a preview showed were for the files as they were before the undo.
  ForgetStalePreview(ws, -1);
  ws.Finished(FinishedTask::Undo);
  ws.task.End();
  // A restore that failed is told, not silently dropped with the record.
  if (failures > 0) {
    ws.notices.ShowTipsPopup(
        "撤销失败",
        "有 " + std::to_string(failures) + " 个项目无法恢复！具体请看：\r\n\r\n" + failureText, "",
        nullptr);
  }
  return failures;
}

enum class Claim { Taken, TaskBusy, JournalBusy };

// Claims the task and the journal lock for an undo; the user is told when either is held.
Claim BeginUndo(Workspace& ws, JournalLock& lock, const std::string& journalFolder) {
  // Undo and a run must never change the same files at the same time.
  if (!ws.task.TryBegin(TaskKind::Undo)) {
    ws.task.IsBusy(ws.notices);
    return Claim::TaskBusy;
  }
  // Nor may another instance's run with the same settings folder.
  if (!lock.Acquire(journalFolder)) {
    ws.task.End();
    ws.notices.TrayBalloon("当前有任务", kJournalBusyText, BalloonIcon::Warning);
    return Claim::JournalBusy;
  }
  ws.task.ResetCounters();
  return Claim::Taken;
}

}  // namespace

int Undo(Workspace& ws) {
  JournalLock lock;
  const std::string journalFolder = ws.JournalFolder();
  if (Claim claim = BeginUndo(ws, lock, journalFolder); claim != Claim::Taken)
    return claim == Claim::JournalBusy ? 1 : 0;
  // A run cut off by a kill is finished first, and is then undone like any run.
  RecoverUnfinishedRun(ws, true);
  bool undone = false;
  if (!UndoRunIn(ws, journalFolder, undone)) {
    ws.task.End();
    ws.notices.TrayBalloon("不能撤销", "当前不能撤销，因为尚未有更名记录或更名记录已被删除！",
                           BalloonIcon::Warning);
    return 0;
  }
  // Undone once: the journal can no longer be.
  if (undone) DiscardJournal(journalFolder);
  return FinishUndo(ws);
}

std::vector<PastRun> UndoHistory(Workspace& ws) {
  JournalLock lock;
  const std::string journalFolder = ws.JournalFolder();
  // Journals another instance is writing are its own; reading them waits for another time.
  if (!lock.Acquire(journalFolder)) return {};
  return RunHistory(journalFolder);
}

int UndoPastRun(Workspace& ws, int number, std::string* refusal) {
  JournalLock lock;
  const std::string journalFolder = ws.JournalFolder();
  if (Claim claim = BeginUndo(ws, lock, journalFolder); claim != Claim::Taken) {
    if (refusal) *refusal = claim == Claim::JournalBusy ? kJournalBusyText : "当前有任务";
    return -1;
  }
  RecoverUnfinishedRun(ws, true);
  const std::vector<PastRun> runs = RunHistory(journalFolder);
  std::string why;
  int inTheWay = -1;
  if (number < 1 || static_cast<std::size_t>(number) > runs.size())
    why = "撤销历史中没有第 " + std::to_string(number) + " 次更名！";
  else if ((inTheWay = RunInTheWay(runs, static_cast<std::size_t>(number - 1))) >= 0)
    why = "第 " + std::to_string(number) + " 次更名的文件已被之后的第 " +
          std::to_string(inTheWay + 1) + " 次更名改动，请先撤销第 " +
          std::to_string(inTheWay + 1) + " 次更名！";
  bool undone = false;
  if (why.empty() && !UndoRunIn(ws, runs[number - 1].journalFolder, undone))
    why = "当前不能撤销，因为尚未有更名记录或更名记录已被删除！";
  if (!why.empty()) {
    ws.task.End();
    ws.notices.TrayBalloon("不能撤销", why, BalloonIcon::Warning);
    if (refusal) *refusal = why;
    return -1;
  }
  if (undone) ForgetPastRun(journalFolder, runs[number - 1]);
  return FinishUndo(ws);
}

}  // namespace velnor
