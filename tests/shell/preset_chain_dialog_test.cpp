// The dialog "方案链": steps added from the saved rule sets (a rule set a chain cannot hold is
// refused at once) and from list files, moved, saved under a name and run through the callback.
#include "shell/preset_chain_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "services/preset_chains.h"
#include "services/presets.h"
#include "shell/qt_text.h"
#include "support/test_support.h"
#include "tabs/catalogue.h"

namespace velnor {
namespace {

using test::TempDir;

class PresetChainDialogTest : public ::testing::Test {
 protected:
  PresetChainDialogTest() {
    PanelState panel;
    panel.Set("编辑框替换源", "a");
    for (auto [name, tab] : {std::pair{"换", kTabReplace}, std::pair{"只读", kTabAttributes},
                             std::pair{"大写", kTabConvert}})
      EXPECT_TRUE(SavePreset(config.path(), name, tab, panel, nullptr));
    dialog = std::make_unique<PresetChainDialog>(
        nullptr, config.path(),
        [this](bool execute, const std::vector<std::string>& items) { runs.push_back({execute, items}); });
    dialog->askFile = [this](const QString&) { return ToQ(file); };
  }

  template <class T>
  T* Find(const char16_t* name) {
    T* w = dialog->findChild<T*>(QString::fromUtf16(name));
    EXPECT_TRUE(w) << FromQ(QString::fromUtf16(name));
    return w;
  }
  void Click(const char16_t* button) { Find<QAbstractButton>(button)->click(); }
  void AddPreset(const char* name) {
    auto* presets = Find<QComboBox>(u"组合框加入方案");
    presets->setCurrentIndex(presets->findData(ToQ(name)));
    Click(u"按钮加入方案");
  }
  std::string Note() { return FromQ(Find<QLabel>(u"标签方案链提示")->text()); }
  // Set VELNOR_SHOTS to a folder for pictures of the dialog at its first size and its smallest.
  void Shot(const char16_t* name) {
    const QString shots = qEnvironmentVariable("VELNOR_SHOTS");
    if (shots.isEmpty()) return;
    const QSize first = dialog->size();
    for (QSize size : {first, dialog->minimumSizeHint()}) {
      dialog->resize(size);
      dialog->show();
      QApplication::processEvents();
      dialog->grab().save(QDir(shots).filePath(
          QString::fromUtf16(name) + QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height())));
    }
    dialog->resize(first);
  }

  TempDir config, lists;
  std::string file;
  std::unique_ptr<PresetChainDialog> dialog;
  std::vector<std::pair<bool, std::vector<std::string>>> runs;
};

TEST_F(PresetChainDialogTest, BuildSaveAndRunAChain) {
  EXPECT_EQ(dialog->objectName(), QStringLiteral("方案链"));
  Shot(u"方案链-新");
  AddPreset("只读");
  EXPECT_EQ(Note(), "方案“只读”（属性）会直接改动文件而不是给出新名称，不能放进方案链！");
  EXPECT_TRUE(dialog->steps().empty());

  file = lists.File("坏.tsv", "a\tb\nc\n");
  Click(u"按钮加入对照表");
  EXPECT_EQ(Note(), "对照表第 2 行不是“原名称<TAB>新名称”两列 (expected two columns)");
  EXPECT_TRUE(dialog->steps().empty());

  AddPreset("换");
  AddPreset("大写");
  file = lists.File("名单😀.csv", "a.txt,甲.txt\n");
  Click(u"按钮加入对照表");
  // The list step moves up between the two rule sets.
  Click(u"按钮上移步骤");
  const std::vector<std::string> steps = {"换", NameMapItem(file), "大写"};
  EXPECT_EQ(dialog->steps(), steps);
  EXPECT_EQ(FromQ(Find<QListWidget>(u"列表方案链步骤")->item(1)->text()), "2、对照表：名单😀.csv");

  Find<QLineEdit>(u"编辑框方案链名称")->setText(QStringLiteral("整理"));
  Click(u"按钮保存方案链");
  std::optional<PresetChain> saved = FindPresetChain(config.path(), "整理");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->steps, steps);
  EXPECT_EQ(Find<QComboBox>(u"组合框方案链")->currentText(), QStringLiteral("整理"));

  Click(u"按钮预览方案链");
  Click(u"按钮执行方案链");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (std::pair{false, steps}));
  EXPECT_EQ(runs[1], (std::pair{true, steps}));

  Shot(u"方案链-已保存");
}

// A saved chain whose rule set has gone says so when chosen; removing the step and saving mends
// it, and deleting the chain keeps its steps in the editor.
TEST_F(PresetChainDialogTest, AChainNamingAGoneRuleSet) {
  ASSERT_TRUE(SavePresetChain(config.path(), "旧链", {"换", "大写"}, nullptr));
  ASSERT_TRUE(DeletePreset(config.path(), "换", nullptr));
  dialog->Refresh(QStringLiteral("旧链"));
  EXPECT_EQ(Note(), "方案链“旧链”中的方案“换”已不存在！");
  Click(u"按钮预览方案链");
  EXPECT_TRUE(runs.empty());

  Find<QListWidget>(u"列表方案链步骤")->setCurrentRow(0);
  Click(u"按钮移除步骤");
  Click(u"按钮保存方案链");
  EXPECT_EQ(FindPresetChain(config.path(), "旧链")->steps, std::vector<std::string>{"大写"});

  Click(u"按钮删除方案链");
  EXPECT_FALSE(FindPresetChain(config.path(), "旧链"));
  EXPECT_EQ(dialog->steps(), std::vector<std::string>{"大写"});
  EXPECT_EQ(Find<QComboBox>(u"组合框方案链")->currentIndex(), 0);
}

}  // namespace
}  // namespace velnor
