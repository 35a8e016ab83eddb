// Per-row cost of placeholder expansion and of the replace rule, alone and through the engine.
// Build with -DVELNOR_BUILD_BENCH=ON; run build/bench/rename_bench.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "metavars/meta_variables.h"
#include "core/quiet_notices.h"
#include "platform/fs.h"
#include "rules/engine.h"
#include "rules/replace_rule.h"

namespace velnor {
namespace {

// A folder of files that lives as long as the program.
struct Files {
  std::string folder;
  std::vector<std::string> names;
  // Makes a fresh folder under the temp directory and count files in it. Each file holds one byte,
  // and file i is named after i, so no name repeats. The folder path has no trailing separator, so
  // callers add "/".
  explicit Files(int count) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velnor-bench-XXXXXX").string();
    folder = FromDiskPath(mkdtemp(tmpl.data()));
    for (int i = 0; i < count; ++i) {
      std::string name = "第" + std::to_string(i) + "集 Track_" + std::to_string(i) + ".mp3";
      std::ofstream(ToDiskPath(folder + "/" + name)) << "x";
      names.push_back(name);
    }
  }
  ~Files() { std::filesystem::remove_all(ToDiskPath(folder)); }
};

// Built on first use and shared by every benchmark here: the 1000 files exist once and are removed
// when the program ends.
Files& SomeFiles() {
  static Files files(1000);
  return files;
}

void BM_ExpandTenPathAndTimeTokens(benchmark::State& state) {
  Files& files = SomeFiles();
  const std::string text =
      "[父目录]/[主名]_[扩展名]_[文件名]_[系统年][系统月][系统日]_[修改年]-[修改月]-[修改日]";
  std::size_t i = 0;
  for (auto _ : state) {
    // Walks the 1000 names in turn (i modulo the count), so each expansion reads an existing file.
    std::string path = files.folder + "/" + files.names[i++ % files.names.size()];
    benchmark::DoNotOptimize(ExpandMetaVariables(text, path));
  }
}
BENCHMARK(BM_ExpandTenPathAndTimeTokens);

void BM_ExpandNoToken(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ExpandMetaVariables("第12集 Track_12.mp3", "/x/第12集 Track_12.mp3"));
}
BENCHMARK(BM_ExpandNoToken);

void BM_ReplaceRule(benchmark::State& state) {
  const std::vector<std::string> names = {"IMG_20240101_120000.jpg", "第01集 高清版.mp4",
                                          "Document (final) v2.docx", "歌手 - 歌名 [live].flac"};
  ReplaceOptions o{0, "_", " ", false, 0};
  std::size_t i = 0;
  // The four names are used in turn, so the cost is an average over ASCII, Chinese and bracketed
  // names.
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceRule(names[i++ % names.size()], o));
}
BENCHMARK(BM_ReplaceRule);

// A whole preview run over the list, reported per row.
void RunPreview(benchmark::State& state, const char* replacement) {
  Files& files = SomeFiles();
  QuietNotices notices;
  Workspace ws(notices);
  for (const std::string& n : files.names) {
    FileRow row;
    row.cells[kColName] = n;
    // The folder cell ends in a separator, unlike Files::folder.
    row.cells[kColFolder] = files.folder + "/";
    row.ticked = true;
    ws.list.AppendRow(row);
  }
  ws.activeTab = kTabReplace;
  ws.panel.Set("编辑框替换源", "Track");
  ws.panel.Set("编辑框替换标", replacement);
  // Each iteration previews all 1000 rows. Items processed counts rows, so the report is per row.
  for (auto _ : state) RunRules(ws, RunMode::Preview);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.names.size()));
}

void BM_PreviewReplace(benchmark::State& state) { RunPreview(state, "Song"); }
BENCHMARK(BM_PreviewReplace)->Unit(benchmark::kMillisecond);

void BM_PreviewReplaceWithPlaceholders(benchmark::State& state) {
  // The replacement itself holds placeholders, so each row's replacement is expanded against its
  // own file.
  RunPreview(state, "[主名]-[修改年]");
}
BENCHMARK(BM_PreviewReplaceWithPlaceholders)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velnor
