/*
 * Checks the increment rule at three levels: the number text from IncrementNumberText, the joined
 * name from IncrementRule for each main-name and extension mode, and whole runs through RunRules.
 * The fixture fills a TestWorkspace with real files that hold their own names, ticks every row and
 * selects the increment tab, so each run reads its options from panel settings and writes previews
 * or renames. The last test takes a rule snapshot before it changes the panel, which shows that
 * the options are fixed when the snapshot is taken. It also reads options from a bare PanelState
 * to show that huge inputs are bounded.
 */
#include "rules/increment_rule.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "rules/engine.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// Options as the panel starts: digits, zero count 1, number on the left, extra text "、" after.
IncrementOptions Initial() { return IncrementOptions{}; }

// Letters count in bijective base 26: 27 is 1×26+1, giving AA, and 702 is 26×26+26, giving ZZ.
// Zero and negative numbers give empty text. Digits get zeroCount zeros in front, so 5 becomes 05
// and 10 becomes 010. With equalWidth the expected texts are cut from the left to zeroCount+1
// characters and lose any minus sign, so 123 becomes 23 and -5 with two zeros becomes 005. A
// negative zero count acts like 0.
TEST(IncrementRule, NumberTexts) {
  struct Case {
    std::int64_t n;
    bool letters, upper;
    std::int64_t zeroCount;
    bool equalWidth;
    const char* expected;
  };
  for (const Case& c : {
           // Letters: bijective base 26.
           Case{1, true, true, 0, false, "A"}, Case{26, true, true, 0, false, "Z"},
           Case{27, true, true, 0, false, "AA"}, Case{52, true, true, 0, false, "AZ"},
           Case{53, true, true, 0, false, "BA"}, Case{702, true, true, 0, false, "ZZ"},
           Case{703, true, true, 0, false, "AAA"}, Case{28, true, false, 0, false, "ab"},
           Case{0, true, false, 0, false, ""}, Case{-3, true, true, 0, false, ""},
           // Digits with a zero count, cut from the left when the width is held.
           Case{5, false, false, 1, false, "05"}, Case{10, false, false, 1, false, "010"},
           Case{10, false, false, 1, true, "10"}, Case{123, false, false, 1, true, "23"},
           Case{7, false, false, 0, false, "7"}, Case{7, false, false, -2, false, "7"},
           Case{-5, false, false, 2, false, "-005"}, Case{-5, false, false, 2, true, "005"},
       }) {
    IncrementOptions o = Initial();
    // The default extra text is cleared so the expected strings hold only the number text.
    o.extra.clear();
    o.letters = c.letters;
    o.upper = c.upper;
    o.zeroCount = c.zeroCount;
    o.equalWidth = c.equalWidth;
    EXPECT_EQ(IncrementNumberText(c.n, o), c.expected) << c.n;
  }
}

// With upper set and letters off, the number is written as Chinese numerals. Each counted zero
// repeats the text for 0 in the same style, so with amount on and a zero count of 2, the text 零元整
// comes twice ahead of 叁元整.
TEST(IncrementRule, ChineseNumeralsRepeatTheZeroText) {
  IncrementOptions o = Initial();
  o.extra.clear();
  o.upper = true;
  o.zeroCount = 1;
  EXPECT_EQ(IncrementNumberText(12, o), "零十二");
  o.traditional = true;
  EXPECT_EQ(IncrementNumberText(12, o), "零壹拾贰");
  o.amount = true;
  o.zeroCount = 0;
  EXPECT_EQ(IncrementNumberText(10, o), "壹拾元整");
  o.zeroCount = 2;
  o.equalWidth = true;  // not applied to numerals
  EXPECT_EQ(IncrementNumberText(3, o), "零元整零元整叁元整");
}

// kPartNew with empty text drops that part: a.txt loses its main name and becomes txt, and
// .profile loses its empty main name together with the dot. numberLeft puts the number before or
// after the main text. extraLeft moves the extra text to the very front, ahead of the number.
TEST(IncrementRule, PartsAndJoin) {
  struct Case {
    const char* name;
    int mainMode;
    const char* newMain;
    int extMode;
    const char* newExt;
    bool numberLeft;
    const char* extra;
    bool extraLeft;
    const char* expected;
  };
  for (const Case& c : {
           Case{"a.jpg", kPartNewNumbered, "照片", kPartKeep, "", true, "、", false, "01、照片.jpg"},
           Case{"a.jpg", kPartNewNumbered, "照片", kPartKeep, "", false, "、", false, "照片01、.jpg"},
           Case{"a.jpg", kPartNewNumbered, "照片", kPartKeep, "", true, "、", true, "、01照片.jpg"},
           Case{"a.jpg", kPartOldNumbered, "", kPartKeep, "", false, "", false, "a01.jpg"},
           Case{"a.txt", kPartNew, "", kPartKeep, "", true, "", false, "txt"},
           Case{"photos", kPartKeep, "", kPartOldNumbered, "", false, "", false, "photos.01"},
           Case{"a.txt", kPartKeep, "", kPartNew, "md", true, "", false, "a.md"},
           Case{"a.txt", kPartKeep, "", kPartNewNumbered, "", false, "", false, "a.01"},
           Case{"a.b.txt", kPartKeep, "", kPartKeep, "", true, "", false, "a.b.txt"},
           Case{"a.", kPartKeep, "", kPartKeep, "", true, "", false, "a."},  // names may end in "."
           Case{"a.", kPartOldNumbered, "", kPartKeep, "", false, "", false, "a01."},
           // A kept empty main name keeps its dot: a hidden file stays hidden.
           Case{".profile", kPartKeep, "", kPartKeep, "", true, "", false, ".profile"},
           Case{".profile", kPartKeep, "", kPartNew, "rc", true, "", false, ".rc"},
           Case{".profile", kPartNew, "", kPartKeep, "", true, "", false, "profile"},
           Case{".profile", kPartOldNumbered, "", kPartKeep, "", true, "", false, "01.profile"},
       }) {
    IncrementOptions o = Initial();
    o.mainMode = c.mainMode;
    o.newMain = c.newMain;
    o.extensionMode = c.extMode;
    o.newExtension = c.newExt;
    o.numberLeft = c.numberLeft;
    o.extra = c.extra;
    o.extraLeft = c.extraLeft;
    // Passes 1 as the number, which the default zero count of 1 shows as 01.
    EXPECT_EQ(IncrementRule(c.name, 1, o), c.expected) << c.name;
  }
}

// Each file holds its own name, so reading a file after a run shows which original ended up under
// which name.
struct IncrementFixture {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  explicit IncrementFixture(std::initializer_list<const char*> names) {
    for (const char* n : names) ws.list.AddFileRow(dir.File(n, n), ws.panel.Columns());
    ws.list.SetAllChecks(1);
    ws.activeTab = kTabIncrement;
  }
  std::string Preview(int row) { return ws.list.Cell(row, kColPreview); }
};

// The default layout, with the number on the left and 、 after it, gives 01、照片.jpg. After the panel
// is changed, the second run begins again at 01, so no count carries over from the first run.
TEST(IncrementRule, RunNumbersTheRowsFromTheStartValue) {
  IncrementFixture f({"a.jpg", "b.jpg", "c.jpg"});
  f.ws.panel.Set("单选框新前缀递增", "真");
  f.ws.panel.Set("编辑框新前缀", "照片");
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.Preview(0), "01、照片.jpg");
  EXPECT_EQ(f.Preview(1), "02、照片.jpg");
  EXPECT_EQ(f.Preview(2), "03、照片.jpg");
  // Every run starts again from the start value.
  f.ws.panel.Set("选择框递增左边", "假");
  f.ws.panel.Set("编辑框附加的文本", "");
  f.ws.panel.Set("选择框数位相等", "真");
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.Preview(0), "照片01.jpg");
  EXPECT_EQ(f.Preview(2), "照片03.jpg");
}

// Letters starting at 25 give y, z, then aa for the third row, so the default step is 1. Row "x"
// has no extension and gets no dot.
TEST(IncrementRule, LettersWithStepAndPlaceholders) {
  IncrementFixture f({"x", "x.a", "x.b"});
  f.ws.panel.Set("单选框原前缀递增", "真");
  f.ws.panel.Set("选择框递增字母", "真");
  f.ws.panel.Set("选择框递增左边", "假");
  f.ws.panel.Set("编辑框附加的文本", "");
  f.ws.panel.Set("编辑框数字起始值", "25");
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.Preview(0), "xy");
  EXPECT_EQ(f.Preview(1), "xz.a");
  EXPECT_EQ(f.Preview(2), "xaa.b");
  // A step of 0 keeps the number; placeholders in the new text are expanded.
  f.ws.panel.Set("单选框新前缀递增", "真");
  f.ws.panel.Set("编辑框新前缀", "[扩展名]_");
  f.ws.panel.Set("编辑框数字间隔值", "0");
  f.ws.panel.Set("编辑框数字起始值", "0");  // letters of 0: no number at all
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.Preview(1), "a_.a");
  EXPECT_EQ(f.Preview(2), "b_.b");
}

TEST(IncrementRule, AFailedRenameStillUsesItsNumber) {
  IncrementFixture f({"a.txt", "b.txt", "c.txt"});
  f.dir.File("01.txt", "in the way");
  f.ws.panel.Set("单选框新前缀递增", "真");
  f.ws.panel.Set("编辑框附加的文本", "");
  f.ws.list.SetTicked(0, false);  // unticked rows use no number
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.list.Cell(1, kColName), "b.txt");  // 01.txt exists: refused
  EXPECT_EQ(f.ws.list.Cell(2, kColName), "02.txt");
  EXPECT_EQ(f.ws.task.failures(), 1);
  EXPECT_EQ(test::ReadFile(f.dir.path() + "/01.txt"), "in the way");
  EXPECT_EQ(test::ReadFile(f.dir.path() + "/02.txt"), "c.txt");
  EXPECT_TRUE(PathExists(f.dir.path() + "/a.txt"));
}

// TakeRuleSnapshot reads the panel once, so changing the new text to "two" afterwards does not
// reach ProcessRow, which still previews one.txt.
TEST(IncrementRule, OptionsAreTakenOnceAndHugeZeroCountsAreBounded) {
  IncrementFixture f({"a.txt", "b.txt"});
  f.ws.panel.Set("单选框前缀统一", "真");
  f.ws.panel.Set("编辑框新前缀", "one");
  auto rule = TakeRuleSnapshot(f.ws, kTabIncrement, RunMode::Preview);
  ASSERT_TRUE(rule);
  f.ws.panel.Set("编辑框新前缀", "two");
  RenamePlan plan;
  // Runs row 0 alone against the snapshot, with a fresh, empty plan.
  ProcessRow(f.ws, f.ws.task, RunMode::Preview, kTabIncrement, 0, *rule, plan);
  EXPECT_EQ(f.Preview(0), "one.txt");

  // A bare PanelState with twelve-digit inputs shows that ReadIncrementOptions keeps zeroCount at
  // 255 or below and bounds the start at INT32_MAX.
  PanelState panel;
  panel.Set("编辑框数字位数", "999999999999");
  panel.Set("编辑框数字起始值", "99999999999");
  IncrementOptions o = ReadIncrementOptions(panel);
  EXPECT_LE(o.zeroCount, 255);
  EXPECT_EQ(o.start, INT32_MAX);
}

}  // namespace
}  // namespace velnor
