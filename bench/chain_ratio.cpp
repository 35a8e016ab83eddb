// A chain of three steps (replace, numbering, case conversion) previewed over 100,000 files,
// against each of its steps previewed alone: the median times and the chain's ratio to the
// slowest step alone (target <= 1.5x: the steps share one pass over the rows, its plan and its
// conflict check, so the chain costs that pass once plus each step's own work). The four runs
// take turns, their order changed every round, so the load of a shared machine falls on all.
// The files are real (on tmpfs), as a preview checks its targets.
// Build with -DVELNOR_BUILD_BENCH=ON; run build/bench/chain_ratio [--runs N] [--rows N].
// Not part of the test run.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/quiet_notices.h"
#include "mixed_names.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "rules/chain_rule.h"
#include "rules/engine.h"
#include "tabs/catalogue.h"

namespace velnor {
namespace {

using Clock = std::chrono::steady_clock;
using Values = std::vector<std::pair<std::string, std::string>>;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Most(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// A folder of empty files on tmpfs that lives as long as the object.
struct Folder {
  std::string path;  // internal text, with its trailing separator
  std::vector<std::string> names;
  explicit Folder(std::size_t count) {
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "velnor-chain-XXXXXX").string();
    path = FromDiskPath(mkdtemp(tmpl.data())) + "/";
    std::unordered_set<std::string> seen;
    for (std::string& name : MixedNames(count)) {
      if (!seen.insert(name).second) continue;
      int fd = ::open(ToDiskPath(path + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) std::perror("create"), std::exit(1);
      ::close(fd);
      names.push_back(std::move(name));
    }
  }
  ~Folder() { std::filesystem::remove_all(ToDiskPath(path)); }
};

struct Step {
  const char* label;
  ChainStep step;
};

}  // namespace
}  // namespace velnor

int main(int argc, char** argv) {
  using namespace velnor;
  int runs = 7;
  std::size_t rows = 100000;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    if (a == "--rows" && i + 1 < argc) rows = static_cast<std::size_t>(std::atol(argv[++i]));
  }
  Folder folder(rows);
  QuietNotices notices;
  Workspace ws(notices);
  ws.list.Reserve(folder.names.size());
  for (const std::string& n : folder.names) {
    FileRow row;
    row.cells[kColName] = n;
    row.cells[kColFolder] = folder.path;
    row.cells[kColType] = "文件";
    row.ticked = true;
    ws.list.AppendRow(row);
  }
  const Step steps[] = {
      {"alone: replace", {"替换", kTabReplace, Values{{"编辑框替换源", "照片"}, {"编辑框替换标", "相片"}}, {}}},
      {"alone: numbering after the name",
       {"编号", kTabIncrement,
        Values{{"单选框原前缀递增", "真"}, {"选择框递增左边", "假"}, {"编辑框附加的文本", "_"}}, {}}},
      {"alone: case conversion (upper)", {"大写", kTabConvert, Values{{"组合框字母大小写", "1"}}, {}}},
  };
  std::vector<ChainStep> chain;
  // The steps alone read their options from the panel; each tab reads only its own controls.
  for (const Step& s : steps) {
    chain.push_back(s.step);
    for (const auto& [name, value] : s.step.values) ws.panel.Set(name, value);
  }
  auto timed = [&](int subject) {
    // Every run starts from an empty preview column, as a preview after a reading does: no run
    // gains or loses by what the run before it wrote.
    ws.list.ClearColumn(kColPreview);
    Clock::time_point start = Clock::now();
    if (subject == 3) {
      std::string why;
      if (!RunChain(ws, RunMode::Preview, chain, &why))
        std::fprintf(stderr, "refused\n"), std::exit(1);
    } else {
      ws.activeTab = steps[subject].step.tab;
      RunRules(ws, RunMode::Preview);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::vector<double> ms[4], ratios;
  for (int round = 0; round < runs; ++round) {
    double t[4];
    for (int k = 0; k < 4; ++k) t[(round + k) % 4] = timed((round + k) % 4);
    for (int k = 0; k < 4; ++k) ms[k].push_back(t[k]);
    ratios.push_back(t[3] / std::max({t[0], t[1], t[2]}));
  }
  std::printf("%zu files, %d rounds: median (min-max)\n", folder.names.size(), runs);
  for (int k = 0; k < 4; ++k)
    std::printf("  %-34s %7.1f ms (%.1f-%.1f)\n", k < 3 ? steps[k].label : "the chain of the three",
                Median(ms[k]), Least(ms[k]), Most(ms[k]));
  std::printf("  chain / slowest step alone, per round: %.2fx (%.2f-%.2f)  (target <= 1.5x)\n",
              Median(ratios), Least(ratios), Most(ratios));
  timed(3);
  std::printf("  the chain's first row: %s -> %s\n", GbToUtf8(ws.list.Cell(0, kColName)).c_str(),
              GbToUtf8(ws.list.Cell(0, kColPreview)).c_str());
  return 0;
}
