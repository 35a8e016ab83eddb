/*
 * Tests RenameRun by driving it with FakeEngine, which records every row and row id it is handed,
 * counts rule snapshots and can refuse one. FakeEngine also fails the rows named in its `failing`
 * set and calls an optional hook after each row. Through that hook a test can pause, stop or
 * rearrange the list from inside the run. The checks cover the statistics status and notices, the
 * refusals that happen before any row is processed, pausing and stopping between rows, and the
 * rule that the set of rows is fixed when the run starts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "core/rename_run.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TestWorkspace;
using test::TempDir;

// Counts the rows it is handed (by their index when handled); fails the rows named in `failing`.
class FakeEngine : public RowEngine {
 public:
  std::unique_ptr<RuleSnapshot> TakeRuleSnapshot(Workspace&, int, RunMode) override {
    ++snapshots;
    // Returning null when `refuse` is set is how RefusedSnapshotProcessesNoRow makes the run give
    // up before any row.
    return refuse ? nullptr : std::make_unique<RuleSnapshot>();
  }
  int ProcessRow(Workspace& ws, RunMode, int, RowId id, RuleSnapshot&, RenamePlan&) override {
    // `rows` holds the row's position at the time it is handled, while `ids` holds its identity,
    // so the two differ once the list is re-sorted during a run.
    int row = ws.list.RowOfId(id);
    rows.push_back(row);
    ids.push_back(id);
    if (onRow) onRow(row);
    // Each handled row advances the task's progress, which the tests compare with progressMaximum.
    ws.task.AddProcessed();
    if (failing.count(row)) {
      // FailuresEndInOnePopup expects these messages joined, in row order, under one popup header.
      ws.task.AddFailure("【r" + std::to_string(row) + "】更改到【x】");
      return 0;
    }
    return 1;
  }
  int snapshots = 0;
  bool refuse = false;
  std::vector<int> rows;
  std::vector<RowId> ids;
  std::set<int> failing;
  std::function<void(int)> onRow;
};

void AddRows(Workspace& ws, int n) {
  for (int i = 0; i < n; ++i) ws.list.AppendRow({});
}

// A last run to undo: one unticked row of a file, renamed.
void LastRunRenamed(Workspace& ws, const TempDir& dir) {
  int row = ws.list.AddFileRow(dir.File("old"), ws.panel.Columns());
  ASSERT_TRUE(test::RenameAsARun(ws, {{row, "new"}}));
}

TEST(RenameRun, ProcessesTickedRowsAndReports) {
  TestWorkspace t;
  AddRows(t.ws, 10);
  for (int r : {1, 4, 7}) t.ws.list.SetTicked(r, true);
  t.ws.activeTab = kTabReplace;
  TempDir dir;
  LastRunRenamed(t.ws, dir);
  FakeEngine engine;
  RenameRun(t.ws, engine, RunMode::Preview);
  // The file row added by LastRunRenamed is row 10 and unticked, so only rows 1, 4 and 7 reach the
  // engine, in list order.
  EXPECT_EQ(engine.rows, (std::vector<int>{1, 4, 7}));
  // Progress counts the ticked rows.
  EXPECT_EQ(t.ws.task.progress(), 3);
  EXPECT_EQ(t.ws.task.progressMaximum(), 3);
  EXPECT_TRUE(test::HasUndo(t.ws));  // a preview leaves the last undo
  std::string status = t.ws.status.Get();
  EXPECT_EQ(status.rfind("预览完毕\r\n3 个文件参与执行\r\n总耗时 ", 0), 0u) << status;
  EXPECT_NE(status.find("\r\n平均单文件耗时 "), std::string::npos);
  auto notices = t.notices.Taken();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "任务已经完成");
  EXPECT_EQ(notices[0].text, status);
  EXPECT_EQ(t.ws.task.Active(), TaskKind::None);
}

TEST(RenameRun, FailuresEndInOnePopup) {
  TestWorkspace t;
  AddRows(t.ws, 4);
  t.ws.list.SetAllChecks(1);
  t.ws.activeTab = kTabReplace;
  FakeEngine engine;
  engine.failing = {1, 3};
  RenameRun(t.ws, engine, RunMode::Execute);
  auto notices = t.notices.Taken();
  // The statistics notice comes first and the failure popup second; the popup text counts the two
  // failures and lists rows 1 and 3 after a blank line.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].text.rfind("更名完毕\r\n4 个文件参与执行", 0), 0u);
  EXPECT_EQ(notices[1].kind, "popup");
  EXPECT_EQ(notices[1].title, "操作失败！");
  EXPECT_EQ(notices[1].text,
            "有 2 个项目无法更名！具体请看：\r\n\r\n【r1】更改到【x】\r\n【r3】更改到【x】");
}

TEST(RenameRun, RefusesWithoutRowsOrRuleTabOrWhileBusy) {
  TestWorkspace t;
  FakeEngine engine;
  t.ws.activeTab = kTabReplace;
  // With an empty list the run stops at the first check, with a popup rather than a balloon.
  RenameRun(t.ws, engine, RunMode::Preview);
  EXPECT_TRUE(t.notices.Has("popup", "尚未载入文件名"));

  AddRows(t.ws, 2);
  t.ws.list.SetAllChecks(1);
  TempDir dir;
  LastRunRenamed(t.ws, dir);
  t.ws.activeTab = kTabFilter;
  RenameRun(t.ws, engine, RunMode::Preview);
  EXPECT_TRUE(t.notices.Has("balloon", "尚未指定更名类型"));
  EXPECT_TRUE(test::HasUndo(t.ws));  // a refused run keeps the record

  // No ticked row: the user is told, nothing runs.
  t.ws.activeTab = kTabReplace;
  t.ws.list.SetAllChecks(-1);
  RenameRun(t.ws, engine, RunMode::Execute);
  EXPECT_TRUE(t.notices.Has("balloon", "没有勾选的项目"));
  t.ws.list.SetAllChecks(1);

  ASSERT_TRUE(t.ws.task.TryBegin(TaskKind::Filling));
  // Clearing the earlier notices lets the busy case be checked as the only notice.
  t.notices.Taken();
  RenameRun(t.ws, engine, RunMode::Preview);
  auto notices = t.notices.Taken();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "当前有任务");
  // Because no snapshot was taken, the busy check comes before the rule snapshot.
  EXPECT_EQ(engine.snapshots, 0);
}

TEST(RenameRun, AppendTextCannotBePreviewed) {
  TestWorkspace t;
  AddRows(t.ws, 3);
  t.ws.list.SetAllChecks(1);
  t.ws.activeTab = kTabAppendText;
  FakeEngine engine;
  RenameRun(t.ws, engine, RunMode::Preview);
  EXPECT_TRUE(engine.rows.empty());
  EXPECT_TRUE(t.notices.Has("balloon", "追加文本"));
  EXPECT_EQ(t.ws.status.Get().rfind("预览完毕\r\n0 个文件参与执行", 0), 0u);
  // With zero rows the average per file is reported as 0 ms rather than being divided out.
  EXPECT_NE(t.ws.status.Get().find("平均单文件耗时 0 毫秒"), std::string::npos);
}

TEST(RenameRun, RefusedSnapshotProcessesNoRow) {
  TestWorkspace t;
  AddRows(t.ws, 3);
  t.ws.list.SetAllChecks(1);
  t.ws.activeTab = kTabAttributes;
  FakeEngine engine;
  engine.refuse = true;
  RenameRun(t.ws, engine, RunMode::Execute);
  EXPECT_TRUE(engine.rows.empty());
  // The rule's own notice is not replaced by a statistics balloon.
  EXPECT_FALSE(t.notices.Has("balloon", "任务已经完成"));
}

TEST(RenameRun, PauseHoldsAndStopEndsBetweenRows) {
  TestWorkspace t;
  AddRows(t.ws, 6);
  t.ws.list.SetAllChecks(1);
  t.ws.activeTab = kTabReplace;
  FakeEngine engine;
  std::atomic<bool> paused{false};
  engine.onRow = [&](int row) {
    if (row == 1) {
      t.ws.task.SetPaused(true);
      paused = true;
    }
  };
  std::thread run([&] { RenameRun(t.ws, engine, RunMode::Preview); });
  while (!paused) std::this_thread::yield();
  // The sleep gives the run thread time to pass row 2 if it did not really hold at the pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(engine.rows.size(), 2u);  // held before row 2
  t.ws.task.SetPaused(false);
  run.join();
  EXPECT_EQ(engine.rows.size(), 6u);

  FakeEngine stopper;
  stopper.onRow = [&](int row) {
    if (row == 2) t.ws.task.RequestStop();
  };
  // The first run has ended, so the same task slot can begin again; the stop requested during row
  // 2 lets that row finish, and rows 3 to 5 are never handed over.
  RenameRun(t.ws, stopper, RunMode::Preview);
  EXPECT_EQ(stopper.rows, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(t.ws.status.Get().rfind("预览已停止\r\n3 个文件参与执行", 0), 0u);
}

TEST(RenameRun, RowsTickedAtTheStartAreEachHandledOnceWhateverTheListDoes) {
  TestWorkspace t;
  AddRows(t.ws, 6);
  t.ws.list.SetAllChecks(1);
  t.ws.list.SetTicked(2, false);
  std::vector<RowId> ticked = t.ws.list.TickedRowIds();
  RowId removed = t.ws.list.IdOfRow(4);
  RowId unticked = t.ws.list.IdOfRow(2);
  t.ws.activeTab = kTabReplace;
  FakeEngine engine;
  engine.onRow = [&](int) {
    // The hook acts only once, right after the first id has been handled.
    if (engine.ids.size() != 1) return;
    // The window sorts the list backwards, removes a row still to come and ticks one that was
    // not ticked at the start.
    t.ws.list.SortRows([](const FileRow& l, const FileRow& r) { return l.id > r.id; });
    t.ws.list.RemoveRow(t.ws.list.RowOfId(removed));
    t.ws.list.SetTicked(t.ws.list.RowOfId(unticked), true);
  };
  RenameRun(t.ws, engine, RunMode::Preview);
  std::vector<RowId> expected;
  for (RowId id : ticked)
    if (id != removed) expected.push_back(id);
  // The engine sees the ids ticked at the start, in their starting order: the reverse sort does
  // not reorder them, the removed row is skipped and the row ticked later is not added.
  EXPECT_EQ(engine.ids, expected);
  // Progress and its maximum both stay at the five rows ticked at the start, although only four
  // reach the engine.
  EXPECT_EQ(t.ws.task.progress(), 5);
  EXPECT_EQ(t.ws.task.progressMaximum(), 5);
}

TEST(RenameRun, TellsTheWindowOnceWhenItHasFinished) {
  TestWorkspace t;
  AddRows(t.ws, 2);
  t.ws.list.SetAllChecks(1);
  t.ws.activeTab = kTabReplace;
  std::vector<std::string> finished;
  t.ws.taskFinished = [&](FinishedTask task) {
    EXPECT_EQ(task, FinishedTask::Run);
    EXPECT_FALSE(t.ws.task.Running());  // the progress bar may go
    finished.push_back(t.ws.status.Get());
  };
  FakeEngine engine;
  RenameRun(t.ws, engine, RunMode::Execute);
  // The callback fires exactly once, and only after the statistics status has been written.
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].rfind("更名完毕\r\n2 个文件参与执行", 0), 0u);  // statistics first
}

}  // namespace
}  // namespace velnor
