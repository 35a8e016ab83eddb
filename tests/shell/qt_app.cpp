// One QApplication for every window test; QT_QPA_PLATFORM=offscreen comes from the test's
// environment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "shell/qt_chinese.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_shell";
    static char* argv[] = {name, nullptr};
    // A window that lives past its first ten seconds checks for updates: never on the network.
    qputenv("VELNOR_UPDATE_URL", "http://127.0.0.1:9/");
    // Deletes go to a Trash of the tests' own, never the user's.
    static QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    app_ = new QApplication(argc, argv);
    velnor::InstallQtChinese(*app_);  // as the program starts
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
