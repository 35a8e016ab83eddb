// Memory of a large list: makes FOLDERS × FILES empty files on /dev/shm (1,000 × 1,000 by
// default), reads the tree into the list the way the window does (recursing, default columns:
// name, preview, size, type) and reports the peak resident size the reading added and its time.
//   ./build/bench/row_memory [FOLDERS] [FILES]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/workspace.h"
#include "input/fill_list.h"
#include "platform/text.h"
#include "core/quiet_notices.h"

namespace {

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long CurrentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Names as a camera, a download folder and a document folder hand them out.
std::string NameOf(int folder, int file) {
  char number[16];
  std::snprintf(number, sizeof number, "%06d", folder * 1000 + file);
  switch (file % 4) {
    case 0:
      return std::string("照片_") + number + ".jpg";
    case 1:
      return std::string("IMG_") + number + ".JPG";
    case 2:
      return std::string("会议记录 ") + number + ".docx";
    default:
      return std::string("track-") + number + " (live).mp3";
  }
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const int folders = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int files = argc > 2 ? std::atoi(argv[2]) : 1000;
  const fs::path root = fs::path("/dev/shm") / ("velnor-row-memory-" + std::to_string(getpid()));
  const fs::path config = root / "config";
  fs::create_directories(config);
  setenv("VELNOR_CONFIG_DIR", config.c_str(), 1);

  std::printf("making %d folders x %d files under %s\n", folders, files, root.c_str());
  const fs::path tree = root / "tree";
  for (int d = 0; d < folders; ++d) {
    char name[32];
    std::snprintf(name, sizeof name, "相册 %04d", d);
    // Literals are internal text; the disk holds UTF-8.
    const fs::path folder = tree / velnor::GbToUtf8(name);
    fs::create_directories(folder);
    for (int f = 0; f < files; ++f) std::ofstream(folder / velnor::GbToUtf8(NameOf(d, f)));
  }

  velnor::QuietNotices notices;
  velnor::Workspace ws{notices};
  ws.panel.Set("选择框拖放_应用到目录树输入", "1");
  ws.panel.Set("选择框拖放_遍历子目录", "1");
  ws.panel.Set("选择框拖放_忽略目录", "1");

  // The peak so far (making the files) is not the reading's: start the peak afresh.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long baseline = CurrentKb();
  const long peakBefore = PeakKb();
  const auto start = std::chrono::steady_clock::now();
  velnor::ReadTreeFolder(ws, velnor::Utf8ToGb(tree.string()));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long peak = PeakKb();

  std::printf("rows              %d\n", ws.list.RowCount());
  std::printf("load time         %.2f s\n", seconds);
  std::printf("baseline RSS      %.1f MB\n", baseline / 1024.0);
  std::printf("peak RSS added    %.1f MB\n", (peak - std::max(baseline, peakBefore)) / 1024.0);
  std::printf("RSS after, added  %.1f MB\n", (CurrentKb() - baseline) / 1024.0);

  fs::remove_all(root);
  return 0;
}
