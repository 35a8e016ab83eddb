// The journal under faults: a disk that fills, a line a kill tore, a second instance, a journal
// that is not what a run wrote, an undo cut off, a copy cut off. Nothing may be lost, nothing
// acted on that the run did not leave, and every failure told.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/change_journal.h"
#include "core/rename_run.h"
#include "core/run_journal.h"
#include "platform/fs.h"
#include "rules/undo.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::RecordingNotices;
using test::TempDir;
using test::U8;

// Every file of a folder (not below it) with what it holds.
std::map<std::string, std::string> Contents(const TempDir& dir) {
  std::vector<DirEntry> entries;
  ListDirectory(dir.path(), entries);
  std::map<std::string, std::string> out;
  for (const DirEntry& e : entries)
    out[e.name] = e.isDirectory ? "<folder>" : ReadFile(dir.path() + "/" + e.name);
  return out;
}

std::string JournalText(const std::string& config) {
  std::string text;
  ReadWholeFile(RunJournal::PathIn(config), text);
  return text;
}

struct Shell {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string err;
};

// velnor-cli started through the shell, so a test can give it a smaller world (a file size
// limit standing for a full disk).
Shell RunCliUnder(const std::string& prefix, const std::vector<std::string>& args,
                  const TempDir& scratch) {
  std::string command = prefix + " exec '" + test::CliPath() + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  const std::string err = scratch.path() + "/stderr.txt";
  command += " 2>'" + err + "' >/dev/null";
  int raw = std::system(("bash -c \"" + command + "\"").c_str());
  Shell r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  r.err = ReadFile(err);
  ::unlink(err.c_str());
  return r;
}

std::vector<std::string> NumberingArgs(const TempDir& dir, const std::string& config, int files) {
  std::vector<std::string> args = {"--config", config, "--set", U8(u8"单选框新前缀递增=真"),
                                   "--set", U8(u8"编辑框新前缀=n"), "--set",
                                   U8(u8"编辑框数字位数=5"), "--read", dir.path(), "--tab", "1",
                                   "--execute"};
  for (int i = 0; i < files; ++i) {
    std::string name = "f" + std::to_string(i) + ".t";
    std::ofstream(ToDiskPath(dir.path() + "/" + name), std::ios::binary) << name;
  }
  return args;
}

// A full disk stands as a file size limit (writes past it fail, as with no space left; the
// signal that goes with it is ignored, as a program on a full disk gets none). Neither a plan
// that does not fit nor steps that do not may end in a signal, a silent success or a lost file.
TEST(JournalFaults, AFullDiskStopsTheRunAtTheLastJournalledStepAndNothingIsLost) {
  struct Case {
    const char* what;
    int limitKb;  // bash's ulimit -f counts kilobytes; the plan of 3000 files takes about 136
    bool someRenamed;
  } cases[] = {{"the plan does not fit", 4, false}, {"the steps do not fit", 170, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir, config, scratch;
    std::vector<std::string> args = NumberingArgs(dir, config.path(), 3000);
    const std::map<std::string, std::string> before = Contents(dir);
    Shell run = RunCliUnder("trap '' XFSZ; ulimit -f " + std::to_string(c.limitKb) + ";", args,
                            scratch);
    EXPECT_EQ(run.status, 1) << run.err;  // a failure told, not a signal
    EXPECT_NE(run.err.find(U8(u8"更名记录无法写入设置文件夹")), std::string::npos) << run.err;
    std::map<std::string, std::string> after = Contents(dir);
    std::size_t renamed = 0;
    for (const auto& [name, held] : after) renamed += name != held ? 1 : 0;
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(renamed > 0, c.someRenamed);
    EXPECT_LT(renamed, before.size());

    // With room again, whatever was renamed comes back.
    auto undo = test::RunCli({"--config", config.path(), "--undo"});
    EXPECT_EQ(Contents(dir), before) << undo.err;
  }
}

// A kill inside the copy of "D" + the next step's line can leave the first bytes unwritten: the
// step before has then no end line the journal can prove, and the disk is asked about it.
TEST(JournalFaults, AStepWhoseEndLineIsTornIsSettledByTheDisk) {
  TempDir dir, config;
  std::vector<PathRename> plan;
  for (const char* n : {"a", "b", "c"}) {
    dir.File(n, n);
    plan.push_back({dir.path() + "/" + n, dir.path() + "/" + n + "2", {}});
  }
  {
    RunJournal j;
    ASSERT_TRUE(j.Begin(config.path(), JournalKind::Run, plan));
    for (std::size_t i = 0; i < 2; ++i) {
      ASSERT_TRUE(j.StepStart(i, plan[i].from, plan[i].to, false));
      ASSERT_TRUE(RenamePath(plan[i].from, plan[i].to));
      j.StepEnd(true);
    }
    ASSERT_TRUE(j.StepStart(2, plan[2].from, plan[2].to, false));
    // killed before the rename of c
  }
  std::string text = JournalText(config.path());
  // The end line of the step of b, written with the start of c, lost its first byte.
  std::size_t lastStep = text.rfind("\nS\t2");
  std::size_t tornEnd = text.rfind("\nD\t", lastStep);
  ASSERT_NE(tornEnd, std::string::npos);
  text[tornEnd + 1] = '\0';
  std::ofstream(ToDiskPath(RunJournal::PathIn(config.path())), std::ios::binary) << text;

  JournalState read = ReadJournal(config.path());
  ASSERT_EQ(read.open.size(), 2u);  // b and c: neither proven
  std::string report;
  EXPECT_EQ(RecoverJournal(config.path(), &report), 2) << report;
  RecordingNotices notices;
  Workspace ws(notices);
  ws.configFolder = config.path();
  EXPECT_EQ(Undo(ws), 0);
  EXPECT_EQ(Contents(dir), (std::map<std::string, std::string>{{"a", "a"}, {"b", "b"}, {"c", "c"}}));
}

// The test holds the lock as a first instance in the middle of its run would.
TEST(JournalFaults, ASecondInstanceLeavesALockedJournalAlone) {
  TempDir dir, config;
  const std::string a = dir.File("a", "a"), b = dir.path() + "/b";
  JournalLock first;
  ASSERT_TRUE(first.Acquire(config.path()));
  RunJournal live;
  ASSERT_TRUE(live.Begin(config.path(), JournalKind::Run, {{a, b, {}}}));
  ASSERT_TRUE(live.StepStart(0, a, b, false));
  const std::string journal = JournalText(config.path());

  auto start = test::RunCli({"--config", config.path()});
  EXPECT_EQ(start.status, 0) << start.err;
  EXPECT_NE(start.err.find(U8(u8"另一个批量更名Velnor正在使用同一个设置文件夹")), std::string::npos)
      << start.err;
  auto execute = test::RunCli({"--config", config.path(), a, "--set", U8(u8"编辑框替换源=a"),
                               "--set", U8(u8"编辑框替换标=z"), "--tab", "2", "--execute"});
  EXPECT_EQ(execute.status, 1) << execute.err;
  auto undo = test::RunCli({"--config", config.path(), "--undo"});
  EXPECT_EQ(undo.status, 1) << undo.err;
  EXPECT_EQ(JournalText(config.path()), journal);
  EXPECT_EQ(Contents(dir), (std::map<std::string, std::string>{{"a", "a"}}));

  // Once the first instance is gone, the next start finishes what it left.
  live.StepEnd(false);
  first.Release();
  auto later = test::RunCli({"--config", config.path()});
  EXPECT_NE(later.err.find(U8(u8"上次更名未完成")), std::string::npos) << later.err;
}

// Folder 02 -> 01 needs 01 out of the way first (01 -> 03), and the file 01/f -> 02 goes with
// its folder: undo in a new session must take the steps back in exactly the reverse order.
TEST(JournalFaults, UndoInALaterSessionTakesFolderAndFileStepsBackInReverse) {
  TempDir dir, config;
  dir.File("01/f", "file");
  dir.File("02/g", "second");
  {
    RecordingNotices notices;
    Workspace ws(notices);
    ws.configFolder = config.path();
    ColumnsShown columns;
    for (const char* p : {"/01", "/02", "/01/f"}) ws.list.AddFileRow(dir.path() + p, columns);
    RenamePlan plan;
    for (int row = 0; row < 3; ++row) {
      FileRow r = ws.list.Row(row);
      const char* to = row == 0 ? "03" : row == 1 ? "01" : "02";
      plan.push_back({r.id, r.cells[kColFolder], r.cells[kColName], to, r.identity});
    }
    std::vector<RenameResult> results = RenameRowsInOrder(ws, plan, JournalKind::Run);
    ASSERT_EQ(results, std::vector<RenameResult>(3, RenameResult::Done));
    ASSERT_EQ(ReadFile(dir.path() + "/03/02"), "file");
  }
  RecordingNotices notices;
  Workspace later(notices);
  later.configFolder = config.path();
  EXPECT_EQ(Undo(later), 0) << later.task.failureText();
  EXPECT_EQ(ReadFile(dir.path() + "/01/f"), "file");
  EXPECT_EQ(ReadFile(dir.path() + "/02/g"), "second");
  EXPECT_FALSE(PathExists(dir.path() + "/03"));
}

// Journals no run of this program wrote, or a world changed under a real one: undo touches none
// of the files and says so.
TEST(JournalFaults, UndoActsOnlyOnWhatTheRunLeft) {
  struct Case {
    const char* what;
    // Sets up a journal and the files; returns the folder whose files must stay as they are.
    std::function<void(const TempDir& dir, const std::string& config)> make;
  };
  const Case cases[] = {
      {"a planted rename of another file",
       [](const TempDir& dir, const std::string& config) {
         const std::string victim = dir.File("victim.txt", "v");
         RunJournal j;
         ASSERT_TRUE(j.Begin(config, JournalKind::Run,
                             {{dir.path() + "/x.txt", victim, FileIdentity{1, 12345}}}));
         ASSERT_TRUE(j.StepStart(0, dir.path() + "/x.txt", victim, false));
         j.StepEnd(true);
         ASSERT_TRUE(j.End());
       }},
      {"a folder replaced by a link after the run",
       [](const TempDir& dir, const std::string& config) {
         const std::string run = dir.path() + "/run";
         dir.File("run/a.txt", "a");
         RunJournal j;
         ASSERT_TRUE(j.Begin(config, JournalKind::Run, {{run + "/a.txt", run + "/b.txt", {}}}));
         ASSERT_TRUE(j.StepStart(0, run + "/a.txt", run + "/b.txt", false));
         ASSERT_TRUE(RenamePath(run + "/a.txt", run + "/b.txt"));
         j.StepEnd(true);
         ASSERT_TRUE(j.End());
         ASSERT_TRUE(RenamePath(run, dir.path() + "/moved"));
         dir.File("other/b.txt", "not the run's");
         ASSERT_TRUE(CreateSymbolicLink(dir.path() + "/other", run));
       }},
      {"a planted tag rewrite",
       [](const TempDir& dir, const std::string& config) {
         const std::string victim = dir.File("song.mp3", "music");
         RunJournal j;
         ASSERT_TRUE(j.Begin(config, JournalKind::Run, std::vector<PathRename>{}));
         std::string kept = j.KeepBytes("ID3 evil bytes");
         ASSERT_FALSE(kept.empty());
         ASSERT_TRUE(j.ChangeStart(change_kind::kId3v2, {victim, kept}));
         FileStamp other = StampOf(config);  // a stamp, but not the victim's
         j.StepEnd(true, StampField(other));
         ASSERT_TRUE(j.End());
       }},
      {"a planted move out of a folder the run never had",
       [](const TempDir& dir, const std::string& config) {
         const std::string file = dir.File("keep/doc.txt", "doc");
         dir.Folder("elsewhere");
         RunJournal j;
         ASSERT_TRUE(j.Begin(config, JournalKind::Run, std::vector<PathRename>{}));
         ASSERT_TRUE(j.ChangeStart(change_kind::kMove, {dir.path() + "/elsewhere/doc.txt", file}));
         j.StepEnd(true);  // no stamp: nothing proves the file the run's
         ASSERT_TRUE(j.End());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir, config;
    c.make(dir, config.path());
    auto snapshot = [&] {
      std::map<std::string, std::string> all;
      for (const auto& e : std::filesystem::recursive_directory_iterator(ToDiskPath(dir.path())))
        all[e.path().string()] = e.is_regular_file() ? ReadFile(FromDiskPath(e.path().string())) : "";
      return all;
    };
    const auto before = snapshot();
    RecordingNotices notices;
    Workspace ws(notices);
    ws.configFolder = config.path();
    EXPECT_GT(Undo(ws), 0);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST(JournalFaults, AJournalThatIsALinkIsNotRead) {
  TempDir dir, config, elsewhere;
  const std::string a = dir.File("a", "a");
  {
    RunJournal j;
    ASSERT_TRUE(j.Begin(elsewhere.path(), JournalKind::Run, {{dir.path() + "/z", a, {}}}));
    ASSERT_TRUE(j.StepStart(0, dir.path() + "/z", a, false));
    j.StepEnd(true);
    ASSERT_TRUE(j.End());
  }
  ASSERT_TRUE(CreateSymbolicLink(RunJournal::PathIn(elsewhere.path()), RunJournal::PathIn(config.path())));
  EXPECT_FALSE(ReadJournal(config.path()).found);
  EXPECT_FALSE(JournalUnfinished(config.path()));
}

// An undo killed after its first step: the next start carries it on to its end.
TEST(JournalFaults, AnUndoCutOffIsCarriedOnAtTheNextStart) {
  TempDir dir, config;
  // The run renamed a -> b -> c -> d as a chain; its undo goes d -> c, c -> b, b -> a.
  const std::string a = dir.path() + "/a", b = dir.path() + "/b", c = dir.path() + "/c",
                    d = dir.path() + "/d";
  dir.File("b", "a");
  dir.File("c", "b");
  dir.File("d", "c");
  const std::vector<PathRename> undo = {{b, a, IdentityOf(b)}, {c, b, IdentityOf(c)},
                                        {d, c, IdentityOf(d)}};
  {
    RunJournal j;
    ASSERT_TRUE(j.Begin(config.path(), JournalKind::Replay, undo));
    ASSERT_TRUE(j.StepStart(0, b, a, false));
    ASSERT_TRUE(RenamePath(b, a));
    j.StepEnd(true);
    ASSERT_TRUE(j.StepStart(1, c, b, false));
    ASSERT_TRUE(RenamePath(c, b));
    // killed before the step's end was written
  }
  std::string report, title;
  EXPECT_GE(RecoverJournal(config.path(), &report, &title), 0);
  EXPECT_EQ(title, "上次撤销未完成");
  EXPECT_NE(report.find("已继续完成撤销"), std::string::npos) << report;
  EXPECT_EQ(Contents(dir), (std::map<std::string, std::string>{{"a", "a"}, {"b", "b"}, {"c", "c"}}));
  EXPECT_FALSE(JournalUnfinished(config.path()));
  EXPECT_TRUE(JournalUndoPlan(config.path()).empty());  // an undo is not undone in turn
}

// A move across disks cut off in the middle of its copy: the half copy (of this process, by its
// temporary name) goes; another process's stays; the source is untouched.
TEST(JournalFaults, RecoveryRemovesWhatAnUnfinishedCopyLeft) {
  TempDir dir, config;
  const std::string source = dir.File("from/big.bin", "data");
  dir.Folder("to");
  const std::string pid = std::to_string(::getpid());
  const std::string half = dir.path() + "/to/" + std::string(kCopyPrefix) + pid + "-abcdef";
  dir.File("to/" + std::string(kCopyPrefix) + pid + "-abcdef/part", "da");
  dir.File("to/" + std::string(kCopyPrefix) + "1-abcdef", "another's");
  {
    RunJournal j;
    ASSERT_TRUE(j.Begin(config.path(), JournalKind::Run, std::vector<PathRename>{}));
    ASSERT_TRUE(j.ChangeStart(change_kind::kMove, {source, dir.path() + "/to/big.bin"}));
    // killed inside the copy
  }
  EXPECT_GE(RecoverJournal(config.path()), 0);
  EXPECT_FALSE(PathExists(half));
  EXPECT_TRUE(PathExists(dir.path() + "/to/" + std::string(kCopyPrefix) + "1-abcdef"));
  EXPECT_EQ(ReadFile(source), "data");
}

}  // namespace
}  // namespace velnor
