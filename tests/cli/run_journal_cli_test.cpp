// velnor-cli over the kept journal: conflict lines, undo in a later process, and runs killed
// midway that the next start finishes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "core/rename_plan.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::RunCli;
using test::TempDir;
using test::U8;

TEST(RunJournalCli, ConflictLinesFollowTheOtherNotices) {
  TempDir dir;
  std::vector<std::string> args = {"--set", U8(u8"编辑框正则_匹配=^\\w\\d"), "--set",
                                    U8(u8"编辑框正则_替换=same")};
  for (const char* n : {"a1.txt", "a2.txt", "b.txt"}) args.push_back(dir.File(n, n));
  dir.File("same.md", "outside");
  args.push_back(dir.File("c1.md", "c1.md"));
  args.insert(args.end(), {"--tab", "12", "--preview"});
  auto r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string lines = U8(u8"conflict\ta2.txt\t与【a1.txt】的新名称相同\n"
                               u8"conflict\tc1.md\t已存在同名的文件或文件夹\n");
  ASSERT_GE(r.err.size(), lines.size());
  EXPECT_EQ(r.err.substr(r.err.size() - lines.size()), lines) << r.err;
  EXPECT_NE(r.err.find(U8(u8"2 个新名称有冲突")), std::string::npos);
}

TEST(RunJournalCli, UndoAloneUndoesTheRunKeptInTheSettingsFolder) {
  TempDir dir, config;
  std::vector<std::string> args = {"--config", config.path(), "--set",
                                    U8(u8"编辑框正则_匹配=^(\\w)_(\\w)"), "--set",
                                    U8(u8"编辑框正则_替换=$2_$1")};
  for (const char* n : {"x_y.txt", "y_x.txt"}) args.push_back(dir.File(n, n));
  args.insert(args.end(), {"--tab", "12", "--execute"});
  auto run = RunCli(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(dir.path() + "/x_y.txt"), "y_x.txt");

  auto undo = RunCli({"--config", config.path(), "--undo"});
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_EQ(ReadFile(dir.path() + "/x_y.txt"), "x_y.txt");
  EXPECT_EQ(ReadFile(dir.path() + "/y_x.txt"), "y_x.txt");
  auto again = RunCli({"--config", config.path(), "--undo"});
  EXPECT_NE(again.err.find(U8(u8"balloon\t不能撤销\t")), std::string::npos) << again.err;
}

// A file holding its own name. Written plainly: the thousands of files here need no flush to
// disk, which made the setup alone take minutes.
std::string Plain(const TempDir& dir, const std::string& name) {
  std::string path = dir.path() + "/" + name;
  std::ofstream(ToDiskPath(path), std::ios::binary) << name;
  return path;
}

// Files named after what they hold; a run may leave each under its old or its new name.
struct KillCase {
  std::map<std::string, std::string> newName;  // old name -> new name
  std::vector<std::string> args;               // rule and input, without --config
};

// Lines of the journal written after `from`: space reserved ahead of the steps reads as zero
// bytes. A step takes two (its start and its end).
std::size_t LinesWrittenAfter(const std::string& path, std::size_t from) {
  std::string text;
  if (!ReadWholeFile(path, text) || text.size() < from) return 0;
  const std::size_t end = std::min(text.find('\0', from), text.size());
  return static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                             text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// Starts the run and kills it once the journal shows about `fraction` of its steps. True when
// the kill cut the run off (a fast run may end before it).
bool RunAndKill(const std::vector<std::string>& args, const std::string& journal,
                std::size_t steps, double fraction) {
  ::unlink(journal.c_str());
  int pid = test::StartCli(args);
  EXPECT_GT(pid, 0);
  if (pid <= 0) return false;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::size_t planned = 0;
  while (std::chrono::steady_clock::now() < until) {
    int status;
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;  // finished before the kill
    if (planned == 0) {
      std::string text;
      if (ReadWholeFile(journal, text) && text.find("\nB\t") != std::string::npos)
        planned = text.find("\nB\t") + 12;
    } else if (static_cast<double>(LinesWrittenAfter(journal, planned)) >=
               fraction * static_cast<double>(steps) * 2) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  std::string text;
  ReadWholeFile(journal, text);
  return text.substr(0, text.find('\0')).find("\nE\t") == std::string::npos;
}

void ExpectEveryFileOnce(const TempDir& dir, const KillCase& c, bool undone) {
  std::vector<DirEntry> entries;
  ASSERT_TRUE(ListDirectory(dir.path(), entries));
  std::map<std::string, int> seen;
  for (const DirEntry& e : entries) {
    ASSERT_NE(e.name.rfind(kSwapNamePrefix, 0), 0u) << "left under a temporary name: " << e.name;
    std::string held = ReadFile(dir.path() + "/" + e.name);
    auto it = c.newName.find(held);
    ASSERT_NE(it, c.newName.end()) << e.name;
    if (undone) EXPECT_EQ(e.name, held);
    else EXPECT_TRUE(e.name == held || e.name == it->second) << held << " under " << e.name;
    ++seen[held];
  }
  EXPECT_EQ(seen.size(), c.newName.size());
}

void KillRestartUndo(const KillCase& c, const TempDir& dir, std::mt19937& random, int kills) {
  TempDir config;
  const std::string journal = config.path() + "/run_journal.log";
  std::vector<std::string> args = {"--config", config.path()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::uniform_real_distribution<double> at(0.05, 0.95);
  for (int k = 0; k < kills; ++k) {
    double fraction = at(random);
    SCOPED_TRACE("killed at about " + std::to_string(fraction));
    const bool cutOff = RunAndKill(args, journal, c.newName.size(), fraction);
    auto start = RunCli({"--config", config.path()});
    EXPECT_EQ(start.status, 0) << start.err;
    EXPECT_EQ(start.err.find(U8(u8"balloon\t上次更名未完成\t")) != std::string::npos, cutOff)
        << start.err;
    ExpectEveryFileOnce(dir, c, false);
    auto undo = RunCli({"--config", config.path(), "--undo"});
    EXPECT_EQ(undo.status, 0) << undo.err;
    ExpectEveryFileOnce(dir, c, true);
  }
}

// Files of a folder under the name they hold.
std::size_t FilesBack(const TempDir& dir) {
  std::vector<DirEntry> entries;
  ListDirectory(dir.path(), entries);
  std::size_t back = 0;
  for (const DirEntry& e : entries) back += ReadFile(dir.path() + "/" + e.name) == e.name ? 1 : 0;
  return back;
}

// An undo killed midway is journalled like a run: the next start carries it on to its end.
TEST(RunJournalCli, AnUndoKilledMidwayIsFinishedAtTheNextStart) {
  TempDir dir, config;
  std::vector<std::string> args = {"--config", config.path(), "--set",
                                   U8(u8"单选框新前缀递增=真"), "--set", U8(u8"编辑框新前缀="),
                                   "--set", U8(u8"编辑框附加的文本="), "--set",
                                   U8(u8"编辑框数字位数=0"), "--set", U8(u8"编辑框数字起始值=2")};
  const int n = 3000;
  for (int i = 1; i <= n; ++i) args.push_back(Plain(dir, std::to_string(i) + ".t"));
  args.insert(args.end(), {"--tab", "1", "--execute"});
  ASSERT_EQ(RunCli(args).status, 0);
  ASSERT_EQ(FilesBack(dir), 0u);

  int pid = test::StartCli({"--config", config.path(), "--undo"});
  ASSERT_GT(pid, 0);
  bool killed = false;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       std::chrono::steady_clock::now() < until;) {
    int status;
    if (::waitpid(pid, &status, WNOHANG) == pid) break;  // finished before the kill
    if (FilesBack(dir) >= n / 4) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      killed = true;
      break;
    }
  }
  // A kill after the last rename leaves nothing to carry on.
  if (killed && FilesBack(dir) < static_cast<std::size_t>(n)) {
    auto start = RunCli({"--config", config.path()});
    EXPECT_NE(start.err.find(U8(u8"balloon\t上次撤销未完成\t")), std::string::npos) << start.err;
  }
  EXPECT_EQ(FilesBack(dir), static_cast<std::size_t>(n));
  auto again = RunCli({"--config", config.path(), "--undo"});
  EXPECT_NE(again.err.find(U8(u8"balloon\t不能撤销\t")), std::string::npos) << again.err;
}

TEST(RunJournalCli, KilledRunsAreFinishedAtTheNextStartAndUndoBringsAllBack) {
  std::random_device seed;
  unsigned s = seed();
  SCOPED_TRACE("seed " + std::to_string(s));
  std::mt19937 random(s);

  // 10,000 rows of swaps (p_q <-> q_p), rotations (a_b_c -> b_c_a -> c_a_b -> a_b_c) and the
  // chains a rotation with one name missing makes.
  TempDir mixed;
  KillCase swaps;
  swaps.args = {"--set", U8(u8"编辑框正则_匹配=^(\\d+)_(\\d+)(_\\d+)?\\."), "--set",
                U8(u8"编辑框正则_替换=$2$3_$1."), "--read", mixed.path(), "--tab", "12",
                "--execute"};
  auto add = [&](const std::string& name, const std::string& to) {
    Plain(mixed, name);
    swaps.newName[name] = to;
  };
  int n = 0;
  for (int i = 0; i < 2000; ++i, n += 2) {
    std::string p = std::to_string(n), q = std::to_string(n + 1);
    add(p + "_" + q + ".t", q + "_" + p + ".t");
    add(q + "_" + p + ".t", p + "_" + q + ".t");
  }
  for (int i = 0; i < 2250; ++i, n += 3) {
    std::string a = std::to_string(n), b = std::to_string(n + 1), c = std::to_string(n + 2);
    add(a + "_" + b + "_" + c + ".t", b + "_" + c + "_" + a + ".t");
    add(b + "_" + c + "_" + a + ".t", c + "_" + a + "_" + b + ".t");
    if (i % 3 != 0) add(c + "_" + a + "_" + b + ".t", a + "_" + b + "_" + c + ".t");
  }
  ASSERT_EQ(swaps.newName.size(), 10000u);
  KillRestartUndo(swaps, mixed, random, 2);

  // One long chain: 1..3000 renumbered to 2..3001 in list order.
  TempDir numbered;
  KillCase chain;
  chain.args = {"--set", U8(u8"单选框新前缀递增=真"), "--set", U8(u8"编辑框新前缀="), "--set",
                U8(u8"编辑框附加的文本="), "--set", U8(u8"编辑框数字位数=0"), "--set",
                U8(u8"编辑框数字起始值=2")};
  for (int i = 1; i <= 3000; ++i) {
    std::string name = std::to_string(i) + ".t";
    chain.args.push_back(Plain(numbered, name));
    chain.newName[name] = std::to_string(i + 1) + ".t";
  }
  chain.args.insert(chain.args.end(), {"--tab", "1", "--execute"});
  KillRestartUndo(chain, numbered, random, 1);
}

}  // namespace
}  // namespace velnor
