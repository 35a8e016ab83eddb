// The export settings window and the window's export and import commands, with the file
// dialogs answered by the test.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "input/import_export.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "shell/export_settings_window.h"
#include "shell/list_transfer.h"
#include "shell/qt_text.h"
#include "shell/task_runner.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;

// Keeps settings in a temporary config directory and replaces the file dialogs. Each dialog
// records its title, checks the filter and returns answer.
class ExportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("VELNOR_CONFIG_DIR", QByteArray::fromStdString(GbToUtf8(tw.config.path())));
    dialogs.saveFile = [this](QWidget*, const QString& title, const QString& filter) {
      asked.push_back(FromQ(title));
      EXPECT_EQ(filter, ListFileFilter());
      return answer;
    };
    // Opening shares the same lambda, so imports and exports append to the same asked list.
    dialogs.openFile = dialogs.saveFile;
  }
  // Waits until no task queued by a test is still running when the fixture's members are
  // destroyed.
  void TearDown() override { runner.WaitForIdle(); }

  void Store(const char* key, const char* value) {
    ASSERT_TRUE(WriteIniValue(SettingsFilePath(tw.config.path()), kExportSection, key, value));
  }
  std::string Key(const char* key) {
    // The "<absent>" default separates a missing key from an empty value.
    return ReadIniValue(SettingsFilePath(tw.config.path()), kExportSection, key, "<absent>");
  }
  // While its window is alive, a second call returns the same window.
  ExportSettingsWindow* Open() { return ShowExportSettings(&main, ws, runner, dialogs); }
  template <class T = QAbstractButton>
  T* Find(ExportSettingsWindow* w, const char16_t* name) {
    T* found = w->findChild<T*>(QString::fromUtf16(name));
    EXPECT_TRUE(found) << FromQ(QString::fromUtf16(name));
    return found;
  }
  void Export() {
    ExportListCommand(&main, ws, runner, dialogs);
    ASSERT_TRUE(runner.WaitForIdle(5000));
  }
  void Import() {
    ImportListCommand(&main, ws, runner, dialogs);
    ASSERT_TRUE(runner.WaitForIdle(5000));
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> cells;
    for (int r = 0; r < ws.list.RowCount(); ++r) cells.push_back(ws.list.Cell(r, column));
    return cells;
  }
  std::string LastBalloonText() {
    // Takes every pending notice, so the queue is empty afterwards. It returns an empty string
    // when nothing was shown.
    auto taken = tw.notices.Taken();
    return taken.empty() ? std::string() : taken.back().title + "/" + taken.back().text;
  }

  test::TestWorkspace tw;
  Workspace& ws = tw.ws;
  TempDir dir;
  TaskRunner runner;
  QWidget main;
  ListFileDialogs dialogs;
  QString answer;  // the file the dialogs choose; empty: cancelled
  std::vector<std::string> asked;  // the dialogs' titles
};

TEST_F(ExportWindowTest, WindowShowsTheStoredSettings) {
  struct Case {
    const char* items;  // nullptr: absent
    const char* columns;
    const char16_t* itemsRadio;
    const char16_t* columnsRadio;
    const char* templateText;
  };
  // Items "1" and "2" select their radio buttons, and "x" falls back to the choice used when the
  // key is absent. A columns value is a full-path choice only when it is the word 完整路径; any other
  // text, even empty, is a template.
  const Case cases[] = {
      {nullptr, nullptr, u"单选框全部", u"单选框完整路径", ""},
      {"1", "#1|#3", u"单选框被选择", u"单选框自由组合", "#1|#3"},
      {"2", "完整路径", u"单选框被勾选", u"单选框完整路径", ""},
      {"x", "", u"单选框全部", u"单选框自由组合", ""},  // an empty template stays a template
  };
  for (const Case& c : cases) {
    if (c.items) Store(kExportItemsKey, c.items);
    if (c.columns) Store(kExportColumnsKey, c.columns);
    QPointer<ExportSettingsWindow> w = Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("配置导出参数"));
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(Find(w, c.itemsRadio)->isChecked()) << c.columns;
    EXPECT_TRUE(Find(w, c.columnsRadio)->isChecked()) << c.columns;
    EXPECT_EQ(FromQ(Find<QLineEdit>(w, u"编辑框自由组合")->text()), c.templateText);
    // Deleted each round so that the next Open builds a new window that reads the stored keys
    // again.
    delete w;
  }
}

TEST_F(ExportWindowTest, ApplyAndOkKeepTheChoicesInTheSettingsFile) {
  QPointer<ExportSettingsWindow> w = Open();
  EXPECT_EQ(Open(), w.data());  // opened once
  Find(w, u"单选框被勾选")->click();
  // Typing a template chooses it.
  QTest::keyClicks(Find<QLineEdit>(w, u"编辑框自由组合"), QStringLiteral("#1|#3"));
  EXPECT_TRUE(Find(w, u"单选框自由组合")->isChecked());
  Find(w, u"按钮应用")->click();
  EXPECT_EQ(LastBalloonText(), "已保存/已经保存当前配置！");
  const std::string ini = test::ReadFile(SettingsFilePath(tw.config.path()));
  EXPECT_NE(ini.find("[导出]"), std::string::npos) << ini;  // GBK bytes, as written here
  // The 被勾选 choice is stored as 2, and the typed template is stored as written.
  EXPECT_NE(ini.find("导出项目=2"), std::string::npos) << ini;
  EXPECT_NE(ini.find("导出列=#1|#3"), std::string::npos) << ini;

  Find(w, u"按钮什么意思")->click();
  auto taken = tw.notices.Taken();
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.back().kind, "popup");
  EXPECT_EQ(taken.back().title, "您懂了吗？");
  // The explanation popup repeats the window's explanation label.
  EXPECT_EQ(ToQ(taken.back().text), Find<QWidget>(w, u"标签说明")->property("text").toString());

  Find(w, u"单选框被选择")->click();
  Find(w, u"单选框完整路径")->click();
  Find(w, u"按钮确定")->click();
  EXPECT_EQ(Key(kExportItemsKey), "1");
  EXPECT_EQ(Key(kExportColumnsKey), "完整路径");
  // OK saves the choices and closes the window, which may also delete it, so the QPointer is
  // checked first.
  EXPECT_FALSE(w && w->isVisible());
}

TEST_F(ExportWindowTest, ExportedTemplateLinesAndFullPathsImportBack) {
  const std::vector<std::string> names = {"甲.txt", "b.mp3", "c.jpg"};
  for (const std::string& name : names) ws.list.AddFileRow(dir.File(name, "x"), ColumnsShown{});
  Store(kExportColumnsKey, "#1|#3");
  const std::string list = dir.path() + "/列表.txt";
  answer = ToQ(list);
  Export();
  EXPECT_EQ(asked, std::vector<std::string>{"导出列表到文本文件"});
  std::string expected;
  for (int r = 0; r < 3; ++r)
    expected += (r ? "\r\n" : "") + names[r] + "|" + ws.list.Cell(r, kColSize);
  EXPECT_EQ(test::ReadFile(list), expected);
  EXPECT_EQ(LastBalloonText(), "导出/导出成功");

  Store(kExportColumnsKey, "完整路径");
  Export();
  EXPECT_EQ(test::ReadFile(list),
            dir.path() + "/甲.txt\r\n" + dir.path() + "/b.mp3\r\n" + dir.path() + "/c.jpg");
  ws.list.ClearFileList();
  // Importing the full-path file rebuilds the same names, each with its folder ending in "/".
  Import();
  EXPECT_EQ(asked.back(), "导入文本文件到列表");
  EXPECT_EQ(Column(kColName), names);
  EXPECT_EQ(Column(kColFolder), std::vector<std::string>(3, dir.path() + "/"));
}

TEST_F(ExportWindowTest, NothingToExportCancelledDialogsAndUnappliedChoices) {
  answer = ToQ(dir.path() + "/out.txt");
  Export();
  // An empty list reports that there is nothing to export before any dialog opens.
  EXPECT_TRUE(asked.empty());  // an empty list asks for no file
  EXPECT_EQ(LastBalloonText(), "无数据/当前不存在可导出的表项信息。");

  ws.list.AddFileRow(dir.File("a.txt"), ColumnsShown{});
  answer.clear();
  // An empty answer cancels: both dialogs are asked, no notice is shown and the list is unchanged.
  Export();
  Import();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(LastBalloonText(), "");
  EXPECT_EQ(ws.list.RowCount(), 1);

  // "立即导出" writes with the kept settings, not with the window's unapplied ones.
  Store(kExportColumnsKey, "#1");
  QPointer<ExportSettingsWindow> w = Open();
  Find(w, u"单选框完整路径")->click();
  answer = ToQ(dir.path() + "/out.txt");
  Find(w, u"按钮立即导出")->click();
  ASSERT_TRUE(runner.WaitForIdle(5000));
  // Only the name is written, because the stored "#1" template is used and the unapplied full-path
  // click is ignored.
  EXPECT_EQ(test::ReadFile(dir.path() + "/out.txt"), "a.txt");

  // A file naming nothing that exists leaves the list as it is.
  answer = ToQ(dir.File("bad.txt", "/no/such/file\r\n\r\n"));
  Import();
  EXPECT_EQ(LastBalloonText(), "格式错误/您选择的文件格式错误或没有内容！导入失败！");
  EXPECT_EQ(Column(kColName), std::vector<std::string>{"a.txt"});
  delete w;
}

}  // namespace
}  // namespace velnor
