#include "rules/undo.h"

#include <unordered_map>

#include "core/file_operations.h"
#include "core/rename_run.h"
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

}  // namespace

int Undo(Workspace& ws) {
  // Undo and a run must never change the same files or the record at the same time.
  if (!ws.task.TryBegin(TaskKind::Undo)) {
    ws.task.IsBusy(ws.notices);
    return 0;
  }
  // Nor may another instance's run with the same settings folder.
  JournalLock lock;
  const std::string journalFolder = ws.JournalFolder();
  if (!lock.Acquire(journalFolder)) {
    ws.task.End();
    ws.notices.TrayBalloon("当前有任务", kJournalBusyText, BalloonIcon::Warning);
    return 1;
  }
  ws.task.ResetCounters();
  // A run cut off by a kill is finished first, and is then undone like any run.
  RecoverUnfinishedRun(ws, true);
  // The journal is the record: it holds every step as it was made, and every change a rule
  // made to a file itself.
  std::vector<PathRename> kept = JournalUndoPlan(journalFolder);
  std::vector<JournalChange> keptChanges;
  if (kept.empty()) keptChanges = JournalUndoChanges(journalFolder);
  if (kept.empty() && keptChanges.empty()) {
    ws.task.End();
    ws.notices.TrayBalloon("不能撤销", "当前不能撤销，因为尚未有更名记录或更名记录已被删除！",
                           BalloonIcon::Warning);
    return 0;
  }
  bool undone = true;
  if (!kept.empty())
    undone = UndoJournal(ws, journalFolder, kept);
  else
    UndoJournalChanges(ws, keptChanges);
  // Undone once: the journal can no longer be. An undo that could not begin leaves it for
  // another try.
  if (undone) DiscardJournal(journalFolder);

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

}  // namespace velnor
