// Sorts 100,000 rows (default) of the main window by name and by size and selects them all,
// offscreen, and reports for each step the time until the window is idle again; the window
// thread is busy throughout each step, so that time is also its longest stall.
//   QT_QPA_PLATFORM=offscreen ./build/bench/window_sort [N]
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "shell/file_list_model.h"
#include "shell/main_window.h"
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
  for (int i = 0; i < n; ++i) {
    velnor::FileRow row;
    row.cells[velnor::kColName] = "照片 " + std::to_string(random() % 1000000) + ".jpg";
    row.cells[velnor::kColSize] = std::to_string(random() % 100000) + " KB";
    row.cells[velnor::kColFolder] = "/home/user/pictures/";
    rows.push_back(std::move(row));
  }
  window.workspace().list.AppendRows(rows);
  while (window.model().rowCount() < n) app.processEvents();

  auto measure = [&](const char* what, const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    step();
    app.processEvents();
    std::printf("%-16s %6lld ms\n", what, static_cast<long long>(clock.elapsed()));
  };
  auto* view = window.findChild<QTableView*>(QStringLiteral("列表框"));
  measure("sort by name", [&] { window.SortByColumn(velnor::kColName); });
  measure("sort by name again", [&] { window.SortByColumn(velnor::kColName); });
  measure("sort by size", [&] { window.SortByColumn(velnor::kColSize); });
  measure("select all", [&] { view->selectAll(); });
  measure("sort selected", [&] { window.SortByColumn(velnor::kColName); });
  std::printf("rows %d\n", n);
  fs::remove_all(config);
  return 0;
}
