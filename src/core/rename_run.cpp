#include "core/rename_run.h"

#include <ctime>

#include "core/conflicts.h"
#include "core/file_operations.h"
#include "core/run_history.h"
#include "platform/folder_handles.h"
#include "platform/memory.h"
#include "tabs/catalogue.h"

namespace velnor {

namespace {

// The rows' new names as the ordered renames read them: each stays in its folder.
class PlanRenames : public RenameList {
 public:
  explicit PlanRenames(const RenamePlan& plan) : plan_(plan) {}
  std::size_t size() const override { return plan_.size(); }
  FolderRename operator[](std::size_t i) const override {
    const PlannedRename p = plan_[i];
    return {p.folder, p.oldName, p.folder, p.newName, p.identity};
  }

 private:
  const RenamePlan& plan_;
};

}  // namespace

std::vector<RenameResult> RenameRowsInOrder(Workspace& ws, const RenamePlan& plan,
                                            JournalKind kind, std::string* journalError) {
  if (plan.empty()) return {};
  const PlanRenames renames(plan);
  FolderRenameTarget target;
  if (journalError) journalError->clear();
  // The cells a rename reads; the others are not copied.
  constexpr unsigned kRenameCells = 1u << kColName | 1u << kColType | 1u << kColFolder;
  constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
  // The row as read for a step's folder; the rename that follows the journal line uses it.
  FileRow row;
  std::size_t rowOf = kNoEntry;
  target.folderOf = [&](std::size_t i) -> std::string_view {
    rowOf = ws.list.FindRowCells(plan[i].id, kRenameCells, row) ? i : kNoEntry;
    return rowOf == i ? std::string_view(row.cells[kColFolder]) : std::string_view(plan[i].folder);
  };
  FolderHandles folders;
  // The bar goes on from where finding the names left it, one step per rename (the few extra
  // steps of a cycle are not counted past the plan's end).
  const int progressFrom = ws.task.progress();
  const int progressTo = progressFrom + static_cast<int>(plan.size());
  int progress = progressFrom;
  target.rename = [&](std::size_t i, std::string_view folder, std::string_view from,
                      std::string_view to, std::string* why) {
    if (progress < progressTo) ws.task.SetProgress(++progress);
    // A row removed meanwhile, or not where the step expects it, is passed over.
    if (rowOf != i && !ws.list.FindRowCells(plan[i].id, kRenameCells, row)) return false;
    rowOf = kNoEntry;  // a name written below makes the copy stale
    if (row.cells[kColFolder] != folder || row.cells[kColName] != from) return false;
    return RenameRowFile(ws, row, to, why, &folders);
  };
  target.keepGoing = [&] { return ws.task.ContinueRun(); };
  RunJournal journal;
  const std::string journalFolder = ws.JournalFolder();
  bool journalled = journal.Begin(journalFolder, kind, renames);
  // Nothing changes before the plan is on disk in the journal.
  if (!journalled && !journalFolder.empty()) {
    if (journalError) *journalError = journal.error();
    return std::vector<RenameResult>(plan.size(), RenameResult::NotTried);
  }
  std::vector<RenameResult> results =
      ApplyOrderedRenames(renames, target, journalled ? &journal : nullptr);
  if (journalled && !journal.End() && journalError) *journalError = journal.error();
  return results;
}

std::string RenameFailureLine(std::string_view oldName, std::string_view newName,
                              std::string_view why) {
  std::string line = "【" + std::string(oldName) + "】更改到【" + std::string(newName) + "】";
  if (!why.empty()) line += "（" + std::string(why) + "）";
  return line;
}

std::string JournalFailureLine(const std::string& error, std::size_t done) {
  const std::string why = "更名记录无法写入设置文件夹（" + (error.empty() ? "无法写入" : error) + "）";
  if (done == 0) return why + "，没有更改任何文件。";
  return why + "，已在写入记录的最后一步停止：" + std::to_string(done) + " 个文件已更改，其余没有更改。";
}

std::size_t MarkConflicts(Workspace& ws, const RenamePlan& plan,
                          const FolderListingAhead* listing) {
  // A preview's plan keeps hashes: the names it must compare are the rows' own and the new ones
  // the preview column shows.
  FileRow fetched;
  RowNames rowNames = [&ws, &fetched](RowId id, std::string& oldName, std::string& newName) {
    if (!ws.list.FindRowCells(id, 1u << kColName | 1u << kColPreview, fetched)) return false;
    oldName = std::move(fetched.cells[kColName]);
    newName = std::move(fetched.cells[kColPreview]);
    return true;
  };
  std::vector<NameConflict> conflicts = FindNameConflicts(plan, rowNames, listing);
  std::size_t count = conflicts.size();
  std::vector<RowId> rows;
  rows.reserve(count);
  for (const NameConflict& c : conflicts) rows.push_back(c.id);
  ws.conflicts.SetConflicts(std::move(conflicts));
  // The preview cells were written before the check; writing them again repaints the rows.
  FileRow row;
  int index;
  for (RowId id : rows)
    if (ws.list.FindRow(id, row, index)) ws.list.SetCellOfRow(id, kColPreview, row.cells[kColPreview]);
  return count;
}

bool RecoverUnfinishedRun(Workspace& ws, bool ended) {
  const std::string journalFolder = ws.JournalFolder();
  if (!ended && !JournalUnfinished(journalFolder)) return false;
  // A journal another instance is writing is that instance's run in progress, not a cut one.
  JournalLock lock;
  if (!lock.Acquire(journalFolder)) {
    ws.notices.TrayBalloon("当前有任务", kJournalBusyText, BalloonIcon::Warning);
    return false;
  }
  std::string report, title;
  int recovered = RecoverJournal(journalFolder, &report, &title);
  if (recovered == -1) return false;
  ws.notices.TrayBalloon(title, report, recovered < 0 ? BalloonIcon::Error : BalloonIcon::Warning);
  return recovered >= 0;
}

void ForgetStalePreview(Workspace& ws, int tab) {
  if (ws.previewTab.exchange(tab) != tab || tab < 0) ws.list.ClearColumn(kColPreview);
}

std::string RunStatisticsText(RunMode mode, int processed, double elapsedMs, bool stopped) {
  // With no row processed the average is 0, not a division by zero.
  double average = processed > 0 ? elapsedMs / processed : 0;
  const char* head = mode == RunMode::Execute ? (stopped ? "更名已停止" : "更名完毕")
                                              : (stopped ? "预览已停止" : "预览完毕");
  return std::string(head) + "\r\n" +
         std::to_string(processed) + " 个文件参与执行\r\n总耗时 " + DurationText(elapsedMs) +
         "\r\n平均单文件耗时 " + DurationText(average);
}

namespace {

// False when the rule refused to run (it has told the user why).
bool RowLoop(Workspace& ws, RowEngine& engine, int tab, RunMode mode,
             const std::vector<RowId>& rows) {
  if (ws.list.RowCount() == 0) return true;
  if (mode == RunMode::Preview && !Tab(tab).noPreview.empty()) {
    ws.notices.TrayBalloon(Tab(tab).title, Tab(tab).noPreview, BalloonIcon::Information);
    return true;
  }
  std::unique_ptr<RuleSnapshot> snapshot = engine.TakeRuleSnapshot(ws, tab, mode);
  if (!snapshot) return false;
  if (mode == RunMode::Preview) ForgetStalePreview(ws, tab);
  snapshot->BeginRows(ws, rows, mode);
  RenamePlan plan(mode == RunMode::Preview ? PlanTexts::Hashed : PlanTexts::Kept);
  plan.reserve(rows.size());
  if (mode == RunMode::Execute) ws.changes.Start(ws.JournalFolder());
  std::size_t changedBefore = 0;
  // An execute's bar counts a row when it is done: a row whose new name waits for the renames
  // counts when it is renamed.
  const bool renamesFollow = mode == RunMode::Execute;
  // A preview of many rows ends with the conflict check, whose listing of the folder is read
  // meanwhile on the other core.
  FolderListingAhead listing;
  constexpr std::size_t kListAheadAt = 64;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!ws.task.ContinueRun()) break;
    const std::size_t planned = plan.size();
    if (ws.list.RowOfId(rows[i]) >= 0) engine.ProcessRow(ws, mode, tab, rows[i], *snapshot, plan);
    if (mode == RunMode::Preview && planned < kListAheadAt && plan.size() >= kListAheadAt)
      listing.Start(std::string(plan.FolderOf(plan.size() - 1)),
                    static_cast<std::size_t>(ws.list.RowCount()));
    ws.task.SetProgress(static_cast<int>(i + 1 - (renamesFollow ? plan.size() : 0)));
    if (ws.changes.failed()) break;  // a change that cannot be journalled is not made
    changedBefore = i + 1;
  }
  if (ws.changes.failed())
    ws.task.AddFailure(JournalFailureLine(ws.changes.error(), changedBefore));
  ws.changes.Finish();
  if (mode == RunMode::Preview) {
    MarkConflicts(ws, plan, &listing);
    return true;
  }
  // After the renames the names the column showed are the rows' own.
  ws.previewTab = -1;
  std::string journalError;
  std::vector<RenameResult> results =
      RenameRowsInOrder(ws, plan, JournalKind::Run, &journalError);
  // Each row keeps its own outcome and failure line, in the order of the rows; what was done
  // stands in the journal, which undo reads.
  std::size_t done = 0;
  int untried = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (results[i] == RenameResult::Done) {
      ++done;
    } else if (results[i] == RenameResult::Failed) {
      const PlannedRename p = plan[i];
      ws.task.AddFailure(RenameFailureLine(p.oldName, p.newName));
    } else {
      ++untried;
    }
  }
  // A stopped run reports the rows it handled, not those it found names for.
  ws.task.TakeBackProcessed(untried);
  if (!journalError.empty()) ws.task.AddFailure(JournalFailureLine(journalError, done));
  return true;
}

}  // namespace

void RenameRun(Workspace& ws, RowEngine& engine, RunMode mode, int tab,
               const std::string& label) {
  const int runTab = tab >= 0 ? tab : ws.activeTab.load();
  // The busy test and the claim are one step; a refused claim tells the user why.
  if (!ws.task.TryBegin(TaskKind::Run)) {
    ws.task.IsBusy(ws.notices);
    return;
  }
  if (ws.list.RowCount() == 0) {
    ws.task.End();
    ws.notices.ShowTipsPopup("尚未载入文件名",
                             "您尚未载入待操作的文件名列表\r\n\r\n>>> 点击载入文件名到列表",
                             "点击载入文件名到列表", ws.readTreeFolder);
    return;
  }
  if (runTab == kTabFilter) {
    ws.task.End();
    ws.notices.TrayBalloon("尚未指定更名类型", "您尚未选定控制面板里的焦点更名板块",
                           BalloonIcon::Warning);
    return;
  }
  // A run over no row would only report "0 个文件参与执行": the user is told why.
  const std::vector<RowId> rows = ws.list.TickedRowIds();
  if (rows.empty()) {
    ws.task.End();
    ws.notices.TrayBalloon("没有勾选的项目",
                           "列表中没有勾选任何项目，请先勾选要处理的项目。",
                           BalloonIcon::Warning);
    return;
  }
  // One run at a time per settings folder. A preview changes no file and may go on without it,
  // leaving the journal to the instance that holds it.
  JournalLock lock;
  const std::string journalFolder = ws.JournalFolder();
  const bool locked = lock.Acquire(journalFolder);
  if (!locked && mode == RunMode::Execute) {
    ws.task.End();
    ws.task.ResetCounters();
    ws.task.AddFailure(kJournalBusyText);
    ws.notices.TrayBalloon("当前有任务", kJournalBusyText, BalloonIcon::Warning);
    return;
  }
  ws.task.SetProgressMaximum(static_cast<int>(rows.size()));
  ws.task.SetProgress(0);
  std::int64_t start = TaskState::NowMs();
  ws.task.ResetCounters();
  ws.conflicts.SetConflicts({});
  // A run the last session left cut off is finished before anything else changes a file.
  if (locked && JournalUnfinished(journalFolder)) RecoverUnfinishedRun(ws);
  // An execute run takes the place of the last one's undo, which moves into the undo history;
  // a preview changes no file and leaves it.
  if (mode == RunMode::Execute && locked) {
    ArchiveLastRun(journalFolder);
    NoteRunStart(journalFolder, runTab, std::time(nullptr), label);
  }

  bool ran = RowLoop(ws, engine, runTab, mode, rows);
  const bool stopped = ws.task.control() == TaskControl::Stopped;
  ws.task.set_control(TaskControl::Idle);  // past its last row: no progress to show

  double elapsed = static_cast<double>(TaskState::NowMs() - start);
  int processed = ws.task.processed();
  int failures = ws.task.failures();
  std::string failureText = ws.task.failureText();

  std::string statistics = RunStatisticsText(mode, processed, elapsed, stopped);
  if (std::size_t conflicts = ws.conflicts.ConflictCount(); conflicts > 0)
    statistics += "\r\n" + std::to_string(conflicts) + " 个新名称有冲突（预览列中标红）";
  ws.status.Set(statistics);
  // A refused rule has shown why; the statistics balloon would replace that notice.
  if (ran)
    ws.notices.TrayBalloon(stopped ? "任务已停止" : "任务已经完成", ws.status.Get(),
                           BalloonIcon::Information);
  if (failures != 0) {
    ws.notices.ShowTipsPopup("操作失败！",
                             "有 " + std::to_string(failures) + " 个项目无法更名！具体请看：\r\n\r\n" +
                                 failureText,
                             "", nullptr);
  }
  ws.Finished(FinishedTask::Run);
  ws.task.End();
}

}  // namespace velnor
