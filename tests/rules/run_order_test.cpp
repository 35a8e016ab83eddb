// Whole runs over real files: chains and swaps execute, conflicts show in the preview, and the
// kept journal undoes a run after the program was started again.
#include <gtest/gtest.h>

#include "core/list_commands.h"
#include "core/rename_run.h"
#include "platform/fs.h"
#include "rules/engine.h"
#include "rules/undo.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestWorkspace;

// Rows for files that hold their own names.
struct RunFixture {
  TestWorkspace t;
  TempDir dir;
  Workspace& ws = t.ws;
  void Add(std::initializer_list<const char*> names) {
    for (const char* n : names) ws.list.AddFileRow(dir.File(n, n), ws.panel.Columns());
    ws.list.SetAllChecks(1);
  }
  void Renumber(const char* start) {
    ws.activeTab = kTabIncrement;
    ws.panel.Set("单选框新前缀递增", "真");
    ws.panel.Set("编辑框新前缀", "");
    ws.panel.Set("编辑框附加的文本", "");
    ws.panel.Set("编辑框数字位数", "0");
    ws.panel.Set("编辑框数字起始值", start);
  }
  void Regex(const char* pattern, const char* replacement) {
    ws.activeTab = kTabRegex;
    ws.panel.Set("编辑框正则_匹配", pattern);
    ws.panel.Set("编辑框正则_替换", replacement);
  }
  std::string In(const std::string& name) const { return ReadFile(dir.path() + "/" + name); }
  bool Has(const std::string& name) const { return PathExists(dir.path() + "/" + name); }
};

// Numbering follows the list: after a header sort by name, in the order the names are read.
TEST(RunOrder, NumberingFollowsTheNameSort) {
  RunFixture f;
  f.Add({"第十集.txt", "第二集.txt", "第1集.txt", "第３集.txt"});
  SortByColumn(f.ws.list, kColName, true);
  f.Renumber("1");
  RunRules(f.ws, RunMode::Preview);
  const char* const read[] = {"第1集.txt", "第二集.txt", "第３集.txt", "第十集.txt"};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(f.ws.list.Cell(r, kColName), read[r]);
    EXPECT_EQ(f.ws.list.Cell(r, kColPreview), std::to_string(r + 1) + ".txt");
  }
}

TEST(RunOrder, RenumberingOntoItselfRunsFromTheEndAndUndoes) {
  RunFixture f;
  f.Add({"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"});
  f.Renumber("2");
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.ws.list.Cell(4, kColPreview), "6.txt");
  EXPECT_EQ(f.ws.conflicts.ConflictCount(), 0u);  // each target is freed by the run itself

  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.task.failures(), 0) << f.ws.task.failureText();
  EXPECT_EQ(f.ws.task.processed(), 5);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(f.In(std::to_string(n + 1) + ".txt"), std::to_string(n) + ".txt");
    EXPECT_EQ(f.ws.list.Cell(n - 1, kColName), std::to_string(n + 1) + ".txt");
  }
  EXPECT_FALSE(f.Has("1.txt"));

  EXPECT_EQ(Undo(f.ws), 0);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(f.In(std::to_string(n) + ".txt"), std::to_string(n) + ".txt");
  EXPECT_FALSE(f.Has("6.txt"));
  EXPECT_EQ(f.ws.list.Cell(0, kColName), "1.txt");
}

TEST(RunOrder, SwapExecutesBothAndUndoSwapsBack) {
  RunFixture f;
  f.Add({"x_y.txt", "y_x.txt"});
  f.Regex("^(\\w)_(\\w)", "$2_$1");
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.task.failures(), 0) << f.ws.task.failureText();
  EXPECT_EQ(f.In("y_x.txt"), "x_y.txt");
  EXPECT_EQ(f.In("x_y.txt"), "y_x.txt");
  EXPECT_EQ(f.ws.list.Cell(0, kColName), "y_x.txt");
  std::vector<DirEntry> entries;
  ListDirectory(f.dir.path(), entries);
  EXPECT_EQ(entries.size(), 2u);  // nothing left under a swap name

  EXPECT_EQ(Undo(f.ws), 0);
  EXPECT_EQ(f.In("x_y.txt"), "x_y.txt");
  EXPECT_EQ(f.In("y_x.txt"), "y_x.txt");
}

TEST(RunOrder, ADuplicateTargetIsShownAndOnlyTheFirstRowGetsIt) {
  RunFixture f;
  f.Add({"a1.txt", "a2.txt", "keep.txt", "b.txt"});
  f.ws.list.SetTicked(2, false);
  f.Regex("^a\\d", "same");
  RunRules(f.ws, RunMode::Preview);
  std::vector<NameConflict> conflicts = f.ws.conflicts.Conflicts();
  ASSERT_EQ(conflicts.size(), 1u);
  EXPECT_EQ(conflicts[0].name, "a2.txt");
  EXPECT_EQ(conflicts[0].reason, "与【a1.txt】的新名称相同");
  EXPECT_EQ(f.ws.conflicts.ConflictOf(f.ws.list.IdOfRow(1)), "与【a1.txt】的新名称相同");
  EXPECT_NE(f.ws.status.Get().find("1 个新名称有冲突"), std::string::npos);

  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.In("same.txt"), "a1.txt");
  EXPECT_EQ(f.In("a2.txt"), "a2.txt");
  EXPECT_EQ(f.ws.task.failures(), 1);
  EXPECT_EQ(f.ws.task.failureText(), "【a2.txt】更改到【same.txt】");
  EXPECT_EQ(f.ws.conflicts.ConflictCount(), 0u);  // an execute run clears the preview's marks
}

TEST(RunOrder, ANameHeldByAFileOutsideTheRunFailsAsBefore) {
  RunFixture f;
  f.Add({"a.txt"});
  f.dir.File("b.txt", "outside");
  f.Regex("^a", "b");
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.ws.conflicts.ConflictOf(f.ws.list.IdOfRow(0)), "已存在同名的文件或文件夹");
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.task.failureText(), "【a.txt】更改到【b.txt】");
  EXPECT_EQ(f.In("b.txt"), "outside");
  EXPECT_EQ(f.In("a.txt"), "a.txt");
}

TEST(RunOrder, TheKeptJournalUndoesTheRunAfterARestartOnce) {
  RunFixture f;
  f.Add({"1.txt", "2.txt", "x_y.txt"});
  f.Renumber("2");
  RunRules(f.ws, RunMode::Execute);
  ASSERT_EQ(f.In("3.txt"), "2.txt");

  // A new session on the same settings folder: no rows, no record in memory.
  test::RecordingNotices notices;
  Workspace again(notices);
  again.configFolder = f.ws.configFolder;
  EXPECT_EQ(Undo(again), 0);
  EXPECT_EQ(f.In("1.txt"), "1.txt");
  EXPECT_EQ(f.In("2.txt"), "2.txt");
  EXPECT_EQ(f.In("x_y.txt"), "x_y.txt");
  EXPECT_TRUE(notices.Taken().empty());
  Undo(again);
  auto n = notices.Taken();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].title, "不能撤销");
}

// A preview changes no file: the kept journal of the last execute stays undoable, also in a
// later session.
TEST(RunOrder, APreviewKeepsTheKeptJournal) {
  RunFixture f;
  f.Add({"a.txt"});
  f.Regex("^a", "b");
  RunRules(f.ws, RunMode::Execute);
  RunRules(f.ws, RunMode::Preview);
  test::RecordingNotices notices;
  Workspace again(notices);
  again.configFolder = f.ws.configFolder;
  EXPECT_EQ(Undo(again), 0);
  EXPECT_TRUE(f.Has("a.txt"));
  EXPECT_FALSE(notices.Has("balloon", "不能撤销"));
}

}  // namespace
}  // namespace velnor
