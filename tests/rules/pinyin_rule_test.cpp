/*
 * Tests the pinyin rule two ways: as a pure function fed a name and a PinyinOptions built by
 * Options, and through workspace runs where a PinyinFixture fills the list with real files and
 * RunRules reads the panel. The table covers case modes, separators, initials-only output and
 * which part of the name is converted. The run test checks what the untouched panel produces. It
 * also checks that extra text is placed before or after the converted name, and that only the
 * extra text has its placeholders expanded.
 */
#include "rules/pinyin_rule.h"

#include <gtest/gtest.h>

#include "rules/engine.h"
#include "rules/file_name.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// The defaults give full syllables over the whole name, so most table rows only choose the case
// mode and the separator.
PinyinOptions Options(int caseMode, const char* separator, bool initials = false,
                      int target = kTargetWhole) {
  PinyinOptions o;
  o.caseMode = caseMode;
  o.separator = separator;
  o.initials = initials;
  o.target = target;
  return o;
}

TEST(PinyinRule, CaseModesSeparatorsAndInitials) {
  struct Case {
    const char* name;
    PinyinOptions o;
    const char* expected;
  };
  // Characters that are not ideographs, such as "A", "1" or "、", are copied as they are with no
  // separator beside them, so "中1文" becomes "zhong1wen". A converted extension keeps its dot,
  // while a name with no extension under the extension target is returned unchanged.
  for (const Case& c : {
           Case{"中文名.txt", Options(kPinyinAllLower, " "), "zhong wen ming.txt"},
           Case{"中文名.txt", Options(kPinyinEachCapital, ""), "ZhongWenMing.txt"},
           Case{"中文名.txt", Options(kPinyinFirstCapital, ""), "Zhongwenming.txt"},
           Case{"中文名.txt", Options(kPinyinAllUpper, ""), "ZHONGWENMING.txt"},
           Case{"中文名.txt", Options(kPinyinAllLower, "-", true), "z-w-m.txt"},
           Case{"中文名.txt", Options(kPinyinEachCapital, "", true), "ZWM.txt"},
           Case{"中文名.txt", Options(kPinyinFirstCapital, ".", true), "Z.w.m.txt"},
           Case{"A中文", Options(kPinyinFirstCapital, " "), "Azhong wen"},
           Case{"中1文", Options(kPinyinAllLower, " "), "zhong1wen"},
           Case{"绿女.TXT", Options(kPinyinAllUpper, "_"), "LV_NV.TXT"},
           Case{"中、文", Options(kPinyinAllLower, " "), "zhong、wen"},
           Case{"中文.名字", Options(kPinyinAllLower, " ", false, kTargetMain), "zhong wen.名字"},
           Case{"中文.名字", Options(kPinyinAllLower, " ", false, kTargetExtension), "中文.ming zi"},
           Case{"中文", Options(kPinyinAllLower, " ", false, kTargetExtension), "中文"},
           Case{"plain.txt", Options(kPinyinEachCapital, " "), "plain.txt"},
           // An ideograph without a recorded reading stays and breaks the syllable run.
           Case{"中桛文", Options(kPinyinAllLower, " "), "zhong桛wen"},
       }) {
    EXPECT_EQ(PinyinRule(c.name, c.o), c.expected) << c.name;
  }
  // Direction 1 appends the extra text, 2 prepends it, and 0 leaves the name as it is.
  EXPECT_EQ(AttachPinyinExtra("zhong wen.txt", "_v2", 1), "zhong wen.txt_v2");
  EXPECT_EQ(AttachPinyinExtra("zhong wen.txt", "_v2", 2), "_v2zhong wen.txt");
  EXPECT_EQ(AttachPinyinExtra("zhong wen.txt", "_v2", 0), "zhong wen.txt");
}

struct PinyinFixture {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  explicit PinyinFixture(std::initializer_list<const char*> names) {
    for (const char* n : names) ws.list.AddFileRow(dir.File(n), ws.panel.Columns());
    ws.list.SetAllChecks(1);
    ws.activeTab = kTabPinyin;
  }
};

TEST(PinyinRule, InitialPanelAndExtraTextWithPlaceholders) {
  PinyinFixture f({"中文名.txt", "中文.txt"});
  RunRules(f.ws, RunMode::Preview);
  // The untouched panel gives capitalised syllables joined by spaces, unlike the lower-case
  // default of Options.
  EXPECT_EQ(f.ws.list.Cell(0, kColPreview), "Zhong Wen Ming.txt");

  f.ws.panel.Set("单选框拼音全部小写", "真");
  f.ws.panel.Set("单选框拼音主名", "真");
  f.ws.panel.Set("编辑框拼音附加文本", "_v2");
  f.ws.panel.Set("组合框拼音附于方向", "1");
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.ws.list.Cell(1, kColPreview), "zhong wen.txt_v2");

  // Placeholders are expanded in the extra text, never in the converted name.
  f.ws.panel.Set("编辑框拼音附加文本", "[扩展名]_");
  f.ws.panel.Set("组合框拼音附于方向", "2");
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.ws.list.Cell(1, kColPreview), "txt_zhong wen.txt");
  // With placeholders turned off, the extra text is attached literally.
  f.ws.panel.Set("选择框启用元变量", "假");
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.ws.list.Cell(1, kColPreview), "[扩展名]_zhong wen.txt");
}

}  // namespace
}  // namespace velnor
