#include <gtest/gtest.h>

#include "platform/text.h"
#include "rules/convert_tab_rule.h"
#include "rules/engine.h"
#include "rules/file_name.h"
#include "support/test_support.h"

namespace velnor {
namespace {

std::string Gb(const char8_t* utf8) { return Utf8ToGb(reinterpret_cast<const char*>(utf8)); }

ConvertOptions Code(int mode, std::string head = "&#", std::string tail = ";") {
  ConvertOptions o;
  o.codeMode = mode;
  o.head = std::move(head);
  o.tail = std::move(tail);
  return o;
}

TEST(ConvertRule, DigitRunsBecomeChineseNumerals) {
  struct Case {
    int mode;
    const char* name;
    const char* expected;
  };
  for (const Case& c : {
           Case{1, "第1集和第23集.txt", "第一集和第二十三集.txt"},
           Case{1, "a1b2", "a一b二"},
           Case{1, "007", "七"},
           Case{1, "x0", "x零"},
           Case{2, "第10集", "第壹拾集"},
           Case{3, "价12", "价十二元整"},
           Case{4, "价103", "价壹佰零叁元整"},
           Case{0, "a1b2", "a1b2"},
           // A run too long for any counter stays digits rather than a wrong value.
           Case{1, "1234567890123456789", "1234567890123456789"},
       }) {
    ConvertOptions o;
    o.digitMode = c.mode;
    EXPECT_EQ(ConvertRule(c.name, kTargetWhole, o), c.expected) << c.name;
  }
  // The digit bytes inside a four-byte character are not digits.
  std::string emoji = Gb(u8"😀");
  ConvertOptions o;
  o.digitMode = 1;
  EXPECT_EQ(ConvertRule(emoji + "5", kTargetWhole, o), emoji + "五");
}

TEST(ConvertRule, LetterCaseAndScriptFollowTheTarget) {
  ConvertOptions lower;
  lower.letterCaseMode = 2;
  EXPECT_EQ(ConvertRule("ABC.TXT", kTargetExtension, lower), "ABC.txt");
  EXPECT_EQ(ConvertRule("ABC.TXT", kTargetMain, lower), "abc.TXT");
  EXPECT_EQ(ConvertRule("ABC.TXT", kTargetWhole, lower), "abc.txt");
  ConvertOptions upper;
  upper.letterCaseMode = 1;
  EXPECT_EQ(ConvertRule("mix中ａ.txt", kTargetWhole, upper), "MIX中Ａ.TXT");
  ConvertOptions trad;
  trad.chineseMode = 1;
  EXPECT_EQ(ConvertRule("简体发.txt", kTargetMain, trad), "簡體發.txt");
  ConvertOptions simp;
  simp.chineseMode = 2;
  EXPECT_EQ(ConvertRule("簡體發.txt", kTargetWhole, simp), "简体发.txt");
  EXPECT_EQ(ConvertRule("", kTargetWhole, upper), "");
  EXPECT_EQ(ConvertRule("same.txt", kTargetWhole, ConvertOptions{}), "same.txt");
}

TEST(ConvertRule, ConversionsApplyInOrder) {
  ConvertOptions o;
  o.digitMode = 1;       // 2 -> 二
  o.letterCaseMode = 1;  // x -> X
  o.chineseMode = 1;     // 二 stays, 发 -> 發
  o.codeMode = 4;        // then everything as hexadecimal
  EXPECT_EQ(ConvertText("x2发", o), "0058" "4E8C" "767C");
}

TEST(ConvertRule, CodeConversionsBothWays) {
  struct Case {
    int mode;
    std::string text;
    std::string expected;
  };
  std::string emoji = Gb(u8"😀");
  for (const Case& c : {
           Case{1, "abc", "a"},  // UTF-16 text stops at the first zero byte
           Case{1, "中", "-N"},  // 2D 4E
           Case{2, "中a", "&#20013;&#97;"},
           Case{2, emoji, "&#55357;&#56832;"},
           Case{3, "abc", "abc"},
           Case{3, "中", "\xE4\xB8\xAD"},
           Case{4, "中a", "4E2D0061"},
           Case{5, "4E2D0061", "中a"},
           Case{5, "4e2d0061", "中a"},
           Case{5, "4E2D006", "中"},         // a short last group names nothing
           Case{5, "4E2DXYZ10061", "中a"},    // nor does a group that is not hexadecimal
           Case{5, "00004E2D", "中"},         // nor a zero unit
           Case{6, std::string("\x2D\x4E\x61\x00", 4), "中a"},
           Case{6, "-Nab", "中" + Gb(u8"扡")},  // 2D 4E, 61 62
           Case{7, "&#20013;&#97;", "中a"},
           Case{7, "x&#20013;", ""},
           Case{7, "abc", ""},
           Case{7, "&#128512;", emoji},          // beyond 0xFFFF: that code point
           Case{7, "&#55357;&#56832;", emoji},   // a surrogate pair joins up
           Case{7, "&#55357;&#97;", "a"},        // an unpaired surrogate is dropped
           Case{7, "&#000000020013;&#0097;", "中a"},  // leading zeros are no part of the value
           Case{8, std::string("\x2D\x4E", 2), "\xE4\xB8\xAD"},
           Case{9, "\xE4\xB8\xAD" "a", "中a"},
           Case{10, "abc", "a"},
           Case{10, "\xE4\xB8\xAD", "-N"},
       }) {
    EXPECT_EQ(ConvertText(c.text, Code(c.mode)), c.expected) << c.mode << " " << c.text;
  }
  // Round trips through the reference and hexadecimal forms keep every script.
  for (const std::string& name : {std::string("中文名.txt"), emoji + "x", Gb(u8"日本語")}) {
    EXPECT_EQ(ConvertText(ConvertText(name, Code(2)), Code(7)), name);
    EXPECT_EQ(ConvertText(ConvertText(name, Code(4)), Code(5)), name);
  }
  // Other connectors.
  EXPECT_EQ(ConvertText("<20013><97>", Code(7, "<", ">")), "中a");
  EXPECT_EQ(ConvertText("U20013,97", Code(7, "U", ",")), "中a");
}

TEST(ConvertRule, TabTakesItsModesAtRunStart) {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  for (const char* n : {"第1集.txt", "&#20013;.txt", "&#20013;"})
    ws.list.AddFileRow(dir.File(n), ws.panel.Columns());
  ws.panel.Set("组合框内码转换", "7");
  ws.panel.Set("编辑框头连接符", "&#");
  ws.panel.Set("编辑框尾连接符", ";");
  auto rule = TakeRuleSnapshot(ws, kTabConvert, RunMode::Preview);
  ASSERT_TRUE(rule);
  ws.panel.Set("组合框内码转换", "0");   // taken once: this change comes too late
  ws.panel.Set("单选框转换主名", "真");  // read for each row
  RenamePlan plan;
  for (int row = 0; row < 3; ++row)
    ProcessRow(ws, ws.task, RunMode::Preview, kTabConvert, row, *rule, plan);
  EXPECT_EQ(ws.list.Cell(0, kColPreview), ".txt");  // no head connector in the main name
  EXPECT_EQ(ws.list.Cell(1, kColPreview), "中.txt");
  EXPECT_EQ(ws.list.Cell(2, kColPreview), "中");
  ws.panel.Set("单选框转换文件名", "真");
  ProcessRow(ws, ws.task, RunMode::Preview, kTabConvert, 0, *rule, plan);
  EXPECT_EQ(ws.list.Cell(0, kColPreview), "空");  // nothing left of the whole name
}

}  // namespace
}  // namespace velnor
