/*
 * Tests the attribute rule through RunRules. Each fixture shows the 文件属性 column and ticks the
 * read-only and archive boxes. Preview only writes the attribute text into that column. Execute
 * sets each ticked file's attributes to exactly the ticked boxes and records undo, and Undo
 * restores each file's earlier attributes and its column text.
 */
#include "rules/attribute_rule.h"

#include <gtest/gtest.h>

#include "rules/undo.h"
#include "platform/file_text.h"
#include "rules/engine.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;

struct Fixture {
  TempDir dir;
  TestWorkspace t;
  Fixture() {
    t.ws.activeTab = kTabAttributes;
    t.ws.panel.Set("文件属性", "真");
    t.ws.panel.Set("选择框属性只读", "真");
    t.ws.panel.Set("选择框属性存档", "真");
  }
  std::string Add(const std::string& name) {
    std::string path = dir.File(name, "x");
    int row = t.ws.list.AddFileRow(path, t.ws.panel.Columns());
    t.ws.list.SetTicked(row, true);
    return path;
  }
};

TEST(AttributeRule, PreviewShowsTheTextAndChangesNothing) {
  Fixture f;
  std::string path = f.Add("中文😀.txt");
  RunRules(f.t.ws, RunMode::Preview);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColAttributes), "只读,存档");
  EXPECT_EQ(GetAttributes(path), 0);
  EXPECT_EQ(f.t.ws.task.processed(), 0);
  EXPECT_FALSE(test::HasUndo(f.t.ws));
}

TEST(AttributeRule, ExecuteSetsExactlyTheBoxesAndUndoPutsThemBack) {
  Fixture f;
  std::string a = f.Add("a.txt");
  std::string b = f.Add("b.txt");
  ASSERT_TRUE(SetAttributes(a, kAttrHidden | kAttrSystem));
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(GetAttributes(a), 33);  // hidden and system cleared
  EXPECT_EQ(GetAttributes(b), 33);
  EXPECT_EQ(f.t.ws.task.processed(), 2);
  EXPECT_EQ(f.t.ws.task.failures(), 0);

  // Undo restores each file's own earlier set, even b's empty one, and the column shows the
  // restored text.
  EXPECT_EQ(Undo(f.t.ws), 0);
  EXPECT_EQ(GetAttributes(a), kAttrHidden | kAttrSystem);
  EXPECT_EQ(GetAttributes(b), 0);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColAttributes), "隐藏,系统");
  EXPECT_EQ(f.t.ws.list.Cell(1, kColAttributes), "");
}

// A file deleted after it was listed fails with its name at the start of the failure text, and no
// undo is recorded.
TEST(AttributeRule, MissingFileFailsWithItsName) {
  Fixture f;
  std::string a = f.Add("gone.txt");
  ASSERT_TRUE(DeletePath(a));
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failures(), 1);
  EXPECT_EQ(f.t.ws.task.failureText().rfind("gone.txt", 0), 0u);
  EXPECT_FALSE(test::HasUndo(f.t.ws));
}

// With the column hidden, both modes stop with a notice before any row is touched: no attribute,
// cell or undo is written.
TEST(AttributeRule, HiddenColumnStopsTheRunBeforeAnyRow) {
  Fixture f;
  std::string a = f.Add("a.txt");
  f.t.ws.panel.Set("文件属性", "假");
  for (RunMode mode : {RunMode::Preview, RunMode::Execute}) {
    RunRules(f.t.ws, mode);
    EXPECT_TRUE(f.t.notices.Has("message", "文件属性不可视"));
    f.t.notices.Taken();
  }
  EXPECT_EQ(GetAttributes(a), 0);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColAttributes), "");
  EXPECT_FALSE(test::HasUndo(f.t.ws));
}

}  // namespace
}  // namespace velnor
