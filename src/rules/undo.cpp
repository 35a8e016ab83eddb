#include "rules/undo.h"

#include <algorithm>
#include <any>
#include <unordered_map>

#include "core/file_operations.h"
#include "core/rename_run.h"
#include "rules/journal_undo.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"

namespace velnor {

namespace {

// The row an entry follows as it stands now, with its name and path; false when it is gone.
struct EntryRow {
  FileRow row;
  std::string name, path;
};

bool FindRow(Workspace& ws, RowId id, EntryRow& out) {
  int index;
  if (!ws.list.FindRow(id, out.row, index)) return false;
  out.name = out.row.cells[kColName];
  out.path = out.row.cells[kColFolder] + out.name;
  return true;
}

// Puts back one recorded tag; a record of a file that had no such tag removes the one the run
// added.
template <class Tag>
bool RestoreTag(const std::string& path, const std::any& recorded,
                bool (*restore)(std::string_view, const Tag&)) {
  const Tag* tag = std::any_cast<Tag>(&recorded);
  return tag && restore(path, *tag);
}

template <class Change, class Tag>
void UndoTags(Workspace& ws, const std::vector<Change>& entries,
              bool (*restore)(std::string_view, const Tag&)) {
  EntryRow r;
  for (const Change& e : entries) {
    if (!FindRow(ws, e.row, r)) continue;
    if (!RestoreTag(r.path, e.oldTag, restore)) ws.task.AddFailure("【" + r.name + "】");
  }
}

// Entries are replayed from the last to the first: each change is undone in the state that
// followed it, so a chain (3->4, then 2->3) comes back whole.
void UndoRecord(Workspace& ws, RenameRecordData data) {
  std::reverse(data.names.begin(), data.names.end());
  std::reverse(data.attributes.begin(), data.attributes.end());
  std::reverse(data.times.begin(), data.times.end());
  std::reverse(data.id3v1.begin(), data.id3v1.end());
  std::reverse(data.id3v2.begin(), data.id3v2.end());
  TaskState& task = ws.task;
  EntryRow r;
  if (!data.names.empty()) {
    // Through the same ordering as a run: a chain or a swap comes back whole.
    RenamePlan plan;
    plan.reserve(data.names.size());
    for (const NameChange& e : data.names)
      if (FindRow(ws, e.row, r)) plan.push_back({e.row, r.row.cells[kColFolder], r.name, e.oldName, r.row.identity});
    std::string journalError;
    std::vector<RenameResult> results =
        RenameRowsInOrder(ws, plan, JournalKind::Undo, &journalError);
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (results[i] == RenameResult::Failed)
        task.AddFailure("【" + std::string(plan[i].oldName) + "】恢复到【" +
                        std::string(plan[i].newName) + "】");
    if (!journalError.empty()) task.AddFailure(JournalFailureLine(journalError, 0));
  } else if (!data.attributes.empty()) {
    for (const AttributeChange& e : data.attributes)
      if (FindRow(ws, e.row, r) && !PutBackAttributes(ws, e.row, r.path, e.oldBits))
        task.AddFailure("【" + r.name + "】");
  } else if (!data.times.empty()) {
    for (const TimeChange& e : data.times)
      if (FindRow(ws, e.row, r) && !PutBackTimes(ws, e.row, r.path, e.oldTimes))
        task.AddFailure("【" + r.name + "】");
  } else {
    // A copy or swap between the two versions changed both tags of a file: both come back.
    UndoTags(ws, data.id3v2, &RestoreId3v2);
    UndoTags(ws, data.id3v1, &RestoreId3v1);
  }
}

// Puts back the run kept in the settings folder's journal: its steps taken back one by one in
// exactly the reverse order, each only where the file it moved still stands (the rows of that
// run may be long gone). Rows that show one of its files follow it. False when the undo's own
// journal could not be written (nothing was changed then).
bool UndoJournal(Workspace& ws, const std::vector<PathRename>& plan) {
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
  const bool journalled = journal.Begin(ws.configFolder, JournalKind::Replay, plan);
  if (!journalled && !ws.configFolder.empty()) {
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
  if (!lock.Acquire(ws.configFolder)) {
    ws.task.End();
    ws.notices.TrayBalloon("当前有任务", kJournalBusyText, BalloonIcon::Warning);
    return 1;
  }
  ws.task.ResetCounters();
  // After a restart the record is empty and the journal is what the last run left.
  RecoverUnfinishedRun(ws, true);
  // The journal comes first: it holds every step as it was made, and what the record does not
  // (appended text, the path tab's moves and links). The record serves without a settings
  // folder.
  std::vector<PathRename> kept = JournalUndoPlan(ws.configFolder);
  std::vector<JournalChange> keptChanges;
  if (kept.empty()) keptChanges = JournalUndoChanges(ws.configFolder);
  if (ws.record.IsRenameRecordEmpty() && kept.empty() && keptChanges.empty()) {
    ws.task.End();
    ws.notices.TrayBalloon("不能撤销", "当前不能撤销，因为尚未有更名记录或更名记录已被删除！",
                           BalloonIcon::Warning);
    return 0;
  }
  bool undone = true;
  if (!kept.empty()) {
    undone = UndoJournal(ws, kept);
  } else if (!keptChanges.empty()) {
    UndoJournalChanges(ws, keptChanges);
  } else {
    UndoRecord(ws, ws.record.Snapshot());
  }
  // Undone once: what is left of the record (other kinds) and the journal can no longer be.
  // An undo that could not begin leaves both for another try.
  if (undone) DiscardJournal(ws.configFolder);

  int failures = ws.task.failures();
  std::string failureText = ws.task.failureText();
  if (undone) ws.record.ClearRenameRecord();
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
