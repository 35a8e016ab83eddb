#include "core/rename_run.h"

namespace velnor {

std::string RunStatisticsText(RunMode mode, int processed, double elapsedMs) {
  // With no row processed the average is 0, not a division by zero.
  double average = processed > 0 ? elapsedMs / processed : 0;
  return std::string(mode == RunMode::Execute ? "更名完毕" : "预览完毕") + "\r\n" +
         std::to_string(processed) + " 个文件参与执行\r\n总耗时 " + DurationText(elapsedMs) +
         "\r\n平均单文件耗时 " + DurationText(average);
}

namespace {

// False when the rule refused to run (it has told the user why).
bool RowLoop(Workspace& ws, RowEngine& engine, int tab, RunMode mode,
             const std::vector<RowId>& rows) {
  if (ws.list.RowCount() == 0) return true;
  if (tab == kTabAppendText && mode == RunMode::Preview) {
    ws.notices.TrayBalloon("追加文本", "追加文本不允许预览！", BalloonIcon::Information);
    return true;
  }
  std::unique_ptr<RuleSnapshot> snapshot = engine.TakeRuleSnapshot(ws, tab, mode);
  if (!snapshot) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!ws.task.ContinueRun()) break;
    if (ws.list.RowOfId(rows[i]) >= 0) engine.ProcessRow(ws, mode, tab, rows[i], *snapshot);
    ws.task.SetProgress(static_cast<int>(i + 1));
  }
  return true;
}

}  // namespace

void RenameRun(Workspace& ws, RowEngine& engine, RunMode mode) {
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
  if (ws.activeTab.load() == kTabFilter) {
    ws.task.End();
    ws.notices.TrayBalloon("尚未指定更名类型", "您尚未选定控制面板里的焦点更名板块",
                           BalloonIcon::Warning);
    return;
  }
  const std::vector<RowId> rows = ws.list.TickedRowIds();
  ws.task.SetProgressMaximum(static_cast<int>(rows.size()));
  ws.task.SetProgress(0);
  std::int64_t start = TaskState::NowMs();
  ws.task.ResetCounters();
  ws.record.ClearRenameRecord();

  bool ran = RowLoop(ws, engine, ws.activeTab.load(), mode, rows);
  ws.task.set_control(TaskControl::Idle);  // past its last row: no progress to show

  double elapsed = static_cast<double>(TaskState::NowMs() - start);
  int processed = ws.task.processed();
  int failures = ws.task.failures();
  std::string failureText = ws.task.failureText();

  ws.status.Set(RunStatisticsText(mode, processed, elapsed));
  // A refused rule has shown why; the statistics balloon would replace that notice.
  if (ran) ws.notices.TrayBalloon("任务已经完成", ws.status.Get(), BalloonIcon::Information);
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
