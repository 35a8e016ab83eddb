// A main window for tests: settings in a temporary folder, questions answered OK, no launcher,
// and helpers to wait for the window's work.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>

#include "platform/text.h"
#include "shell/file_list_model.h"
#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/task_runner.h"
#include "shell/tips_popup.h"
#include "shell/window_notices.h"
#include "support/test_support.h"

namespace velnor {

// Lets the window work until `done` holds (or five seconds pass).
inline bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(5);
  }
  return done();
}

// Records power actions; never reaches the system.
class RecordingPower : public PowerBackend {
 public:
  explicit RecordingPower(std::vector<int>& calls) : calls_(calls) {}
  bool Perform(PowerKind kind, bool) override {
    calls_.push_back(static_cast<int>(kind));
    return true;
  }

 private:
  std::vector<int>& calls_;
};

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("VELNOR_CONFIG_DIR", QByteArray::fromStdString(GbToUtf8(config.path())));
    window = std::make_unique<MainWindow>();
    window->notices().answerQuestions = [](const std::string&, const std::string&) {
      return MessageAnswer::Ok;
    };
    // Nothing is launched, and the popup never adds its random update hint.
    window->SetDesktopCalls({[this](const std::string& method, const std::vector<std::string>& uris) {
                               for (const std::string& u : uris) launched.push_back(method + " " + u);
                               return true;
                             },
                             [this](const std::string& program, const std::vector<std::string>& args) {
                               for (const std::string& a : args) launched.push_back(program + " " + a);
                               return true;
                             }});
    window->notices().EnsurePopup()->randomDraw = [] { return 1; };
    window->SetPowerBackend(std::make_unique<RecordingPower>(powerCalls));
    window->resize(1000, 700);
    window->Start({});
    QApplication::processEvents();
  }
  void TearDown() override {
    if (window) window->runner().WaitForIdle();
    window.reset();
  }

  template <class T>
  T* Find(const char16_t* name) {
    return window->findChild<T*>(QString::fromUtf16(name));
  }
  Workspace& ws() { return window->workspace(); }
  bool Idle() { return ws().task.Active() == TaskKind::None; }

  // Reads the folder through the window and waits for the rows.
  void ReadFolder(const std::string& folder, int rows) {
    window->ReadFolder(ToQ(folder));
    ASSERT_TRUE(WaitFor([&] { return window->model().rowCount() == rows && Idle(); }));
    window->runner().WaitForIdle();
    QApplication::processEvents();
  }

  test::TempDir config;
  test::TempDir dir;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> launched;
  std::vector<int> powerCalls;  // "xdg-open PATH" or "ShowItems URI", in order
};

}  // namespace velnor
