/*
 * Checks InsertRule directly against a table of cases, then through an execute run driven by panel
 * settings. Positions count from 1, from the left or the right, by characters or by bytes.
 * Out-of-range positions are moved to the nearer end unless skipOutside is set; then they give an
 * empty name.
 */
#include "rules/insert_rule.h"

#include <gtest/gtest.h>

#include "rules/engine.h"
#include "rules/file_name.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// From the left, position n inserts before character n, so 3 in abc.txt gives ab_c.txt, and 8, one
// past the seventh character, appends. From the right, 1 appends and 2 goes before the last
// character. With skipOutside, only positions 1 to 7 of abc.txt insert anything.
TEST(InsertRule, Table) {
  struct Case {
    const char* name;
    int target;
    bool fromRight;
    int position;
    bool bytes;
    bool skipOutside;
    const char* expected;
  };
  const Case cases[] = {
      {"abc.txt", kTargetWhole, false, 1, false, false, "_abc.txt"},
      {"abc.txt", kTargetWhole, false, 3, false, false, "ab_c.txt"},
      {"abc.txt", kTargetWhole, false, 7, false, false, "abc.tx_t"},
      {"abc.txt", kTargetWhole, false, 8, false, false, "abc.txt_"},
      {"abc.txt", kTargetWhole, false, 0, false, false, "_abc.txt"},
      {"abc.txt", kTargetWhole, false, -5, false, false, "_abc.txt"},
      {"abc.txt", kTargetWhole, false, 99, false, false, "abc.txt_"},
      // 越位则不插入: outside the whole name the row gets no name.
      {"abc.txt", kTargetWhole, false, 8, false, true, ""},
      {"abc.txt", kTargetWhole, false, 0, false, true, ""},
      {"abc.txt", kTargetWhole, false, 7, false, true, "abc.tx_t"},
      {"abc.txt", kTargetWhole, true, 1, false, false, "abc.txt_"},
      {"abc.txt", kTargetWhole, true, 2, false, false, "abc.tx_t"},
      {"abc.txt", kTargetWhole, true, 8, false, false, "_abc.txt"},
      // A part is measured against the whole name's length.
      {"abc.txt", kTargetMain, false, 4, false, false, "abc_.txt"},
      {"abc.txt", kTargetMain, false, 6, false, true, "abc_.txt"},
      {"abc.txt", kTargetMain, true, 6, false, true, "_abc.txt"},
      {"abc.txt", kTargetExtension, false, 2, false, false, "abc.t_xt"},
      {"abc.txt", kTargetExtension, true, 1, false, false, "abc.txt_"},
      {"readme", kTargetExtension, false, 1, false, false, "readme._"},
      {"中文.txt", kTargetWhole, false, 2, false, false, "中_文.txt"},
      {"中文.txt", kTargetWhole, true, 5, false, false, "中文_.txt"},
      {"中文.txt", kTargetWhole, true, 6, false, false, "中_文.txt"},
      {"😀文.txt", kTargetMain, false, 2, false, false, "😀_文.txt"},
      // By bytes the position may fall inside a character, as asked.
      {"中文.txt", kTargetWhole, false, 2, true, false, "\xD6_\xD0\xCE\xC4.txt"},
      {"中文.txt", kTargetWhole, false, 3, true, false, "中_文.txt"},
      {"中文.txt", kTargetWhole, false, 9, true, true, ""},
      {"中文.txt", kTargetWhole, false, 8, true, true, "中文.tx_t"},
  };
  for (const Case& c : cases) {
    // Every case inserts "_" so the insertion point is easy to read in the expected names.
    InsertOptions o{c.target, c.fromRight, c.position, c.bytes, "_", c.skipOutside};
    EXPECT_EQ(InsertRule(c.name, o), c.expected)
        << c.name << " target " << c.target << " n " << c.position << (c.fromRight ? " R" : " L")
        << (c.bytes ? " bytes" : "");
  }
}

// Direction 1 counts from the right and the placeholder expands for each row. In 长名字的文件, position
// 4 from the right falls before its third-to-last character, right after 长名字. Skip-outside does
// not drop abc.txt, because position 4 is inside the whole name's seven characters.
TEST(InsertRule, PanelOptionsAndPlaceholders) {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  for (const char* n : {"abc.txt", "长名字的文件.mp3"})
    ws.list.AddFileRow(dir.File(n), ws.panel.Columns());
  ws.list.SetAllChecks(1);
  ws.activeTab = kTabInsert;
  ws.panel.Set("单选框插入主名", "真");
  ws.panel.Set("组合框插入方向", "1");
  ws.panel.Set("编辑框插入位置", "4.9");  // truncated to 4
  ws.panel.Set("编辑框插入字符", "-[扩展名]-");
  ws.panel.Set("选择框越位不插", "真");
  RunRules(ws, RunMode::Execute);
  // From the right, position 4 of 'abc' lies before its start: in front.
  EXPECT_EQ(ws.list.Cell(0, kColName), "-txt-abc.txt");
  EXPECT_EQ(ws.list.Cell(1, kColName), "长名字-mp3-的文件.mp3");
  EXPECT_TRUE(PathExists(dir.path() + "/长名字-mp3-的文件.mp3"));
  EXPECT_EQ(ws.task.failures(), 0);
}

}  // namespace
}  // namespace velnor
