/*
 * Tests the delete rule, which deletes the part of a name before or after a found string or a
 * counted position, or swaps those two parts. ByString and ByPosition build the options for the
 * two modes, and lambdas in each table set one more flag, so every case reads as a name, an option
 * set and an expected result. The last test drives the rule through the panel, in preview and then
 * execute, and checks that a name reduced to nothing shows as 空 and stays as it was.
 */
#include "rules/delete_rule.h"

#include <gtest/gtest.h>

#include "rules/engine.h"
#include "rules/file_name.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// direction is one of kDeleteLeft, kDeleteRight and kDeleteSwap; the target defaults to the whole
// name, extension included.
DeleteOptions ByString(const char* s, int direction, int target = kTargetWhole) {
  DeleteOptions o;
  o.source = s;
  o.direction = direction;
  o.target = target;
  return o;
}

// A position is given as text in the same source field, so ByString fills it in and byPosition
// makes the rule read it as a count.
DeleteOptions ByPosition(const char* n, int direction, int target = kTargetWhole) {
  DeleteOptions o = ByString(n, direction, target);
  o.byPosition = true;
  return o;
}

TEST(DeleteRule, ByString) {
  struct Case {
    const char* name;
    DeleteOptions o;
    const char* expected;
  };
  auto keep = [](DeleteOptions o) {
    o.keepString = true;
    return o;
  };
  auto reverse = [](DeleteOptions o) {
    o.reverse = true;
    return o;
  };
  auto replacing = [](DeleteOptions o, const char* r) {
    o.replacement = r;
    return o;
  };
  auto caseSensitive = [](DeleteOptions o) {
    o.caseSensitive = true;
    return o;
  };
  // On "abc-def" with "-" and "_", the replacement takes the place of the deleted part on the left
  // or the right, but a swap drops it. An empty source with kDeleteLeft deletes the whole name.
  // reverse searches from the end, so "a-b-c" keeps "a-b" rather than "a".
  for (const Case& c : {
           // With "-" on "abc-def.txt", Left deletes "abc-" to give "def.txt", Right deletes
           // "-def.txt" to give "abc", and Swap puts the right part before the left. keepString
           // keeps the "-" with the part that stays, or between the two swapped parts.
           Case{"abc-def.txt", ByString("-", kDeleteLeft), "def.txt"},
           Case{"abc-def.txt", ByString("-", kDeleteRight), "abc"},
           Case{"abc-def.txt", ByString("-", kDeleteSwap), "def.txtabc"},
           Case{"abc-def.txt", keep(ByString("-", kDeleteSwap)), "def.txt-abc"},
           Case{"abc-def.txt", keep(ByString("-", kDeleteLeft)), "-def.txt"},
           Case{"abc-def.txt", keep(ByString("-", kDeleteRight)), "abc-"},
           Case{"abc-def.txt", ByString("-", kDeleteRight, kTargetMain), "abc.txt"},
           Case{"a-b-c", reverse(ByString("-", kDeleteRight)), "a-b"},
           Case{"a-b-c", ByString("-", kDeleteRight), "a"},
           Case{"abc", replacing(ByString("x", kDeleteRight), "_"), "abc"},  // not found
           Case{"abc-def", replacing(ByString("-", kDeleteRight), "_"), "abc_"},
           Case{"abc-def", replacing(ByString("-", kDeleteLeft), "_"), "_def"},
           Case{"abc-def", replacing(ByString("-", kDeleteSwap), "_"), "defabc"},
           // Case-blind by default; a kept string in a swap takes the panel's letters.
           Case{"aXb", keep(ByString("x", kDeleteSwap)), "bxa"},
           Case{"aXb", caseSensitive(ByString("x", kDeleteLeft)), "aXb"},
           // A match never starts inside a character: "乤" ends with the byte of "a".
           Case{"乤-a", ByString("a", kDeleteRight), "乤-"},
           Case{"第1集.mp4", ByString("集", kDeleteRight), "第1"},
           Case{"abc.txt", ByString("", kDeleteLeft), ""},
       }) {
    EXPECT_EQ(DeleteRule(c.name, c.o), c.expected) << c.name << " / " << c.o.source;
  }
}

TEST(DeleteRule, ByPosition) {
  struct Case {
    const char* name;
    DeleteOptions o;
    const char* expected;
  };
  auto reverse = [](DeleteOptions o) {
    o.reverse = true;
    return o;
  };
  auto bytes = [](DeleteOptions o) {
    o.positionInBytes = true;
    return o;
  };
  for (const Case& c : {
           // On "abcdef" with "2", Left deletes up to and including the second character, giving
           // "cdef"; Right deletes from the second character on, giving "a"; Swap gives "bcdefa".
           // Counted from the end with reverse, the same cuts give "f" and "abcd". Positions count
           // characters unless positionInBytes is set, in which case "3" still cuts after 中. "0"
           // or an empty source with Right leaves nothing. Positions past either end, however
           // large, clamp: "9" keeps all with Right and deletes all with Left.
           Case{"abcdef", ByPosition("2", kDeleteLeft), "cdef"},
           Case{"abcdef", ByPosition("2", kDeleteRight), "a"},
           Case{"abcdef", ByPosition("2", kDeleteSwap), "bcdefa"},
           Case{"abcdef", reverse(ByPosition("2", kDeleteLeft)), "f"},
           Case{"abcdef", reverse(ByPosition("2", kDeleteRight)), "abcd"},
           Case{"中文名", ByPosition("2", kDeleteRight), "中"},
           Case{"中文名", bytes(ByPosition("3", kDeleteRight)), "中"},
           Case{"中文名", ByPosition("1", kDeleteLeft), "文名"},
           Case{"abcdef.txt", ByPosition("2", kDeleteLeft, kTargetMain), "cdef.txt"},
           Case{"abcdef", ByPosition("0", kDeleteRight), ""},
           Case{"abcdef", ByPosition("", kDeleteRight), ""},
           Case{"abcdef", ByPosition("9", kDeleteRight), "abcdef"},
           Case{"abcdef", ByPosition("9", kDeleteLeft), ""},
           Case{"abcdef", ByPosition("-99999999999999", kDeleteLeft), "abcdef"},
           Case{"abcdef", reverse(ByPosition("99999999999999", kDeleteRight)), ""},
       }) {
    EXPECT_EQ(DeleteRule(c.name, c.o), c.expected) << c.name << " / " << c.o.source;
  }
}

TEST(DeleteRule, RunReadsThePanelAndShowsEmptyNames) {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  // The panel selects position mode, the main name as target, source "2" and direction 1, and the
  // previews "a.txt" and "中.txt" show that direction 1 deletes from the second character on.
  for (const char* n : {"abc-def.txt", "中文名.txt"}) ws.list.AddFileRow(dir.File(n), ws.panel.Columns());
  ws.list.SetAllChecks(1);
  ws.activeTab = kTabDelete;
  ws.panel.Set("单选框删除目标位置", "真");
  ws.panel.Set("单选框删除主名", "真");
  ws.panel.Set("编辑框删除源", "2");
  ws.panel.Set("组合框删除方向", "1");
  RunRules(ws, RunMode::Preview);
  EXPECT_EQ(ws.list.Cell(0, kColPreview), "a.txt");
  EXPECT_EQ(ws.list.Cell(1, kColPreview), "中.txt");
  // An empty search string leaves nothing, so the row shows 空, keeps its old name and counts no
  // failure.
  ws.panel.Set("单选框删除目标字符串", "真");
  ws.panel.Set("编辑框删除源", "");
  RunRules(ws, RunMode::Execute);
  EXPECT_EQ(ws.list.Cell(0, kColPreview), "空");
  EXPECT_EQ(ws.list.Cell(0, kColName), "abc-def.txt");
  EXPECT_EQ(ws.task.failures(), 0);
}

}  // namespace
}  // namespace velnor
