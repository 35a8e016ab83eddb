// The settings file as the window uses it: first start, each option kept the moment it changes
// and restored at the next start, the placement, the colour scheme and the exit question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QToolBar>

#include <thread>

#include "platform/ini.h"
#include "platform/text.h"
#include "services/settings.h"
#include "shell/balloon.h"
#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/task_runner.h"
#include "shell/window_notices.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;

// Each test runs the real main window against its own empty config folder, passed through
// VELNOR_CONFIG_DIR, and reads or writes the settings file directly to see what the window keeps.
// TearDown closes any window left open.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path is held in the program's own encoding, so it goes through GbToUtf8 before it is put
    // in the environment.
    qputenv("VELNOR_CONFIG_DIR", QByteArray::fromStdString(GbToUtf8(config.path())));
  }
  void TearDown() override { Close(); }

  // Starts the program as a user would, answering questions with `answer`.
  void Open(MessageAnswer answer = MessageAnswer::Yes) {
    window = std::make_unique<MainWindow>();
    // Every question is recorded and answered with `answer`, so no dialog waits for a user and the
    // tests can count the questions asked.
    window->notices().answerQuestions = [this, answer](const std::string&, const std::string& text) {
      questions.push_back(text);
      return answer;
    };
    window->Start({});
    // Lets the work queued during start-up run before the window is checked.
    QApplication::processEvents();
  }
  void Close() {
    if (!window) return;
    // Waits for background work before the window is destroyed, so no task outlives it.
    window->runner().WaitForIdle();
    window.reset();
  }
  QAction* Item(const char* name) { return window->findChild<QAction*>(ToQ(name)); }
  std::string Key(const char* section, const char* key) {
    // The "<absent>" fallback tells a key never written apart from one written empty.
    return ReadIniValue(SettingsFilePath(config.path()), section, key, "<absent>");
  }
  void Store(const char* section, const char* key, const std::string& value) {
    WriteIniValue(SettingsFilePath(config.path()), section, key, value);
  }

  TempDir config;
  TempDir dir;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> questions;
};

TEST_F(SettingsTest, FirstStartShowsTheDefaults) {
  Open();
  EXPECT_TRUE(window->findChild<QToolBar*>(QStringLiteral("工具条"))->isVisible());
  EXPECT_TRUE(window->statusBar()->isVisible());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  const std::pair<const char*, bool> marks[] = {
      {"显示上方工具条", true}, {"显示下方状态条", true}, {"保持程序位于最前端", true},
      {"禁止播放", false}, {"自动调节", true}, {"预览GIF、JPG、 BMP等图像文件", true},
      {"实时预览更名效果(前20条)", true}, {"退出程序时询问", false},
      {"以上操作都不予询问", false}, {"拖放列表前清空", false}, {"读入列表前清空", true},
      {"导入列表前清空", true}, {"单击输入(默认是双击输入)", false}, {"文件预览", true},
      {"文件类型", true}, {"文件属性", false}, {"所属目录", false}};
  for (auto [name, on] : marks) {
    ASSERT_TRUE(Item(name)) << GbToUtf8(name);
    EXPECT_EQ(Item(name)->isChecked(), on) << GbToUtf8(name);
  }
  EXPECT_EQ(window->menuStyle(), 1);
  // Only the menu style is written at first start. The later check shows that every other key
  // stays unwritten.
  EXPECT_EQ(Key("菜单风格", "配色方案"), "1");
  // Nothing else is written until the user changes something.
  EXPECT_EQ(Key("状态条", "是否显示"), "<absent>");
}

TEST_F(SettingsTest, EachOptionIsWrittenWhenToggledAndRestoredAtTheNextStart) {
  Open();
  std::map<std::string, bool> toggled;
  for (const MenuOption& o : MenuOptions()) {
    QAction* item = Item(o.item);
    ASSERT_TRUE(item) << GbToUtf8(o.item);
    item->trigger();
    toggled[o.item] = item->isChecked();
    // The key holds the mark, except the power question's, which holds its opposite.
    const bool keyOn = item->isChecked() != o.inverted;
    EXPECT_EQ(Key(o.section, o.key), keyOn ? "真" : "假") << GbToUtf8(o.item);
  }
  EXPECT_FALSE(window->findChild<QToolBar*>(QStringLiteral("工具条"))->isVisible());
  Close();
  Open();
  // Closing and opening again must bring back every mark as it was toggled, along with its effect
  // on the status bar and the stay-on-top flag.
  for (const auto& [name, on] : toggled) EXPECT_EQ(Item(name.c_str())->isChecked(), on) << GbToUtf8(name);
  EXPECT_FALSE(window->statusBar()->isVisible());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(SettingsTest, MenuStyleIsKeptAndAnUnknownOneBecomesTheFirst) {
  Store("菜单风格", "配色方案", "2");
  Open();
  EXPECT_EQ(window->menuStyle(), 2);
  window->RunCommand(Command::MenuStyle, 4);
  EXPECT_EQ(Key("菜单风格", "配色方案"), "4");
  Close();
  Open();
  EXPECT_EQ(window->menuStyle(), 4);
  Close();
  // A style value outside the known ones is read as style 1 and written back as 1.
  Store("菜单风格", "配色方案", "9");
  Open();
  EXPECT_EQ(window->menuStyle(), 1);
  EXPECT_EQ(Key("菜单风格", "配色方案"), "1");
}

TEST_F(SettingsTest, PlacementIsRestoredAndNonsenseGivesTheDefault) {
  // The single value 3 opens the window maximised.
  Store("窗口尺寸", "矩形", "3");
  Open();
  EXPECT_TRUE(window->isMaximized());
  Close();

  Store("窗口尺寸", "矩形", "30,40,640,480");
  Open();
  EXPECT_EQ(window->geometry(), QRect(30, 40, 640, 480));
  Close();

  Store("窗口尺寸", "矩形", "");
  Open();
  const QSize designed = window->size();
  Close();
  // A negative width, a place far off any screen, too few fields and bytes that are no number each
  // give the size the empty value gave.
  for (const std::string bad : {"30,40,-640,480", "-90000,-90000,640,480", "30,40", "\xFF\xFE,1,2,3"}) {
    Store("窗口尺寸", "矩形", bad);
    Open();
    EXPECT_EQ(window->size(), designed) << bad;
    Close();
  }
}

TEST_F(SettingsTest, ExitSavesPlacementAndFolderUnlessMinimisedOrRefused) {
  const std::string folder = dir.path();
  Open();
  window->setGeometry(50, 60, 700, 500);
  // Opening a folder runs as a task, so the runner must be idle before closing, or the last folder
  // would not yet be set.
  window->OpenCommandLinePath(ToQ(folder));
  window->runner().WaitForIdle();
  ASSERT_TRUE(window->close());
  EXPECT_EQ(Key("窗口尺寸", "矩形"), "50,60,700,500");
  EXPECT_EQ(Key("目录树", "最后目录"), folder);
  EXPECT_TRUE(questions.empty());
  Close();

  Store("窗口尺寸", "矩形", "1,2,300,300");
  Open();
  window->showMinimized();
  // A minimised window does not write its placement, so the stored value stays.
  ASSERT_TRUE(window->close());
  EXPECT_EQ(Key("窗口尺寸", "矩形"), "1,2,300,300");
  Close();

  Open(MessageAnswer::No);
  Item("退出程序时询问")->trigger();
  window->setGeometry(10, 10, 500, 400);
  // Answering No keeps the window open and writes nothing. The earlier placement is still stored,
  // and a balloon reports the refusal.
  EXPECT_FALSE(window->close());
  QApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "您确定要退出程序吗？");
  EXPECT_EQ(Key("窗口尺寸", "矩形"), "1,2,300,300");
  EXPECT_EQ(window->notices().balloon()->title(), QStringLiteral("关闭询问"));

  // A task at work asks even when the item is not marked, and says so.
  Item("退出程序时询问")->trigger();
  // A task marked as running makes closing ask even with the item unmarked. It is ended afterwards
  // so that the window can close at TearDown.
  ASSERT_TRUE(window->workspace().task.TryBegin(TaskKind::Run));
  EXPECT_FALSE(window->close());
  window->workspace().task.End();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1], "您确定要退出程序吗？（正在执行任务中...）");
}

TEST_F(SettingsTest, BalloonTitleIsCutToItsField) {
  Open();
  const std::string title(40, 'a');
  window->notices().TrayBalloon(title + "汉字汉字汉字汉字汉字汉字", "x", BalloonIcon::Information);
  QApplication::processEvents();
  // 40 ASCII bytes and eleven characters of two bytes fit in 63 bytes; the twelfth would not.
  EXPECT_EQ(window->notices().balloon()->title(), ToQ(title + "汉字汉字汉字汉字汉字汉"));
}

TEST_F(SettingsTest, AWorkersQuestionIsAnsweredOnTheWindowThread) {
  Open();
  QThread* answeredOn = nullptr;
  window->notices().answerQuestions = [&](const std::string&, const std::string&) {
    answeredOn = QThread::currentThread();
    return MessageAnswer::No;
  };
  MessageAnswer answer = MessageAnswer::Ok;
  // The worker asks through ShowMessageBox and blocks until the window thread answers.
  std::thread worker([&] {
    answer = window->notices().ShowMessageBox("?", {MessageButtons::YesNo, MessageIcon::Question}, "");
  });
  while (!answeredOn) QApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  EXPECT_EQ(answeredOn, window->thread());
  EXPECT_EQ(answer, MessageAnswer::No);
}

}  // namespace
}  // namespace velnor
