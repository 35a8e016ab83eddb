/*
 * Drives the time rule through RunRules on files whose access and write times start at kStart. It
 * checks preview text, executed changes, undo, out-of-range failures, the creation-time refusal
 * and the stop when every date column is hidden. Fixture ticks one row per added file and switches
 * on the three date column settings. Block fills one kind's panel controls: an empty date keeps
 * the file's date, and an empty time text keeps that part. Each test sets its blocks before
 * calling RunRules, which reads the panel as it then stands.
 */
#include "rules/time_rule.h"

#include <gtest/gtest.h>

#include "rules/undo.h"
#include "platform/file_text.h"
#include "rules/engine.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;

// Fields run year, month, day of week, day, hour, minute, second, millisecond, as the accessed
// column text in the first test shows: 6 renders as 星期六 and 15 as the day.
const CalendarTime kStart{2019, 6, 6, 15, 8, 20, 33, 444};  // a Saturday

struct Fixture {
  TempDir dir;
  TestWorkspace t;
  Fixture() {
    t.ws.activeTab = kTabTimes;
    // All three date column settings are switched on here; the last test shows that with all of
    // them off the run stops before touching any row.
    for (const char* c : {"创建日期", "访问日期", "修改日期"}) t.ws.panel.Set(c, "真");
  }
  std::string Add(const std::string& name) {
    std::string path = dir.File(name, "x");
    // Setting both times to kStart gives each test a known starting point; the creation time is
    // left as the system set it.
    EXPECT_TRUE(SetAccessAndWriteTimes(path, &kStart, &kStart));
    int row = t.ws.list.AddFileRow(path, t.ws.panel.Columns());
    t.ws.list.SetTicked(row, true);
    return path;
  }
  void Block(const std::string& kind, const std::string& date, const std::string& h,
             const std::string& m, const std::string& s, const std::string& ms) {
    PanelState& p = t.ws.panel;
    p.Set("选择框修改" + kind + "时间", "真");
    // An empty date selects the keep-date checkbox instead of filling the date box, so only the
    // time parts change.
    if (date.empty()) {
      p.Set("选择框" + kind + "时间_不改日期", "真");
    } else {
      p.Set("日期框" + kind + "时间_日期", date);
    }
    p.Set("编辑框" + kind + "时间_小时", h);
    p.Set("编辑框" + kind + "时间_分钟", m);
    p.Set("编辑框" + kind + "时间_秒", s);
    p.Set("编辑框" + kind + "时间_毫秒", ms);
  }
};

TEST(TimeRule, PreviewShowsAllThreeColumns) {
  Fixture f;
  std::string path = f.Add("a.txt");
  FileTimes before = ReadFileTimes(path);
  f.Block("修改", "2024-05-01", "13", "5", "9", "120");
  f.Block("创建", "2010-10-10", "", "", "", "");  // a date with empty time texts
  RunRules(f.t.ws, RunMode::Preview);
  // 2024-05-01 is a Wednesday, so the weekday comes out as 星期三; hour 13, minute 5, second 9 and
  // 120 ms come straight from the texts.
  EXPECT_EQ(f.t.ws.list.Cell(0, kColModified), "星期三,2024年5月1日13时5分9秒120毫秒");
  EXPECT_EQ(f.t.ws.list.Cell(0, kColAccessed), "星期六,2019年6月15日8时20分33秒444毫秒");
  CalendarTime created = before.created;  // the time of day stays
  created.year = 2010;
  created.month = 10;
  created.day = 10;
  // 2010-10-10 falls on a Sunday, hence day of week 0.
  created.dayOfWeek = 0;
  EXPECT_EQ(f.t.ws.list.Cell(0, kColCreated), FileTimeText(created));
  // Preview changes only the list text: the file keeps kStart and no row counts as processed.
  EXPECT_EQ(ReadFileTimes(path).modified, kStart);
  EXPECT_EQ(f.t.ws.task.processed(), 0);
}

TEST(TimeRule, ExecuteChangesOnlyWhatTheBlocksSay) {
  struct Case {
    const char* what;
    std::string date, h, m, s, ms;
    CalendarTime expected;
  };
  for (const Case& c : {
           // Empty texts keep their part, so only the minute moves from 20 to 30. 2024-02-29 is a
           // Thursday (4) in a leap year; 2000-01-01 is a Saturday (6).
           Case{"minute only", "", "", "30", "", "", {2019, 6, 6, 15, 8, 30, 33, 444}},
           Case{"date only", "2024-02-29", "", "", "", "", {2024, 2, 4, 29, 8, 20, 33, 444}},
           Case{"everything", "2000-01-01", "0", "0", "0", "0", {2000, 1, 6, 1, 0, 0, 0, 0}},
       }) {
    Fixture f;
    std::string path = f.Add("中文.txt");
    f.Block("修改", c.date, c.h, c.m, c.s, c.ms);
    RunRules(f.t.ws, RunMode::Execute);
    FileTimes now = ReadFileTimes(path);
    EXPECT_EQ(now.modified, c.expected) << c.what;
    // Only the modified block is set, so the access time must stay untouched.
    EXPECT_EQ(now.accessed, kStart) << c.what;
    EXPECT_EQ(f.t.ws.task.failures(), 0) << c.what << f.t.ws.task.failureText();
    EXPECT_EQ(f.t.ws.task.processed(), 1) << c.what;
  }
}

TEST(TimeRule, UndoRestoresTheOldTimes) {
  Fixture f;
  std::string a = f.Add("a.txt");
  std::string b = f.Add("b.txt");
  f.Block("访问", "2030-12-31", "23", "59", "59", "999");
  // Hour 1 with empty minute, second and millisecond keeps 20:33.444 from kStart.
  f.Block("修改", "2030-12-31", "1", "", "", "");
  RunRules(f.t.ws, RunMode::Execute);
  ASSERT_EQ(ReadFileTimes(a).accessed.year, 2030);
  // Undo returns how many entries it could not restore; both files get both times back.
  EXPECT_EQ(Undo(f.t.ws), 0);
  for (const std::string& p : {a, b}) {
    EXPECT_EQ(ReadFileTimes(p).accessed, kStart);
    EXPECT_EQ(ReadFileTimes(p).modified, kStart);
  }
  // Undo also rewrites the list text for the second row, not only the file.
  EXPECT_EQ(f.t.ws.list.Cell(1, kColModified), FileTimeText(kStart));
}

TEST(TimeRule, ImpossibleTimesFailTheRowAndWriteNothing) {
  Fixture f;
  std::string a = f.Add("a.txt");
  // Hour 25 is out of range. The row fails with its name and the reason in full-width brackets,
  // the file is untouched, and no undo is recorded since nothing changed.
  f.Block("修改", "", "25", "", "", "");
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failures(), 1);
  EXPECT_EQ(f.t.ws.task.failureText(), "a.txt（时间超出范围）");
  EXPECT_EQ(ReadFileTimes(a).modified, kStart);
  EXPECT_FALSE(test::HasUndo(f.t.ws));
}

TEST(TimeRule, CreationTimeCannotBeSetButTheOthersAre) {
  Fixture f;
  std::string a = f.Add("a.txt");
  // The creation block fails the row with its own message, yet the modified block on the same row
  // is still written and journalled.
  f.Block("创建", "2001-02-03", "", "", "", "");
  f.Block("修改", "2002-02-02", "", "", "", "");
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failures(), 1);
  EXPECT_EQ(f.t.ws.task.failureText(), "a.txt（本系统不能修改文件的创建时间）");
  EXPECT_EQ(ReadFileTimes(a).modified.year, 2002);
  // What did change can still be undone.
  EXPECT_EQ(Undo(f.t.ws), 0);
  EXPECT_EQ(ReadFileTimes(a).modified, kStart);
}

TEST(TimeRule, AllDateColumnsHiddenStopsTheRun) {
  Fixture f;
  std::string a = f.Add("a.txt");
  // Setting all three to "假" makes the run show the notice and return before any row is processed
  // or any time written.
  for (const char* c : {"创建日期", "访问日期", "修改日期"}) f.t.ws.panel.Set(c, "假");
  f.Block("修改", "2024-05-01", "", "", "", "");
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_TRUE(f.t.notices.Has("message", "文件日期不可视"));
  EXPECT_EQ(ReadFileTimes(a).modified, kStart);
  EXPECT_EQ(f.t.ws.task.processed(), 0);
}

}  // namespace
}  // namespace velnor
