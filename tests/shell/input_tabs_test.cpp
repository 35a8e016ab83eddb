// The filter, increment and meta-variable tabs: couplings between their own widgets, the combo
// items the engine reads by index, help links and the placeholder list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>

#include "metavars/catalogue.h"
#include "shell/qt_text.h"
#include "shell/tabs/panel_tabs.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::U8;

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

class InputTabs : public ::testing::Test {
 protected:
  QGroupBox* Build(int tab) {
    box_.reset(kPanelTabs[tab].build(ctx_));
    return box_.get();
  }
  template <typename W>
  W* Find(const char8_t* name) {
    auto* w = box_->findChild<W*>(Q(U8(name)));
    EXPECT_TRUE(w) << reinterpret_cast<const char*>(name);
    return w;
  }

  test::RecordingNotices notices_;
  Workspace ws_{notices_};
  TabContext ctx_{ws_};
  std::unique_ptr<QGroupBox> box_;
};

// The two "ignore" boxes of the drop control never stay ticked together, whichever is ticked
// last, and unticking one leaves the other alone.
TEST_F(InputTabs, IgnoreFilesAndIgnoreFoldersUntickEachOther) {
  Build(kTabFilter);
  auto* files = Find<QCheckBox>(u8"选择框拖放_忽略文件");
  auto* folders = Find<QCheckBox>(u8"选择框拖放_忽略目录");
  auto* recurse = Find<QCheckBox>(u8"选择框拖放_遍历子目录");
  ASSERT_TRUE(files && folders && recurse);

  recurse->setChecked(true);
  files->setChecked(true);
  folders->setChecked(true);
  EXPECT_FALSE(files->isChecked());
  EXPECT_TRUE(folders->isChecked());
  files->setChecked(true);
  EXPECT_TRUE(files->isChecked());
  EXPECT_FALSE(folders->isChecked());
  files->setChecked(false);
  EXPECT_FALSE(folders->isChecked());
  EXPECT_TRUE(recurse->isChecked());
}

// The input filter reads these boxes by item index.
TEST_F(InputTabs, FilterCombosHoldTheirItemsInIndexOrder) {
  Build(kTabFilter);
  const struct {
    const char8_t* name;
    std::vector<std::string> items;
  } cases[] = {
      {u8"组合框按日期时间类型", {U8(u8"创建时间"), U8(u8"访问时间"), U8(u8"修改时间")}},
      {u8"组合框按日期日期方向", {U8(u8"之前"), U8(u8"今天"), U8(u8"之后")}},
      {u8"组合框按大小方向", {U8(u8"小于"), U8(u8"等于"), U8(u8"约等"), U8(u8"大于")}},
      {u8"组合框按大小单位",
       {U8(u8"字节(B)"), U8(u8"千字节(KB)"), U8(u8"兆字节(MB)"), U8(u8"吉字节(GB)"),
        U8(u8"太字节(TB)"), U8(u8"拍字节(PB)"), U8(u8"艾字节(EB)")}},
  };
  for (const auto& c : cases) {
    auto* combo = Find<QComboBox>(c.name);
    ASSERT_TRUE(combo);
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
    EXPECT_EQ(items, c.items) << reinterpret_cast<const char*>(c.name);
  }
}

// A right click on the reference date switches between calendar and up-down buttons, and back.
TEST_F(InputTabs, RightClickOnFilterDateSwitchesItsMode) {
  Build(kTabFilter);
  auto* date = Find<QDateEdit>(u8"日期框按日期");
  ASSERT_TRUE(date);
  const bool first = date->calendarPopup();
  for (bool expected : {!first, first}) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), date->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(date, &click);
    EXPECT_EQ(date->calendarPopup(), expected);
  }
}

// Each help link of the filter opens its tips popup.
TEST_F(InputTabs, FilterHelpLinksOpenTheirTips) {
  Build(kTabFilter);
  const struct {
    const char8_t* caption;
    const char8_t* title;
  } cases[] = {
      {u8"什么叫做取反？", u8"过滤取反"},
      {u8"切换日期框操作？", u8"切换日期框操作方式"},
      {u8"通配符元文本：", u8"通配符的作用"},
  };
  for (const auto& c : cases) {
    QLabel* link = nullptr;
    for (QLabel* l : box_->findChildren<QLabel*>())
      if (l->text().contains(Q(U8(c.caption))) && l->text().contains(QStringLiteral("<a"))) link = l;
    ASSERT_TRUE(link) << reinterpret_cast<const char*>(c.caption);
    emit link->linkActivated(QStringLiteral("#"));
    std::vector<test::Notice> taken = notices_.Taken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].kind, "popup");
    EXPECT_EQ(GbToUtf8(taken[0].title), U8(c.title));
    EXPECT_FALSE(taken[0].text.empty());
  }
}

// The main-name and extension modes are two separate radio groups.
TEST_F(InputTabs, MainNameAndExtensionModesAreSeparateGroups) {
  Build(kTabIncrement);
  auto* mainNew = Find<QRadioButton>(u8"单选框新前缀递增");
  auto* mainFixed = Find<QRadioButton>(u8"单选框前缀统一");
  auto* extFixed = Find<QRadioButton>(u8"单选框后缀统一");
  auto* extKeep = Find<QRadioButton>(u8"单选框后缀不变");
  ASSERT_TRUE(mainNew && mainFixed && extFixed && extKeep);

  mainNew->setChecked(true);
  extFixed->setChecked(true);
  EXPECT_TRUE(mainNew->isChecked());
  mainFixed->setChecked(true);
  EXPECT_FALSE(mainNew->isChecked());
  EXPECT_TRUE(extFixed->isChecked());
  extKeep->setChecked(true);
  EXPECT_FALSE(extFixed->isChecked());
  EXPECT_TRUE(mainFixed->isChecked());
}

// The list shows the hidden name list in order; choosing a name explains it in the label, with
// "返回" and the name for those without an explanation line.
TEST_F(InputTabs, MetaVariableListExplainsTheChosenName) {
  Build(kTabMetaVariables);
  auto* list = Find<QListWidget>(u8"列表框元变量");
  auto* label = Find<QLabel>(u8"标签37");
  auto* names = Find<QPlainTextEdit>(u8"编辑框元变量列表");
  auto* explanations = Find<QPlainTextEdit>(u8"编辑框元变量解释");
  ASSERT_TRUE(list && label && names && explanations);
  EXPECT_TRUE(names->isHidden());
  EXPECT_TRUE(explanations->isHidden());
  EXPECT_EQ(FromQLines(names->toPlainText()), MetaVariableListText());
  EXPECT_EQ(FromQLines(explanations->toPlainText()), MetaVariableExplanationText());

  const auto& all = MetaVariableList();
  ASSERT_EQ(list->count(), static_cast<int>(all.size()));
  for (int i = 0; i < list->count(); ++i) EXPECT_EQ(FromQ(list->item(i)->text()), all[i]) << i;

  const QString before = label->text();
  EXPECT_TRUE(before.startsWith(Q(U8(u8"元变量的格式：")))) << before.toStdString();
  const struct {
    int row;
    std::string shown;
  } cases[] = {
      {0, MetaVariableExplanations()[0]},
      {14, MetaVariableExplanations()[14]},
      {15, "返回" + all[15]},
      {55, "返回" + all[55]},
  };
  for (const auto& c : cases) {
    list->setCurrentRow(c.row);
    EXPECT_EQ(FromQLines(label->text()), c.shown) << c.row;
  }
}

}  // namespace
}  // namespace velnor
