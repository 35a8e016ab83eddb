// The tabs whose rules edit the file name: their radio groups, the combo items the rules read
// by index, the delete tab's switch between a target string and a position, and the clear
// tab's example link.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QValidator>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/panel_state.h"
#include "shell/qt_text.h"
#include "shell/tabs/panel_tabs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

constexpr int kNameTabs[] = {kTabReplace, kTabDelete, kTabConvert, kTabClear,
                             kTabInsert,  kTabPinyin, kTabRegex};

class NameTabs : public ::testing::Test {
 protected:
  QGroupBox* Build(int tab) {
    boxes_.emplace_back(kPanelTabs[tab].build(ctx_));
    return boxes_.back().get();
  }
  template <class W>
  static W* Find(QGroupBox* box, const std::string& name) {
    auto* w = box->findChild<W*>(ToQ(name));
    EXPECT_TRUE(w) << GbToUtf8(name);
    return w;
  }

  test::RecordingNotices notices_;
  Workspace ws_{notices_};
  TabContext ctx_{ws_};

 private:
  std::vector<std::unique_ptr<QGroupBox>> boxes_;
};

// Selecting any radio leaves exactly one selected radio in every other group of the tab: the
// name-part radios and the tab's own choices (target kind, letter case) never clear each other.
TEST_F(NameTabs, RadioGroupsOfATabAreIndependent) {
  for (int tab : kNameTabs) {
    QGroupBox* box = Build(tab);
    std::map<std::string, std::vector<QRadioButton*>> groups;
    for (const ControlDef& c : ControlTable())
      if (c.tab == tab && c.kind == ControlKind::Radio)
        groups[c.group].push_back(Find<QRadioButton>(box, c.name));
    ASSERT_FALSE(groups.empty()) << tab;
    for (auto& [group, radios] : groups) radios.front()->setChecked(true);
    for (auto& [group, radios] : groups) {
      for (QRadioButton* chosen : radios) {
        chosen->setChecked(true);
        for (auto& [other, members] : groups) {
          int on = 0;
          for (QRadioButton* r : members) on += r->isChecked();
          EXPECT_EQ(on, 1) << "tab " << tab << " after " << chosen->objectName().toStdString()
                           << ", group " << GbToUtf8(other);
        }
        EXPECT_TRUE(chosen->isChecked());
      }
    }
  }
}

// The rules read these combo boxes by item index, so every item must stand at its index.
TEST_F(NameTabs, CombosHoldTheirItemsInIndexOrder) {
  const struct {
    int tab;
    const char* name;
    std::vector<const char16_t*> items;
  } cases[] = {
      {kTabDelete, "组合框删除方向", {u"左边字符串删除", u"右边字符串删除", u"两边字符串调转"}},
      {kTabConvert,
       "组合框数字到汉字",
       {u"不转换数字", u"数字到常规简体模式", u"数字到常规繁体模式", u"数字到金额简体模式",
        u"数字到金额繁体模式"}},
      {kTabConvert, "组合框字母大小写", {u"不转换字母", u"字母到大写", u"字母到小写"}},
      {kTabConvert, "组合框汉字大小写", {u"不转换繁简", u"简体到繁体", u"繁体到简体"}},
      {kTabConvert,
       "组合框内码转换",
       {u"不转换内码", u"ANSI转UNICODE", u"ANSI转UNICODE网络", u"ANSI转UTF8", u"ANSI转USC2",
        u"USC2转ANSI", u"UNICODE转ANSI", u"UNICODE网路转ANSI", u"UNICODE转UTF8", u"UTF8转ANSI",
        u"UTF8转UNICODE", u"修复乱码文件名"}},
      {kTabConvert, "组合框乱码编码", {u"自动识别编码", u"GB18030", u"Big5", u"Shift-JIS", u"EUC-KR"}},
      {kTabInsert, "组合框插入方向", {u"从左边算起", u"从右边算起"}},
      {kTabInsert, "组合框按字符", {u"个字符处插入", u"位字节处插入"}},
      {kTabPinyin, "组合框拼音附于方向", {u"取消", u"后边", u"前头"}},
  };
  for (const auto& c : cases) {
    auto* combo = Find<QComboBox>(Build(c.tab), c.name);
    ASSERT_TRUE(combo);
    QStringList expected;
    for (const char16_t* item : c.items) expected << QString::fromUtf16(item);
    QStringList actual;
    for (int i = 0; i < combo->count(); ++i) actual << combo->itemText(i);
    EXPECT_EQ(actual, expected) << GbToUtf8(c.name);
  }
}

// "特定位置" makes the target box a centred, digits-only count; "字符串" gives back left-aligned
// free text. It holds from the start and also when the radios are loaded with their own signals
// blocked, as stored values are loaded.
TEST_F(NameTabs, DeleteTargetKindSwitchesTheSourceBoxBetweenTextAndCount) {
  QGroupBox* box = Build(kTabDelete);
  auto* source = Find<QLineEdit>(box, "编辑框删除源");
  auto* byString = Find<QRadioButton>(box, "单选框删除目标字符串");
  auto* byPosition = Find<QRadioButton>(box, "单选框删除目标位置");
  ASSERT_TRUE(source && byString && byPosition);

  auto accepts = [source](QString text) {
    if (!source->validator()) return true;
    int pos = 0;
    return source->validator()->validate(text, pos) == QValidator::Acceptable;
  };
  auto expectStringMode = [&](const char* when) {
    EXPECT_TRUE(source->alignment() & Qt::AlignLeft) << when;
    EXPECT_TRUE(accepts(QStringLiteral("a-b 中"))) << when;
  };
  auto expectPositionMode = [&](const char* when) {
    EXPECT_TRUE(source->alignment() & Qt::AlignHCenter) << when;
    EXPECT_TRUE(accepts(QStringLiteral("12"))) << when;
    EXPECT_TRUE(accepts(QString())) << when;
    EXPECT_FALSE(accepts(QStringLiteral("-1"))) << when;
    EXPECT_FALSE(accepts(QStringLiteral("1a"))) << when;
  };

  expectStringMode("as built");
  byPosition->setChecked(true);
  expectPositionMode("clicked 特定位置");
  byString->setChecked(true);
  expectStringMode("clicked 字符串");
  {
    const QSignalBlocker blockPosition(byPosition), blockString(byString);
    byPosition->setChecked(true);
  }
  expectPositionMode("loaded 特定位置");
  {
    const QSignalBlocker blockPosition(byPosition), blockString(byString);
    byString->setChecked(true);
  }
  expectStringMode("loaded 字符串");
}

TEST_F(NameTabs, ClearExampleLinkShowsTheWidthExamples) {
  auto* link = Find<QLabel>(Build(kTabClear), "链接框清除全半角示例");
  ASSERT_TRUE(link);
  emit link->linkActivated(QStringLiteral("#"));
  const auto taken = notices_.Taken();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].kind, "message");
  EXPECT_EQ(taken[0].title, "全半角示例");
  EXPECT_EQ(taken[0].text.rfind("半角举例：1aA!\r\n全角举例：１ａＡ！\r\n\r\n总的来说，", 0), 0u);
}

}  // namespace
}  // namespace velnor
