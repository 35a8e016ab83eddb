// What the safety of a run costs: the conflict check against the preview of 100,000 rows, and
// the journal against an execute of 100,000 renames. Build with -DVELNOR_BUILD_BENCH=ON; run
// build/bench/safe_runs_bench and compare each pair (targets: under 10% and under 20%).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/conflicts.h"
#include "core/notices.h"
#include "core/quiet_notices.h"
#include "platform/fs.h"
#include "rules/engine.h"

namespace velnor {
namespace {

constexpr int kRows = 100000;

// 100,000 files in one folder, and a workspace listing them, ticked, on the replace tab.
struct Setup {
  std::string folder, config;
  QuietNotices notices;
  Workspace ws{notices};
  Setup() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velnor-bench-XXXXXX").string();
    folder = FromDiskPath(mkdtemp(tmpl.data()));
    config = folder + "/config";
    CreateFolder(config);
    folder += "/files";
    CreateFolder(folder);
    std::vector<FileRow> rows;
    for (int i = 0; i < kRows; ++i) {
      FileRow row;
      row.cells[kColName] = "第" + std::to_string(i) + "集 Track_" + std::to_string(i) + ".mp3";
      row.cells[kColFolder] = folder + "/";
      row.cells[kColType] = "MP3 文件";
      row.ticked = true;
      std::ofstream(ToDiskPath(folder + "/" + row.cells[kColName])) << "x";
      rows.push_back(std::move(row));
    }
    ws.list.AppendRows(rows);
    ws.activeTab = kTabReplace;
  }
  ~Setup() { std::filesystem::remove_all(ToDiskPath(FolderOfPath(folder))); }
  void Replace(const char* from, const char* to) {
    ws.panel.Set("编辑框替换源", from);
    ws.panel.Set("编辑框替换标", to);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// A file created in the folder and removed again, as a user's work between previews would: the
// folder is listed anew by the next check. The pause lets its change time lie in the past, as
// it does by the time a user asks again.
void ChangeFolder(benchmark::State& state, Setup& s) {
  state.PauseTiming();
  std::ofstream(ToDiskPath(s.folder + "/touch")) << "x";
  DeletePath(s.folder + "/touch");
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  state.ResumeTiming();
}

// The whole preview: rule, cells and the conflict check; argument 1: the folder changed since
// the last preview (its listing is read while the rows are processed).
void BM_Preview100k(benchmark::State& state) {
  Setup& s = Shared();
  s.Replace("Track", "Song");
  RunRules(s.ws, RunMode::Preview);
  for (auto _ : state) {
    if (state.range(0) == 1) ChangeFolder(state, s);
    RunRules(s.ws, RunMode::Preview);
  }
}
BENCHMARK(BM_Preview100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The conflict check alone, on the plan that preview makes; argument 1: the folder changed
// since the last check.
void BM_ConflictCheck100k(benchmark::State& state) {
  Setup& s = Shared();
  RenamePlan plan;
  for (int i = 0; i < kRows; ++i) {
    std::string name = s.ws.list.Cell(i, kColName), to = name;
    to.replace(to.find("Track"), 5, "Song");
    plan.push_back({s.ws.list.IdOfRow(i), s.folder + "/", name, to});
  }
  // The folder's listing is kept between previews while the folder is unchanged: measured
  // apart, as the first preview pays for it.
  if (state.range(0) == 0) benchmark::DoNotOptimize(FindNameConflicts(plan));
  for (auto _ : state) {
    if (state.range(0) == 1) ChangeFolder(state, s);
    benchmark::DoNotOptimize(FindNameConflicts(plan));
  }
}
BENCHMARK(BM_ConflictCheck100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// An execute of 100,000 renames there and back, with or without the journal.
void Execute(benchmark::State& state, bool journalled) {
  Setup& s = Shared();
  s.ws.configFolder = journalled ? s.config : "";
  bool forth = true;
  for (auto _ : state) {
    forth ? s.Replace("Track", "Song") : s.Replace("Song", "Track");
    forth = !forth;
    RunRules(s.ws, RunMode::Execute);
    if (s.ws.task.failures() != 0) state.SkipWithError("renames failed");
  }
  if (!forth) {  // leave the files as the next benchmark expects them
    s.Replace("Song", "Track");
    RunRules(s.ws, RunMode::Execute);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Execute100kWithoutJournal(benchmark::State& state) { Execute(state, false); }
BENCHMARK(BM_Execute100kWithoutJournal)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_Execute100kJournalled(benchmark::State& state) { Execute(state, true); }
BENCHMARK(BM_Execute100kJournalled)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace velnor
