#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QToolBar>

#include <atomic>
#include <functional>

#include "platform/fs.h"
#include "platform/text.h"
#include "shell/balloon.h"
#include "shell/control_panel.h"
#include "shell/file_list_model.h"
#include "shell/main_window.h"
#include "services/preset_chains.h"
#include "services/presets.h"
#include "shell/preset_menu.h"
#include "shell/qt_text.h"
#include "shell/task_runner.h"
#include "shell/window_notices.h"
#include "support/test_support.h"
#include "window_fixture.h"

namespace velnor {
namespace {

using test::TempDir;

class MainWindowTest : public WindowFixture {
 protected:
  QWidget* List() { return Find<QWidget>(u"列表框"); }
  // Triggers the action with this caption (toolbar or menu) and waits for its work.
  void Trigger(const char16_t* caption) {
    for (QAction* a : window->findChildren<QAction*>())
      if (a->text() == QString::fromUtf16(caption)) {
        a->trigger();
        break;
      }
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    window->runner().WaitForIdle();
    QApplication::processEvents();
  }
  void ReplaceAWith(const QString& to) {
    Find<QAbstractButton>(u"控制_替换")->click();
    Find<QLineEdit>(u"编辑框替换源")->setText(QStringLiteral("a"));
    Find<QLineEdit>(u"编辑框替换标")->setText(to);
    window->runner().WaitForIdle();
  }
};

TEST_F(MainWindowTest, PanelButtonsOpenAndCloseTheirTabAndMoveTheList) {
  auto* replace = Find<QAbstractButton>(u"控制_替换");
  auto* remove = Find<QAbstractButton>(u"控制_删除");
  auto* tabs = Find<QTabWidget>(u"选择夹");
  auto* panel = Find<QWidget>(u"ControlPanel");
  ASSERT_TRUE(replace && remove && tabs && panel);
  const int closedTop = List()->y();

  replace->click();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(tabs->currentIndex(), 2);
  EXPECT_EQ(List()->y(), closedTop + panel->height());

  remove->click();
  EXPECT_FALSE(replace->isChecked());
  EXPECT_TRUE(remove->isChecked());
  EXPECT_EQ(tabs->currentIndex(), 3);
  EXPECT_EQ(ws().activeTab.load(), kTabDelete);
  EXPECT_GE(panel->height(), Find<QWidget>(u"分组框删除")->sizeHint().height());

  remove->click();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(List()->y(), closedTop);
}

// Closing the window while a worker waits for an answer from it: the question is answered
// "cancel" and the window goes, instead of both waiting for each other.
TEST_F(MainWindowTest, ClosingWhileAWorkerWaitsForAnAnswerDoesNotHang) {
  std::atomic<int> answer{-1};
  std::atomic<bool> asking{false};
  window->runner().Start([&, ws = &window->workspace()] {
    asking = true;
    answer = static_cast<int>(ws->notices.ShowMessageBox("继续吗？", {}, "问题"));
  });
  // The question is on its way to the window thread, which does not take it before closing.
  while (!asking) QThread::msleep(1);
  QThread::msleep(20);
  window.reset();
  EXPECT_EQ(answer, static_cast<int>(MessageAnswer::Cancel));
}

TEST_F(MainWindowTest, SplitterMovesTheList) {
  window->SplitterMoved(200);
  EXPECT_EQ(List()->x(), 200 + Find<QWidget>(u"分隔条")->width());
}

TEST_F(MainWindowTest, TypingPreviewsOnlyTheFirstTwentyRows) {
  for (int i = 0; i < 25; ++i) dir.File("a" + std::to_string(100 + i) + ".txt");
  ReadFolder(dir.path(), 25);
  Find<QAbstractButton>(u"控制_替换")->click();
  auto* source = Find<QLineEdit>(u"编辑框替换源");
  ASSERT_TRUE(source);
  QTest::keyClicks(source, QStringLiteral("a"));
  ASSERT_TRUE(WaitFor([&] { return ws().list.Cell(19, kColPreview) == "119.txt"; }))
      << ws().list.Cell(19, kColPreview);
  EXPECT_EQ(ws().list.Cell(0, kColPreview), "100.txt");
  window->runner().WaitForIdle();
  EXPECT_EQ(ws().list.Cell(20, kColPreview), "");
}

// A rule set saved from the 方案 menu and loaded back opens its tab with its values, and the
// instant preview shows them.
TEST_F(MainWindowTest, ARuleSetSavedAndLoadedFromTheMenu) {
  dir.File("a1.txt");
  ReadFolder(dir.path(), 1);
  ReplaceAWith(QStringLiteral("甲"));
  window->presets().askText = [](const QString&, const QString&, const QString&) {
    return QStringLiteral("换甲");
  };
  Trigger(u"&1、把当前选项卡的设置存为方案…");
  ReplaceAWith(QStringLiteral("乙"));
  ASSERT_TRUE(WaitFor([&] { return ws().list.Cell(0, kColPreview) == "乙1.txt"; }));
  Find<QAbstractButton>(u"控制_替换")->click();  // the panel closed
  Trigger(u"换甲（替换）");
  EXPECT_EQ(Find<QLineEdit>(u"编辑框替换标")->text(), QStringLiteral("甲"));
  EXPECT_TRUE(Find<QWidget>(u"ControlPanel")->isVisible());
  EXPECT_TRUE(WaitFor([&] { return ws().list.Cell(0, kColPreview) == "甲1.txt"; }))
      << ws().list.Cell(0, kColPreview);

  // Two rule sets as one chain.
  PanelState upper;
  upper.Set("组合框字母大小写", "1");
  ASSERT_TRUE(SavePreset(ws().configFolder, "大写", kTabConvert, upper, nullptr));
  window->presets().askText = [](const QString&, const QString&, const QString&) {
    return QStringLiteral("换甲, 大写");
  };
  Trigger(u"&7、按方案链预览…");
  EXPECT_EQ(ws().list.Cell(0, kColPreview), "甲1.TXT");

  // A saved chain previews with one click from the menu.
  ASSERT_TRUE(SavePresetChain(ws().configFolder, "甲链", {"换甲", "大写"}, nullptr));
  ReplaceAWith(QStringLiteral("丙"));
  auto* saved = Find<QMenu>(u"菜单预览已存的方案链");
  emit saved->aboutToShow();
  Trigger(u"甲链（换甲、大写）");
  EXPECT_EQ(ws().list.Cell(0, kColPreview), "甲1.TXT");
  // Set VELNOR_SHOTS to a folder for pictures of the menu and its saved chains.
  if (const QString shots = qEnvironmentVariable("VELNOR_SHOTS"); !shots.isEmpty()) {
    for (QMenu* menu : {Find<QMenu>(u"方案菜单"), saved}) {
      menu->popup(QPoint(0, 0));
      QApplication::processEvents();
      menu->grab().save(QDir(shots).filePath(menu->objectName() + QStringLiteral(".png")));
      menu->hide();
    }
  }
}

TEST_F(MainWindowTest, AListOfNewNamesFromTheMenu) {
  dir.File("a1.txt");
  ReadFolder(dir.path(), 1);
  TempDir lists;
  const std::string list = lists.File("map.tsv", "a1.txt\t对照😀.txt\n");
  window->presets().askFile = [&](const QString&) { return ToQ(list); };
  Trigger(u"&5、按对照表预览…");
  EXPECT_EQ(ws().list.Cell(0, kColPreview), "对照😀.txt");
  Trigger(u"&6、按对照表更名…");
  EXPECT_TRUE(PathExists(dir.path() + "/对照😀.txt"));
}

TEST_F(MainWindowTest, PreviewExecuteAndUndoFromTheToolbar) {
  for (const char* n : {"甲a.txt", "b-a.txt", "😀a.txt"}) dir.File(n, n);
  ReadFolder(dir.path(), 3);
  Find<QAbstractButton>(u"控制_替换")->click();
  Find<QLineEdit>(u"编辑框替换源")->setText(QStringLiteral("a"));
  Find<QLineEdit>(u"编辑框替换标")->setText(QStringLiteral("名"));
  window->runner().WaitForIdle();
  ws().list.SetAllChecks(-1);
  ws().list.SetAllChecks(1);

  auto trigger = [&](const char16_t* caption) {
    for (QAction* a : window->findChild<QToolBar*>(QStringLiteral("工具条"))->actions())
      if (a->text() == QString::fromUtf16(caption)) a->trigger();
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    window->runner().WaitForIdle();
  };
  trigger(u"预览效果");
  for (int r = 0; r < 3; ++r) {
    std::string name = ws().list.Cell(r, kColName);
    EXPECT_EQ(ws().list.Cell(r, kColPreview), ReplaceText(name, "a", "名"));
  }
  EXPECT_FALSE(PathExists(dir.path() + "/甲名.txt"));

  trigger(u"开始更名");
  for (const char* n : {"甲名.txt", "b-名.txt", "😀名.txt"})
    EXPECT_TRUE(PathExists(dir.path() + "/" + n)) << GbToUtf8(n);
  trigger(u"撤销更名");
  for (const char* n : {"甲a.txt", "b-a.txt", "😀a.txt"})
    EXPECT_TRUE(PathExists(dir.path() + "/" + n)) << GbToUtf8(n);
}

// Undo covers the last execute until it is undone, another execute takes its place, or the user
// confirms reading a new folder after being told it ends undo. Nothing else ends it silently.
TEST_F(MainWindowTest, UndoEndsOnlyWhereTheUserIsTold) {
  for (const char* n : {"a1.txt", "a2.txt"}) dir.File(n, n);
  ReadFolder(dir.path(), 2);
  ReplaceAWith(QStringLiteral("名"));
  Trigger(u"开始更名");
  ASSERT_TRUE(PathExists(dir.path() + "/名1.txt"));
  Trigger(u"预览效果");
  Trigger(u"&4、立即清空列表项");
  ASSERT_EQ(window->model().rowCount(), 0);
  Trigger(u"撤销更名");
  EXPECT_TRUE(PathExists(dir.path() + "/a1.txt"));
  EXPECT_TRUE(PathExists(dir.path() + "/a2.txt"));

  ReadFolder(dir.path(), 2);
  Trigger(u"开始更名");
  ASSERT_TRUE(PathExists(dir.path() + "/名1.txt"));
  std::vector<std::string> asked;
  window->notices().answerQuestions = [&](const std::string& title, const std::string&) {
    asked.push_back(title);
    return MessageAnswer::Ok;
  };
  // The question comes from the reading's worker: the window answers it while it waits.
  window->ReadFolder(ToQ(dir.path()));
  ASSERT_TRUE(WaitFor([&] { return asked.size() == 1 && Idle() && window->model().rowCount() == 2; }));
  window->runner().WaitForIdle();
  Trigger(u"撤销更名");
  EXPECT_EQ(window->notices().balloon()->title(), QStringLiteral("不能撤销"));
  EXPECT_TRUE(PathExists(dir.path() + "/名1.txt"));

  // The run is still in the undo history, which puts it back.
  Trigger(u"撤销历史…");
  auto* history = Find<QTreeWidget>(u"列表撤销历史");
  ASSERT_TRUE(history);
  ASSERT_TRUE(WaitFor([&] { return history->topLevelItemCount() == 1; }));
  EXPECT_EQ(history->topLevelItem(0)->text(2), QStringLiteral("替换"));
  EXPECT_EQ(history->topLevelItem(0)->text(3), QStringLiteral("2"));
  history->setCurrentItem(history->topLevelItem(0));
  Find<QAbstractButton>(u"按钮撤销所选更名")->click();
  ASSERT_TRUE(WaitFor([&] { return PathExists(dir.path() + "/a1.txt") && history->topLevelItemCount() == 0; }));
  EXPECT_TRUE(PathExists(dir.path() + "/a2.txt"));
}

// Closing a panel after typing in it picks no row and opens no preview; arrow keys through
// text files keep the caret in the list while the preview follows.
TEST_F(MainWindowTest, FocusFallsOnTheListOnlyWhenTheUserPutsItThere) {
  dir.File("a.txt", "text a");
  dir.File("b.txt", "text b");
  ReadFolder(dir.path(), 2);
  window->show();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* strip = Find<QAbstractButton>(u"控制_替换");
  strip->click();
  auto* box = Find<QLineEdit>(u"编辑框替换源");
  box->setFocus();
  QTest::keyClicks(box, QStringLiteral("x"));
  strip->click();
  window->runner().WaitForIdle();
  QApplication::processEvents();
  auto* view = Find<QTableView>(u"列表框");
  EXPECT_FALSE(view->currentIndex().isValid());
  auto* preview = window->findChild<QWidget*>(QStringLiteral("窗口预览"));
  EXPECT_TRUE(preview == nullptr || !preview->isVisible());

  view->setFocus(Qt::TabFocusReason);
  QTest::keyClick(view, Qt::Key_Down);
  ASSERT_TRUE(WaitFor([&] {
    auto* shown = window->findChild<QWidget*>(QStringLiteral("窗口预览"));
    return shown && shown->isVisible();
  }));
  QTest::keyClick(view, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), view)
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
  EXPECT_EQ(view->currentIndex().row(), 1);
}

TEST_F(MainWindowTest, DroppedFilesBecomeTickedRows) {
  std::vector<std::string> paths;
  for (const char* n : {"x.txt", "y.txt", "z.txt"}) paths.push_back(dir.File(n));
  window->DropPaths(paths);
  ASSERT_TRUE(WaitFor([&] { return window->model().rowCount() == 3 && Idle(); }));
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(ws().list.Ticked(r));
}

// With VELNOR_SCREENSHOT set to a file name, pictures the window with a folder read, the replace
// tab open and a preview done (the picture in the README is made this way).
TEST_F(MainWindowTest, Screenshot) {
  const QString file = qEnvironmentVariable("VELNOR_SCREENSHOT");
  if (file.isEmpty()) GTEST_SKIP();
  for (const char* n : {"旅行照片 001.jpg", "旅行照片 002.jpg", "旅行照片 003.jpg", "会议记录.txt",
                        "歌曲 - 晴天.mp3", "写真-東京タワー.png", "🎉 party.gif", "报告_final.docx"})
    dir.File(n, n);
  dir.Folder("资料");
  // A name in GBK bytes, as an archive made on Windows leaves it: shown by its guess.
  dir.File(FromDiskPath("\xD1\xB9\xCB\xF5\xB0\xFC\xC0\xEF\xB5\xC4\xCB\xB5\xC3\xF7.txt"));
  // VELNOR_SCREENSHOT_SIZE ("800x600") and VELNOR_SCREENSHOT_TAB (0-15) picture other sizes
  // and panels.
  const QStringList size = qEnvironmentVariable("VELNOR_SCREENSHOT_SIZE").split(u'x');
  if (size.size() == 2) window->resize(size[0].toInt(), size[1].toInt());
  window->show();
  ReadFolder(dir.path(), 10);
  const int tab = qEnvironmentVariableIsSet("VELNOR_SCREENSHOT_TAB")
                      ? qEnvironmentVariableIntValue("VELNOR_SCREENSHOT_TAB")
                      : -1;
  // VELNOR_SCREENSHOT_NOTICES: a long failure list over the balloon, and the run panel paused.
  if (qEnvironmentVariableIsSet("VELNOR_SCREENSHOT_NOTICES")) {
    std::string failures;
    for (int i = 0; i < 100; ++i) failures += "【文件" + std::to_string(i) + ".txt】更改到【x】\r\n";
    window->notices().TrayBalloon("任务已经完成", "更名完毕\r\n100 个文件参与执行", BalloonIcon::Information);
    window->notices().ShowTipsPopup("操作失败！", "有 100 个项目无法更名！具体请看：\r\n\r\n" + failures, "", nullptr);
    auto* run = window->findChild<QWidget*>(QStringLiteral("面板更名"));
    run->show();
    run->raise();
    window->findChild<QAbstractButton*>(QStringLiteral("超级按钮更名暂停"))->click();
    QTest::qWait(3000);
    window->grab().save(file);
    return;
  }
  if (tab >= 0 && tab != 2) {
    window->findChild<ControlStrip*>()->button(tab)->click();
    // The tab's instant preview is in the picture, also on a busy machine.
    QTest::qWait(300);
    window->runner().WaitForIdle();
    QTest::qWait(300);
    window->grab().save(file);
    return;
  }
  Find<QAbstractButton>(u"控制_替换")->click();
  Find<QLineEdit>(u"编辑框替换源")->setText(QStringLiteral("旅行照片 "));
  Find<QLineEdit>(u"编辑框替换标")->setText(QStringLiteral("2026年春节-"));
  window->runner().WaitForIdle();
  ASSERT_TRUE(WaitFor([&] { return ws().list.Cell(0, kColPreview).size() > 0; }));
  QTest::qWait(300);
  window->grab().save(file);
}

TEST(FileListModelTest, ManyRowsArriveAsAppendsWithoutReset) {
  FileList list;
  FileListModel model(list);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  std::vector<FileRow> batch;
  for (int i = 0; i < 100000; ++i) {
    FileRow row;
    row.cells[kColName] = std::to_string(i);
    batch.push_back(std::move(row));
    if (batch.size() == 512) list.AppendRows(batch);
    if (i % 20000 == 0) QApplication::processEvents();
  }
  list.AppendRows(batch);
  ASSERT_TRUE(WaitFor([&] { return model.rowCount() == 100000; }));
  EXPECT_EQ(reset.count(), 0);
  EXPECT_GE(inserted.count(), 1);
  EXPECT_EQ(model.data(model.index(99999, kColName), Qt::DisplayRole).toString(),
            QStringLiteral("99999"));
}

}  // namespace
}  // namespace velnor

namespace velnor {
namespace {

TEST_F(MainWindowTest, PowerItemsAskThenReachTheBackend) {
  std::vector<std::string> asked;
  window->notices().answerQuestions = [&](const std::string&, const std::string& text) {
    asked.push_back(text);
    return asked.size() == 1 ? MessageAnswer::No : MessageAnswer::Yes;
  };
  window->RunCommand(Command::PowerAction, 2);
  EXPECT_TRUE(powerCalls.empty());
  window->RunCommand(Command::PowerAction, 2);
  EXPECT_EQ(powerCalls, std::vector<int>{2});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "您确定要重启吗?");
}

}  // namespace
}  // namespace velnor
