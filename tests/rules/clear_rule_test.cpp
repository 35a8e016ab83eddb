/*
 * Checks the clear rule, which removes every character of the ticked classes from the chosen part
 * of a name. The first test calls the rule as a pure function over a table of names, box sets and
 * targets. The second drives it through the panel and an execute run. Boxes turns one bit set into
 * the options the rule reads, so a case can name any mix of classes in a single number.
 */
#include "rules/clear_rule.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "rules/engine.h"
#include "rules/file_name.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// Each flag is its own power of two, so any set of boxes fits in one unsigned and Boxes can test
// each bit on its own; 0 means no box is ticked.
enum Box : unsigned {
  FullAll = 1, FullDigits = 2, FullLetters = 4, FullSymbols = 8,
  HalfAll = 16, HalfDigits = 32, HalfLetters = 64, HalfSymbols = 128,
  Upper = 256, Lower = 512,
};

// A field is true exactly when its bit is set: HalfDigits | FullDigits, which is 34, turns on
// halfDigits and fullDigits and leaves every other class off.
ClearOptions Boxes(unsigned b, int target) {
  ClearOptions o;
  o.target = target;
  o.fullAll = b & FullAll;
  o.fullDigits = b & FullDigits;
  o.fullLetters = b & FullLetters;
  o.fullSymbols = b & FullSymbols;
  o.halfAll = b & HalfAll;
  o.halfDigits = b & HalfDigits;
  o.halfLetters = b & HalfLetters;
  o.halfSymbols = b & HalfSymbols;
  o.upper = b & Upper;
  o.lower = b & Lower;
  return o;
}

TEST(ClearRule, CharacterClasses) {
  // The emoji goes through the same conversion as the other names, so the last cases put a
  // multi-byte character that is neither a letter nor Chinese beside ASCII.
  std::string emoji = Utf8ToGb(reinterpret_cast<const char*>(u8"😀"));
  struct Case {
    std::string name;
    int target;
    unsigned boxes;
    std::string expected;
  };
  for (const Case& c : {
           // The target decides what may be cleared. With kTargetWhole the dot of "a-b.txt" is a
           // half-width symbol too, so it becomes "abtxt", while kTargetMain leaves ".txt" alone
           // and gives "ab.txt".
           Case{"track01 第１集.mp3", kTargetMain, HalfDigits, "track 第１集.mp3"},
           Case{"track01 第１集.mp3", kTargetMain, FullDigits, "track01 第集.mp3"},
           Case{"track01 第１集.mp3", kTargetMain, HalfDigits | FullDigits, "track 第集.mp3"},
           Case{"abc中文.txt", kTargetWhole, FullAll, "abc.txt"},
           Case{"abc中文.txt", kTargetWhole, HalfAll, "中文"},
           Case{"a-b.txt", kTargetWhole, HalfSymbols, "abtxt"},
           Case{"a-b.txt", kTargetMain, HalfSymbols, "ab.txt"},
           Case{"AbＣd", kTargetWhole, Upper, "bd"},
           Case{"AbＣdｅ", kTargetWhole, Lower, "AＣ"},
           Case{"Ａ1b２", kTargetWhole, FullAll | HalfDigits, "b"},
           Case{"a！b!", kTargetWhole, FullSymbols, "ab!"},
           Case{"a！b!", kTargetWhole, HalfSymbols, "a！b"},
           Case{"a.ＴＸＴ", kTargetExtension, FullLetters, "a"},
           Case{"ａb.txt", kTargetMain, HalfLetters, "ａ.txt"},
           // Spaces are no symbols; Chinese characters belong only to the full-width whole.
           Case{"a b　c中", kTargetWhole, HalfSymbols | FullSymbols | FullLetters, "a b　c中"},
           // CJK punctuation counts as full-width symbols.
           Case{"《书名》、第一。【注】", kTargetWhole, FullSymbols, "书名第一注"},
           // Letters and numerals of that block are no punctuation: 〇 is a zero, 々 repeats.
           Case{"二〇二三年〔人々〕〡〒", kTargetWhole, FullSymbols, "二〇二三年人々〡"},
           // Any multi-byte character is full-width, emoji included.
           Case{"x" + emoji + "y", kTargetWhole, FullAll, "xy"},
           Case{"x" + emoji + "1", kTargetWhole, HalfDigits, "x" + emoji},
           Case{"keep.txt", kTargetWhole, 0, "keep.txt"},
       }) {
    EXPECT_EQ(ClearRule(c.name, Boxes(c.boxes, c.target)), c.expected) << c.name;
  }
}

TEST(ClearRule, RunShowsEmptyWholeNames) {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  // The half-width digit and symbol boxes leave nothing of "123.456", so that row shows 空 and
  // keeps its name, while "a1.txt" becomes "atxt". An empty result is not counted as a failure.
  for (const char* n : {"123.456", "a1.txt"}) ws.list.AddFileRow(dir.File(n), ws.panel.Columns());
  ws.list.SetAllChecks(1);
  ws.activeTab = kTabClear;
  ws.panel.Set("选择框清除半角数字", "真");
  ws.panel.Set("选择框清除半角符号", "真");
  RunRules(ws, RunMode::Execute);
  EXPECT_EQ(ws.list.Cell(0, kColPreview), "空");
  EXPECT_EQ(ws.list.Cell(0, kColName), "123.456");
  EXPECT_EQ(ws.list.Cell(1, kColName), "atxt");
  EXPECT_EQ(ws.task.failures(), 0);
}

}  // namespace
}  // namespace velnor
