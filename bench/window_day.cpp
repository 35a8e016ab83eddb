// The main path of a day's use at 100,000 rows (default), offscreen: the folder opened in the
// directory tree and read from it (as a double-click does), a rule typed, then preview, execute,
// undo, the check commands, two header sorts, a column fit, copying every row's name and
// clearing the list. Reports, for each step, its time until the
// window is idle again and the longest gap between two ticks of a 1 ms timer on the window
// thread (the longest time the window could not answer), and the longest of the whole sequence.
//   QT_QPA_PLATFORM=offscreen ./build/bench/window_day [N]
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "shell/directory_tree.h"
#include "shell/file_list_model.h"
#include "shell/folder_tree_model.h"
#include "shell/main_window.h"
#include "shell/task_runner.h"
#include "shell/window_notices.h"

namespace {

using velnor::MainWindow;

struct Stall {
  QElapsedTimer tick;
  qint64 longest = 0;
  QTimer ticker;
  Stall() {
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [this] { longest = std::max(longest, tick.restart()); });
  }
  void Start() {
    longest = 0;
    tick.start();
    ticker.start();
  }
};

// Runs `step` on the window thread and lets the window work until `done` holds and no task
// runs; prints the time and the longest stall of the step.
qint64 Step(QApplication& app, MainWindow& window, Stall& stall, const char* name,
            const std::function<void()>& step, const std::function<bool()>& done) {
  QElapsedTimer clock;
  stall.Start();
  clock.start();
  QTimer::singleShot(0, step);
  QTimer check;
  check.setInterval(5);
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (clock.elapsed() > 20 && done() &&
        window.workspace().task.Active() == velnor::TaskKind::None)
      app.quit();
  });
  check.start();
  app.exec();
  // The window's own follow-ups (column fit, the tree's refresh) belong to the step.
  const qint64 settle = clock.elapsed() + 300;
  while (clock.elapsed() < settle) app.processEvents(QEventLoop::AllEvents, 5);
  window.runner().WaitForIdle();
  std::printf("%-22s %8.3f s   longest stall %5lld ms\n", name, clock.elapsed() / 1000.0 - 0.3,
              static_cast<long long>(stall.longest));
  std::fflush(stdout);
  return stall.longest;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  namespace fs = std::filesystem;
  const fs::path top = fs::temp_directory_path() / "velnor-window-day";
  const fs::path dir = top / "files";
  const fs::path config = fs::temp_directory_path() / "velnor-window-day-config";
  fs::remove_all(top);
  fs::remove_all(config);
  fs::create_directories(dir);
  fs::create_directories(config);
  for (int i = 0; i < n; ++i) std::ofstream(dir / ("file " + std::to_string(i) + ".txt"));
  for (const char* sub : {"甲", "乙", "丙"}) fs::create_directories(dir / sub);
  qputenv("VELNOR_CONFIG_DIR", QByteArray::fromStdString(config.string()));

  QApplication app(argc, argv);
  MainWindow window;
  window.notices().answerQuestions = [](const std::string&, const std::string&) {
    return velnor::MessageAnswer::Ok;
  };
  window.resize(1200, 800);
  window.show();
  app.processEvents();
  auto* tree = window.findChild<velnor::DirectoryTree*>();
  const QString folder = QString::fromStdString(dir.string());
  Stall stall;
  qint64 worst = 0;
  auto rows = [&] { return window.model().rowCount(); };

  worst = std::max(worst, Step(app, window, stall, "open in the tree", [&] {
    tree->ShowFolder(folder);
  }, [&] {
    const QModelIndex at = tree->folderModel()->IndexOf(folder);
    if (at.isValid()) tree->expand(at);
    return at.isValid() && tree->folderModel()->IsRead(at);
  }));
  worst = std::max(worst, Step(app, window, stall, "read (double-click)", [&] {
    window.ReadFolder(folder);
  }, [&] { return rows() >= n; }));
  worst = std::max(worst, Step(app, window, stall, "type a rule", [&] {
    window.findChild<QAbstractButton*>(QStringLiteral("控制_替换"))->click();
    window.findChild<QLineEdit*>(QStringLiteral("编辑框替换源"))->setText(QStringLiteral("file"));
    window.findChild<QLineEdit*>(QStringLiteral("编辑框替换标"))->setText(QStringLiteral("文件"));
  }, [] { return true; }));
  using velnor::Command;
  const std::pair<const char*, Command> commands[] = {
      {"preview", Command::Preview},       {"execute", Command::Execute},
      {"undo", Command::Undo},             {"check all", Command::CheckAll},
      {"uncheck all", Command::UncheckAll}, {"invert checks", Command::InvertChecks},
  };
  for (const auto& [name, command] : commands)
    worst = std::max(worst, Step(app, window, stall, name, [&, c = command] { window.RunCommand(c, 0); },
                                 [] { return true; }));
  worst = std::max(worst, Step(app, window, stall, "sort by name", [&] { window.SortByColumn(0); },
                               [] { return true; }));
  worst = std::max(worst, Step(app, window, stall, "sort by size", [&] { window.SortByColumn(2); },
                               [] { return true; }));
  worst = std::max(worst, Step(app, window, stall, "fit columns", [&] {
    window.RunCommand(Command::FitColumnsNow, 0);
  }, [] { return true; }));
  worst = std::max(worst, Step(app, window, stall, "select all, copy names", [&] {
    window.workspace().list.SetSelection({{0, n - 1}}, 0);
    window.RunCommand(Command::CopyInfo, 0);
  }, [] { return true; }));
  worst = std::max(worst, Step(app, window, stall, "clear the list", [&] {
    window.RunCommand(Command::ClearListNow, 0);
  }, [&] { return rows() == 0; }));
  std::printf("rows %d  longest stall of the whole sequence %lld ms\n", n,
              static_cast<long long>(worst));
  fs::remove_all(top);
  fs::remove_all(config);
  return 0;
}
