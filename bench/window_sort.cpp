// Sorts 100,000 rows (default) of the main window by name and by size and selects them all,
// offscreen, and reports for each step the time until the rows are in their new order and the
// longest gap between two ticks of a 1 ms timer on the window thread (the longest time the
// window could not answer). The view is asked to repaint at every tick, as a user scrolling
// through the sort would, so a paint that waits for the sorting worker counts. The names are a
// mix of Chinese and ASCII with numbers in every form.
//   QT_QPA_PLATFORM=offscreen ./build/bench/window_sort [N]
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "mixed_names.h"
#include "shell/file_list_model.h"
#include "shell/main_window.h"
#include "shell/task_runner.h"
#include "shell/window_notices.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  namespace fs = std::filesystem;
  const fs::path config = fs::temp_directory_path() / "velnor-window-sort-config";
  fs::create_directories(config);
  qputenv("VELNOR_CONFIG_DIR", QByteArray::fromStdString(config.string()));

  QApplication app(argc, argv);
  velnor::MainWindow window;
  window.resize(1200, 800);
  window.show();
  app.processEvents();

  std::mt19937 random(7);
  std::vector<velnor::FileRow> rows;
  for (const std::string& name : velnor::MixedNames(static_cast<std::size_t>(n))) {
    velnor::FileRow row;
    row.cells[velnor::kColName] = name;
    row.cells[velnor::kColSize] = std::to_string(random() % 100000) + " KB";
    row.cells[velnor::kColFolder] = "/home/user/pictures/";
    rows.push_back(std::move(row));
  }
  window.workspace().list.AppendRows(rows);
  while (window.model().rowCount() < n) app.processEvents();

  auto* view = window.findChild<QTableView*>(QStringLiteral("列表框"));
  QElapsedTimer tick;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longest = std::max(longest, tick.restart());
    view->viewport()->update();
  });
  auto measure = [&](const char* what, const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    longest = 0;
    tick.start();
    ticker.start();
    step();
    while (!window.runner().WaitForIdle(0)) app.processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 ordered = clock.elapsed();
    // The window's follow-up (the view taking the new order, the column fit) belongs to it.
    while (clock.elapsed() < ordered + 200) app.processEvents(QEventLoop::WaitForMoreEvents);
    ticker.stop();
    std::printf("%-20s %6lld ms   longest stall %5lld ms\n", what, static_cast<long long>(ordered),
                static_cast<long long>(longest));
  };
  measure("sort by name", [&] { window.SortByColumn(velnor::kColName); });
  measure("sort by name again", [&] { window.SortByColumn(velnor::kColName); });
  measure("sort by size", [&] { window.SortByColumn(velnor::kColSize); });
  measure("select all", [&] { view->selectAll(); });
  measure("sort selected", [&] { window.SortByColumn(velnor::kColName); });
  std::printf("rows %d\n", n);
  fs::remove_all(config);
  return 0;
}
