#include <gtest/gtest.h>

#include "core/run_history.h"
#include "rules/engine.h"
#include "rules/undo.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;

// One execute run of the replace tab over every row.
void Replace(Workspace& ws, const std::string& from, const std::string& to) {
  ws.activeTab = kTabReplace;
  ws.panel.Set("编辑框替换源", from);
  ws.panel.Set("编辑框替换标", to);
  ws.list.SetAllChecks(1);
  RunRules(ws, RunMode::Execute);
  ASSERT_EQ(ws.task.failures(), 0) << ws.task.failureText();
}

TEST(UndoHistory, AnOlderRunWaitsForTheLaterOneThatChangedItsFilesAlsoAfterARestart) {
  TempDir dir;
  TestWorkspace t;
  for (const char* name : {"a.txt", "b😀.txt"})
    t.ws.list.AddFileRow(dir.File(name, name), t.ws.panel.Columns());
  Replace(t.ws, "a", "x");  // a.txt -> x.txt
  Replace(t.ws, "b", "c");  // b😀.txt -> c😀.txt
  Replace(t.ws, "c", "d");  // c😀.txt -> d😀.txt: the second run's file again

  // A restart: a new workspace on the same settings folder.
  test::RecordingNotices notices;
  Workspace ws(notices);
  ws.configFolder = t.ws.configFolder;
  std::vector<PastRun> runs = UndoHistory(ws);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].tab, kTabReplace);
  EXPECT_EQ(runs[2].changed, 1u);
  EXPECT_EQ(runs[2].folder, dir.path() + "/");
  EXPECT_FALSE(PastRunTimeText(runs[0]).empty());

  std::string refusal;
  EXPECT_EQ(UndoPastRun(ws, 2, &refusal), -1);
  EXPECT_EQ(refusal, "第 2 次更名的文件已被之后的第 1 次更名改动，请先撤销第 1 次更名！");
  EXPECT_TRUE(PathExists(dir.path() + "/d😀.txt"));
  EXPECT_EQ(UndoPastRun(ws, 9, &refusal), -1);
  EXPECT_EQ(refusal, "撤销历史中没有第 9 次更名！");

  // The first run's file no later run touched: it comes back at once, out of order.
  EXPECT_EQ(UndoPastRun(ws, 3), 0);
  EXPECT_EQ(test::ReadFile(dir.path() + "/a.txt"), "a.txt");
  EXPECT_EQ(Undo(ws), 0);  // the newest, as always
  EXPECT_EQ(UndoHistory(ws).size(), 1u);
  EXPECT_EQ(UndoPastRun(ws, 1), 0);
  EXPECT_EQ(test::ReadFile(dir.path() + "/b😀.txt"), "b😀.txt");
  EXPECT_TRUE(UndoHistory(ws).empty());
  EXPECT_TRUE(notices.Has("balloon", "不能撤销"));  // the refusals were told
}

TEST(UndoHistory, KeepsTheLastRunsOnly) {
  TempDir dir;
  TestWorkspace t;
  t.ws.list.AddFileRow(dir.File("f0", "x"), t.ws.panel.Columns());
  const int runs = static_cast<int>(kKeptRuns) + 2;
  for (int i = 0; i < runs; ++i) Replace(t.ws, "f" + std::to_string(i), "f" + std::to_string(i + 1));
  std::vector<PastRun> kept = UndoHistory(t.ws);
  ASSERT_EQ(kept.size(), kKeptRuns);
  // Newest first; the two oldest are gone. Each undo takes one step back.
  EXPECT_EQ(UndoPastRun(t.ws, 1), 0);
  EXPECT_EQ(t.ws.list.Cell(0, kColName), "f" + std::to_string(runs - 1));
}

}  // namespace
}  // namespace velnor
