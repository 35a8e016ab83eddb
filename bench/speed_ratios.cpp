// The engine's own cost against the plainest program doing the same system work, as ratios:
// the tag preview and the placeholder preview against the walk of the folder (`find DIR -printf
// '%s %f\n'`, one stat a file, the folder on tmpfs; the plain `find DIR` is printed beside it),
// the first pinyin preview of a process against a preview of the placeholder tab, and
// (--execute) a run of 100,000 renames against a C loop of readdir + renameat2. Each figure is
// the median of paired runs (the sides one after the other, the order changed every run), so
// the load of a shared machine falls on all. Build with -DVELNOR_BUILD_BENCH=ON; run
// build/bench/speed_ratios [--execute] [--runs N] [--only tags|pinyin|placeholders|execute].
// Not part of the test run.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "metavars/meta_variables.h"
#include "core/quiet_notices.h"
#include "platform/fs.h"
#include "rules/engine.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "tags/id3_read.h"

extern char** environ;

namespace velnor {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A folder of files that lives as long as the object.
struct Folder {
  std::string path;  // internal text, with its trailing separator
  std::vector<std::string> names;
  Folder() {
    // The walk the figures are measured against is defined on tmpfs: a disk's journal and
    // caches are not to blur the ratios.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "velnor-speed-XXXXXX").string();
    path = FromDiskPath(mkdtemp(tmpl.data())) + "/";
  }
  ~Folder() { std::filesystem::remove_all(ToDiskPath(path)); }
  void Add(const std::string& name, const std::string& content) {
    int fd = ::open(ToDiskPath(path + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
      std::perror("create"), std::exit(1);
    ::close(fd);
    names.push_back(name);
  }
};

// `find <folder> [args]` with its output thrown away.
double FindMs(const Folder& f, std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string disk = ToDiskPath(f.path);
  std::vector<char*> argv{const_cast<char*>("find"), disk.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ) != 0) std::exit(1);
  int status = 0;
  waitpid(pid, &status, 0);
  double ms = MsSince(start);
  posix_spawn_file_actions_destroy(&actions);
  return ms;
}

// The walk the targets are set against: every file's size and name, one stat a file.
double FindWalkMs(const Folder& f) { return FindMs(f, {"-printf", "%s %f\n"}); }
// The plainest walk, names only; printed for comparison with earlier figures.
double PlainFindMs(const Folder& f) { return FindMs(f, {}); }

// A workspace whose rows are the folder's files, all ticked.
struct Bench {
  QuietNotices notices;
  Workspace ws{notices};
  explicit Bench(const Folder& f, bool typeCells = true) {
    ws.list.Reserve(f.names.size());
    for (const std::string& n : f.names) {
      FileRow row;
      row.cells[kColName] = n;
      row.cells[kColFolder] = f.path;
      if (typeCells) row.cells[kColType] = "文件";  // as the filling writes it: not a folder
      row.ticked = true;
      ws.list.AppendRow(row);
    }
  }
  double RunMs(int tab, RunMode mode) {
    ws.activeTab = tab;
    Clock::time_point start = Clock::now();
    RunRules(ws, mode);
    return MsSince(start);
  }
};

// Prints the median of paired runs of `subject` against the walk of the folder, and for
// information against the plain walk; the order of the three is rotated run by run.
void AgainstFind(const char* label, int runs, const Folder& f, const std::function<double()>& subject,
                 const char* target = "") {
  std::vector<double> s, w, p, rw, rp;
  const std::function<double()> sides[3] = {subject, [&] { return FindWalkMs(f); },
                                            [&] { return PlainFindMs(f); }};
  for (int i = 0; i < runs; ++i) {
    double ms[3];
    for (int k = 0; k < 3; ++k) ms[(i + k) % 3] = sides[(i + k) % 3]();
    s.push_back(ms[0]), w.push_back(ms[1]), p.push_back(ms[2]);
    rw.push_back(ms[0] / ms[1]), rp.push_back(ms[0] / ms[2]);
  }
  std::printf("%-40s %7.1f ms / walk %6.1f ms = %5.2fx  %-17s (plain find %6.1f ms = %5.2fx)\n",
              label, Median(s), Median(w), Median(rw), target, Median(p), Median(rp));
}

std::string Mp3Bytes() {
  Folder f;
  f.Add("t.mp3", std::string("\xff\xfb\x90\x64", 4) + std::string(4000, '\x55'));
  Id3v2Tag v2;
  v2.field[1] = "歌名";
  v2.field[2] = "演唱者";
  v2.field[4] = "专辑";
  Id3v1Tag v1;
  v1.field[1] = "Title";
  v1.field[2] = "Artist";
  WriteId3v2(f.path + "t.mp3", v2);
  WriteId3v1(f.path + "t.mp3", v1);
  std::string bytes;
  ReadWholeFile(f.path + "t.mp3", bytes);
  return bytes;
}

void TagPreview(int runs) {
  Folder f;
  std::string bytes = Mp3Bytes();
  for (int i = 0; i < 10000; ++i) f.Add("歌曲_" + std::to_string(i) + ".mp3", bytes);
  Bench b(f);
  b.ws.panel.Set("单选框标签读出", "真");
  b.ws.panel.Set("编辑框标签读出表达式", "#2 - #1");
  AgainstFind("tag preview, 10,000 MP3 files:", runs, f,
              [&] { return b.RunMs(kTabTags, RunMode::Preview); }, "(target <= 3x)");
  auto readAll = [&](auto read) {
    Clock::time_point start = Clock::now();
    for (const std::string& n : f.names) {
      Id3v1Tag v1;
      Id3v2Tag v2;
      read(f.path + n, v1, v2);
    }
    return MsSince(start);
  };
  AgainstFind("  the two tag reads alone:", runs, f, [&] {
    return readAll([](const std::string& p, Id3v1Tag& v1, Id3v2Tag& v2) {
      ReadId3v1(p, v1), ReadId3v2(p, v2);
    });
  });
  AgainstFind("  both tags in one read (ReadId3Tags):", runs, f, [&] {
    return readAll([](const std::string& p, Id3v1Tag& v1, Id3v2Tag& v2) { ReadId3Tags(p, v1, v2); });
  });
}

void PlaceholderPreview(int runs) {
  Folder f;
  for (int i = 0; i < 10000; ++i) f.Add("file_" + std::to_string(i) + ".txt", "x");
  Bench b(f);
  b.ws.panel.Set("编辑框替换源", "file");
  b.ws.panel.Set("编辑框替换标", "[修改年][修改月][修改日]_[创建时]");
  b.ws.panel.Set("选择框启用元变量", "真");
  AgainstFind("placeholders with times, 10,000 files:", runs, f,
              [&] { return b.RunMs(kTabReplace, RunMode::Preview); }, "(target <= 1.8x)");
  const std::string text = "file[修改年][修改月][修改日]_[创建时]";
  auto expandAll = [&](bool known) {
    FileTimes times = ReadFileTimes(f.path + f.names[0]);
    Clock::time_point start = Clock::now();
    for (const std::string& n : f.names) {
      if (known) ExpandMetaVariables(text, f.path + n, nullptr, times);
      else ExpandMetaVariables(text, f.path + n);
    }
    return MsSince(start);
  };
  AgainstFind("  expansion alone, times read:", runs, f, [&] { return expandAll(false); });
  AgainstFind("  expansion alone, times given:", runs, f, [&] { return expandAll(true); });
  b.ws.panel.Set("选择框启用元变量", "假");
  b.ws.panel.Set("编辑框替换标", "doc");
  AgainstFind("  the same replace without them:", runs, f,
              [&] { return b.RunMs(kTabReplace, RunMode::Preview); });
}

// In a fresh process: a placeholder-tab preview of 20 rows, then the first pinyin preview.
int PinyinChild() {
  Folder f;
  for (int i = 0; i < 20; ++i) f.Add("第" + std::to_string(i) + "集 中文歌曲名称.txt", "x");
  Bench b(f);
  double base = b.RunMs(kTabMetaVariables, RunMode::Preview);
  double first = b.RunMs(kTabPinyin, RunMode::Preview);
  std::printf("%f %f\n", base, first);
  return 0;
}

void PinyinFirst(const char* self, int runs) {
  std::vector<double> over, base, first;
  for (int i = 0; i < runs; ++i) {
    std::string cmd = std::string(self) + " --pinyin-child";
    FILE* p = popen(cmd.c_str(), "r");
    double b = 0, fi = 0;
    if (!p || std::fscanf(p, "%lf %lf", &b, &fi) != 2) std::exit(1);
    pclose(p);
    over.push_back(fi - b), base.push_back(b), first.push_back(fi);
  }
  std::printf("first pinyin preview, 20 rows:        %7.1f ms / tab 15 %5.1f ms = %+6.1f ms over  (target <= 20 ms)\n",
              Median(first), Median(base), Median(over));
}

// Renames every "a_*" to "b_*" (or back) in the folder, as a C program would.
double CLoopMs(const Folder& f, char from, char to) {
  Clock::time_point start = Clock::now();
  std::string disk = ToDiskPath(f.path);
  DIR* d = opendir(disk.c_str());
  int dfd = dirfd(d);
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] != from) continue;
    char target[256];
    std::snprintf(target, sizeof target, "%s", e->d_name);
    target[0] = to;
    if (renameat2(dfd, e->d_name, dfd, target, RENAME_NOREPLACE) != 0) std::perror("renameat2");
  }
  closedir(d);
  return MsSince(start);
}

// `typeCells`: the rows have the type cell the filling writes while the type column is shown;
// without it the run asks the disk whether each renamed row was a folder.
void Execute(int runs, bool typeCells) {
  Folder f;
  for (int i = 0; i < 100000; ++i) f.Add("a_" + std::to_string(i) + ".txt", {});
  QuietNotices notices;
  std::vector<double> ratios, s, c;
  for (int i = 0; i < runs; ++i) {
    // The C loop renames a_ to b_; the engine renames the rows (named b_) back to a_.
    double cMs = CLoopMs(f, 'a', 'b');
    Folder renamed;
    std::filesystem::remove(ToDiskPath(renamed.path));
    renamed.path = f.path;
    for (const std::string& n : f.names) renamed.names.push_back("b" + n.substr(1));
    Bench b(renamed, typeCells);
    renamed.path.clear();  // the folder belongs to f
    // Journalled in the settings folder, as the program runs.
    b.ws.configFolder = std::getenv("VELNOR_CONFIG_DIR");
    b.ws.panel.Set("编辑框替换源", "b_");
    b.ws.panel.Set("编辑框替换标", "a_");
    double vMs = b.RunMs(kTabReplace, RunMode::Execute);
    ratios.push_back(vMs / cMs), s.push_back(vMs), c.push_back(cMs);
  }
  std::printf("execute, 100,000 renames%s %7.1f ms / C loop %5.1f ms = %5.2fx  (target <= 1.3x)\n",
              typeCells ? ":            " : ", no type cell:", Median(s), Median(c), Median(ratios));
}

}  // namespace
}  // namespace velnor

int main(int argc, char** argv) {
  bool execute = false;
  int runs = 5;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--pinyin-child") return velnor::PinyinChild();
    if (a == "--execute") execute = true;
    if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    if (a == "--only" && i + 1 < argc) only = argv[++i];
  }
  std::string cfg = (std::filesystem::temp_directory_path() / "velnor-speed-cfg-XXXXXX").string();
  setenv("VELNOR_CONFIG_DIR", mkdtemp(cfg.data()), 1);
  if (only.empty() || only == "tags") velnor::TagPreview(runs);
  if (only.empty() || only == "pinyin") velnor::PinyinFirst(argv[0], runs);
  if (only.empty() || only == "placeholders") velnor::PlaceholderPreview(runs);
  if (execute || only == "execute") velnor::Execute(runs, true), velnor::Execute(runs, false);
  std::filesystem::remove_all(cfg);
  return 0;
}
