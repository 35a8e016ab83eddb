/*
 * Tests the task slot, duration formatting and the panel's control store. The TaskState tests show
 * that only one task may hold the slot at a time, how pause and stop move the control state, and
 * that CheckPause blocks a paused task until another thread resumes it. DurationText is checked
 * for how it picks units and rounds. The PanelState tests cover default values, radio groups that
 * clear their siblings, rejected values and unknown names, and which change notifications a
 * listener receives.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/panel_state.h"
#include "core/task_state.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace velnor {
namespace {

TEST(DurationText, UnitsRoundingAndTolerance) {
  struct Case {
    double ms;
    const char* text;
  };
  // Values are rounded to two decimals and trailing zeros are dropped: 0.125 gives 0.13 and 1500
  // ms gives 1.5 s. Rounding happens before the unit is chosen, so 59999.9999999 ms reads as 1
  // minute; 135000 ms is 2.25 minutes.
  for (auto c : {Case{0, "0 毫秒"}, Case{12, "12 毫秒"}, Case{999, "999 毫秒"},
                 Case{0.125, "0.13 毫秒"}, Case{1500, "1.5 秒"}, Case{90000, "1.5 分"},
                 Case{5400000, "1.5 时"}, Case{59999.9999999, "1 分"},
                 Case{999.99999999, "1 秒"}, Case{135000, "2.25 分"}}) {
    EXPECT_EQ(DurationText(c.ms), c.text) << c.ms;
  }
}

TEST(TaskState, OnlyOneTaskAtATime) {
  test::RecordingNotices notices;
  TaskState task;
  EXPECT_FALSE(task.IsBusy(notices));
  // When the slot is free, IsBusy above returns false without giving any notice; when it is taken
  // it returns true and shows a balloon.
  ASSERT_TRUE(task.TryBegin(TaskKind::Run));
  EXPECT_FALSE(task.TryBegin(TaskKind::Filling));
  EXPECT_TRUE(task.IsBusy(notices));
  EXPECT_TRUE(notices.Has("balloon", "当前有任务"));
  task.End();
  EXPECT_TRUE(task.TryBegin(TaskKind::Filling));
  EXPECT_EQ(task.control(), TaskControl::Running);
}

TEST(TaskState, RunningIsWhatTheProgressBarShows) {
  test::RecordingNotices notices;
  TaskState task;
  EXPECT_FALSE(task.Running());
  // With no task there is nothing to pause, so the state stays Idle.
  task.SetPaused(true);  // nothing to pause: no task
  EXPECT_EQ(task.control(), TaskControl::Idle);
  for (TaskKind kind : {TaskKind::Filling, TaskKind::Run}) {
    ASSERT_TRUE(task.TryBegin(kind));
    EXPECT_TRUE(task.Running());
    task.SetPaused(true);
    EXPECT_TRUE(task.Running());  // paused, still under way
    task.RequestStop();
    EXPECT_EQ(task.control(), TaskControl::Stopped);
    EXPECT_FALSE(task.Running());
    // Once stopped, a task stays stopped: unpausing does not bring it back to Running, and both
    // ContinueRun and CheckPause report the stop.
    task.SetPaused(false);  // a stop is not taken back by the pause button
    EXPECT_EQ(task.control(), TaskControl::Stopped);
    EXPECT_FALSE(task.ContinueRun());
    EXPECT_FALSE(task.CheckPause("读入", notices));
    task.End();
    EXPECT_FALSE(task.Running());
  }
  // Undo holds the slot without progress to show.
  ASSERT_TRUE(task.TryBegin(TaskKind::Undo));
  // Undo takes the slot and so blocks a Run, but Running stays false because there is no progress
  // to show.
  EXPECT_FALSE(task.Running());
  EXPECT_FALSE(task.TryBegin(TaskKind::Run));
  task.End();
}

TEST(TaskState, FillingPauseWaitsAndStopEnds) {
  test::RecordingNotices notices;
  TaskState task;
  ASSERT_TRUE(task.TryBegin(TaskKind::Filling));
  // When not paused, CheckPause returns true at once and gives no notice.
  EXPECT_TRUE(task.CheckPause("读入", notices));
  task.SetPaused(true);
  std::thread resume([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    task.SetPaused(false);
  });
  // This call blocks until the other thread unpauses after about 50 ms, then returns true.
  EXPECT_TRUE(task.CheckPause("读入", notices));
  resume.join();
  auto taken = notices.Taken();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].title, "已暂停");
  // The pause notice names the operation passed to CheckPause, and resuming hides it again.
  EXPECT_EQ(taken[0].text, "您已暂停了读入操作。\r\n您现在可以做的就是继续或者停止。");
  EXPECT_EQ(taken[1].kind, "hide");
  task.RequestStop();
  EXPECT_FALSE(task.CheckPause("计算", notices));
}

TEST(PanelState, InitialValuesRadiosAndMenuItems) {
  PanelState panel;
  EXPECT_EQ(panel.Get("编辑框附加的文本"), "、");
  EXPECT_EQ(panel.Get("组合框按大小单位"), "1");
  EXPECT_TRUE(panel.Flag("单选框替换文件名"));
  EXPECT_TRUE(panel.Flag("选择框启用元变量"));
  EXPECT_EQ(panel.Get("编辑框拼音间隔符"), " ");
  EXPECT_TRUE(panel.Flag("单选框标签读出"));
  EXPECT_FALSE(panel.Flag("单选框互补标签"));

  // Choosing one radio clears the others in its own group only.
  EXPECT_TRUE(panel.Set("单选框替换主名", "1"));
  EXPECT_FALSE(panel.Flag("单选框替换文件名"));
  EXPECT_TRUE(panel.Flag("单选框替换主名"));
  EXPECT_TRUE(panel.Flag("单选框删除文件名"));  // other tabs' groups untouched

  // A checkbox accepts only values that read as booleans, such as 真, 假 or true.
  EXPECT_FALSE(panel.Set("选择框替换区分大小写", "maybe"));
  {
    // An unknown name is refused and reported, never read as an empty control.
    static std::string reported;
    // The lambda captures nothing, so the name it is given is kept in a static.
    PanelState::SetUnknownNameHandler([](std::string_view n) { reported = std::string(n); });
    EXPECT_FALSE(panel.Set("没有这个控件", "1"));
    EXPECT_EQ(reported, "没有这个控件");
    reported.clear();
    EXPECT_EQ(panel.Get("也没有"), "");
    EXPECT_EQ(reported, "也没有");
    // From here on, any unknown control name makes the test fail.
    PanelState::SetUnknownNameHandler([](std::string_view name) {
      ADD_FAILURE() << "no control is named " << GbToUtf8(name);
    });
  }
  EXPECT_FALSE(panel.Set("日期框按日期", "2024/01/01"));
  EXPECT_TRUE(panel.Set("日期框按日期", "2024-01-31"));

  ColumnsShown cols = panel.Columns();
  EXPECT_TRUE(cols[kColPreview] && cols[kColSize] && cols[kColType]);
  EXPECT_FALSE(cols[kColAttributes] || cols[kColFolder]);
  // A menu item is set under its caption with the accelerator prefix and read back under its bare
  // name.
  EXPECT_TRUE(panel.Set("&2、读入列表前清空", "假"));
  EXPECT_FALSE(panel.Flag("读入列表前清空"));
  EXPECT_TRUE(panel.Set("文件属性", "true"));
  EXPECT_TRUE(panel.Columns()[kColAttributes]);
}

TEST(PanelState, TellsListenerOfEveryChangedControl) {
  PanelState panel;
  std::vector<std::string> changed;
  panel.SetChangeListener([&](const std::string& n) { changed.push_back(n); });
  panel.Set("单选框拼音全部大写", "真");
  // The radio that gets cleared is reported before the radio that gets set; setting the same value
  // again reports nothing.
  EXPECT_EQ(changed, (std::vector<std::string>{"单选框拼音字首大写", "单选框拼音全部大写"}));
  changed.clear();
  panel.Set("单选框拼音全部大写", "真");
  EXPECT_TRUE(changed.empty());
}

TEST(PanelState, IgnoringFilesAndFoldersExcludeEachOther) {
  PanelState panel;
  panel.Set("选择框拖放_忽略目录", "真");
  panel.Set("选择框拖放_忽略文件", "真");
  EXPECT_FALSE(panel.Flag("选择框拖放_忽略目录"));
  EXPECT_TRUE(panel.Flag("选择框拖放_忽略文件"));
  panel.Set("选择框拖放_忽略文件", "假");
  // Clearing one of the two options does not bring back the one it cleared.
  EXPECT_FALSE(panel.Flag("选择框拖放_忽略目录"));
}

}  // namespace
}  // namespace velnor
