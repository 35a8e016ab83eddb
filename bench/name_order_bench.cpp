// Sorting 100,000 mixed names (Chinese words, numbers in Chinese numerals, full-width and ASCII
// digits, ASCII words) the two ways the program sorts names for the user: a header click on the
// name column, and the reading of a folder (listing included).
//   build/bench/name_order_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/list_commands.h"
#include "core/quiet_notices.h"
#include "input/fill_list.h"
#include "mixed_names.h"
#include "platform/fs.h"

namespace velnor {
namespace {

FileRow NameRow(const std::string& name) {
  FileRow row;
  row.cells[kColName] = name;
  row.cells[kColFolder] = "/home/user/files/";
  return row;
}

// The header click's sort of the name column, rows in random order at each start.
void BM_HeaderSortByName(benchmark::State& state) {
  const std::vector<std::string> names = MixedNames(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    FileList list;
    std::vector<FileRow> rows;
    rows.reserve(names.size());
    for (const std::string& name : names) rows.push_back(NameRow(name));
    list.AppendRows(rows);
    state.ResumeTiming();
    SortByColumn(list, kColName, true);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeaderSortByName)->Arg(100000)->Unit(benchmark::kMillisecond);

// A folder of the same names on disk (in /dev/shm where there is one), made once.
struct Folder {
  std::string path;
  explicit Folder(const std::vector<std::string>& names) {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "velnor-order-bench-XXXXXX").string();
    path = FromDiskPath(mkdtemp(tmpl.data()));
    for (const std::string& name : names) {
      // Some names repeat in the mix; the folder holds each once.
      const int fd = ::open(ToDiskPath(path + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) ::close(fd);
    }
  }
  ~Folder() { std::filesystem::remove_all(ToDiskPath(path)); }
};

// Listing and sorting a folder of 100,000 files as reading it into the list does.
void BM_CollectFolder(benchmark::State& state) {
  static const Folder folder(MixedNames(static_cast<std::size_t>(state.range(0))));
  QuietNotices notices;
  Workspace ws(notices);
  for (auto _ : state) {
    std::vector<std::string> paths;
    CollectPaths(ws, folder.path, paths, {});
    benchmark::DoNotOptimize(paths.data());
  }
}
BENCHMARK(BM_CollectFolder)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velnor
