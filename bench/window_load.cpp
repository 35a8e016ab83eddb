// Loads N empty files (default 100,000) of a fresh folder into the main window offscreen and
// reports the longest gap between two ticks of a 1 ms timer on the window thread (the longest
// time the window could not answer) and the time until every row is in the view.
//   QT_QPA_PLATFORM=offscreen ./build/bench/window_load [N]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/file_list_model.h"
#include "shell/main_window.h"
#include "shell/window_notices.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "velnor-window-bench";
  const fs::path config = fs::temp_directory_path() / "velnor-window-bench-config";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::create_directories(config);
  for (int i = 0; i < n; ++i) std::ofstream(dir / ("file " + std::to_string(i) + ".txt"));
  qputenv("VELNOR_CONFIG_DIR", QByteArray::fromStdString(config.string()));

  QApplication app(argc, argv);
  velnor::MainWindow window;
  window.notices().answerQuestions = [](const std::string&, const std::string&) { return velnor::MessageAnswer::Ok; };
  window.resize(1200, 800);
  window.show();
  app.processEvents();

  QElapsedTimer clock, tick;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longest = std::max(longest, tick.restart());
  });
  QTimer done;
  done.setInterval(5);
  QObject::connect(&done, &QTimer::timeout, [&] {
    if (window.model().rowCount() == n &&
        window.workspace().task.Active() == velnor::TaskKind::None)
      app.quit();
  });
  clock.start();
  tick.start();
  ticker.start();
  done.start();
  window.ReadFolder(QString::fromStdString(dir.string()));
  app.exec();
  std::printf("rows %d  whole load %.3f s  longest stall %lld ms\n", n, clock.elapsed() / 1000.0,
              static_cast<long long>(longest));
  fs::remove_all(dir);
  fs::remove_all(config);
  return 0;
}
