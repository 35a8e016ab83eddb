#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/fs.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::RunCli;
using test::U8;
using test::TempDir;

std::string Disk(const std::string& internal) { return GbToUtf8(internal); }

TEST(Cli, PlaceholderTabPreviewsEmptyForEveryRow) {
  TempDir dir;
  for (const char* n : {"a.txt", "中文.mp3", "😀.png"}) dir.File(n);
  auto r = RunCli({"--read", Disk(dir.path()), "--tab", "15", "--preview"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = r.Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (auto& row : rows) {
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(row[2], U8(u8"空"));
    EXPECT_EQ(row[9], Disk(dir.path()) + "/");
  }
  std::string tail = r.out.substr(r.out.find("--\n") + 3);
  EXPECT_EQ(tail.rfind(U8(u8"预览完毕\n3 个文件参与执行\n总耗时 "), 0), 0u)
      << tail;
  EXPECT_NE(r.err.find(U8(u8"balloon\t任务已经完成\t预览完毕\\r\\n3 个文件参与执行")),
            std::string::npos)
      << r.err;
}

// A folder template that names no absolute folder moves nothing, and the run says so.
TEST(Cli, PathTabWithAnInvalidFolderFailsTheRun) {
  TempDir dir;
  dir.File("a.txt", "a");
  auto r = RunCli({"--set", U8(u8"编辑框目录路径=~/sorted"), "--read", Disk(dir.path()), "--tab",
                   "13", "--execute"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find(U8(u8"【a.txt】的目标目录【~/sorted/】无效")), std::string::npos) << r.err;
  EXPECT_EQ(test::ReadFile(dir.path() + "/a.txt"), "a");
}

TEST(Cli, FilterTabIsNoRule) {
  TempDir dir;
  dir.File("a.txt");
  auto r = RunCli({"--read", Disk(dir.path()), "--tab", "0", "--preview"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find(U8(u8"balloon\t尚未指定更名类型\t")), std::string::npos);
  auto rows = r.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], "a.txt");
  EXPECT_EQ(rows[0][2], "");
}

TEST(Cli, ColumnsFollowMenuItems) {
  TempDir dir;
  dir.File("a.txt", "12345");
  auto r = RunCli({"--set", U8(u8"文件属性=真"), "--set",
                   U8(u8"&5、文件大小=假"), "--read", Disk(dir.path())});
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = r.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][3], "");  // size hidden
  EXPECT_EQ(rows[0][5], "");  // no attribute bit set
  EXPECT_EQ(rows[0][6], "");  // creation time hidden
}

TEST(Cli, PathsAreNormalised) {
  TempDir dir;
  dir.File("sub/a.txt");
  auto r = RunCli({Disk(dir.path()) + "/sub/../sub/./a.txt", Disk(dir.path()) + "/sub/.."});
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = r.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "a.txt");
  EXPECT_EQ(rows[0][9], Disk(dir.path()) + "/sub/");
  EXPECT_EQ(rows[1][1], Disk(FileNameOfPath(dir.path())));
  // A folder to read reached through a link is still a folder.
  ASSERT_TRUE(CreateSymbolicLink("sub", dir.path() + "/链接"));
  r = RunCli({"--read", Disk(dir.path()) + U8(u8"/链接")});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.Rows().size(), 1u);
  EXPECT_EQ(r.Rows()[0][1], "a.txt");
}

TEST(Cli, BadArgumentsTouchNothing) {
  TempDir dir;
  std::string file = dir.File("a.txt", "x");
  for (std::vector<std::string> args : {
           std::vector<std::string>{"--tab", "16"},
           {"--tab"},
           {"--bogus"},
           {"--set", "noequals"},
           {"--set", U8(u8"没有的控件=1")},
           {"--read", Disk(dir.path()) + "/missing"},
           {"--preview", "--execute"},
       }) {
    std::vector<std::string> full = args;
    full.insert(full.begin(), {"--read", Disk(dir.path()), "--tab", "15"});
    full.push_back("--execute");
    auto r = RunCli(full);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(IsValidUtf8(r.err)) << args[0];  // the terminal's encoding, Chinese included
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_NE(RunCli({"--tab", "16"}).err.find(U8(u8"--tab 需要 0 到 15 之间的数字")),
            std::string::npos);
  EXPECT_NE(RunCli({"--set", U8(u8"没有的控件=1")}).err.find(U8(u8"无法设置 (cannot set) 没有的控件=1")),
            std::string::npos);
  EXPECT_EQ(test::ReadFile(file), "x");
}

// Runs the command line from another working folder (it inherits the test's), and comes back.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& disk) : old_(getcwd(nullptr, 0)) {
    EXPECT_EQ(chdir(disk.c_str()), 0) << disk;
  }
  ~WorkingFolder() {
    EXPECT_EQ(chdir(old_), 0);
    std::free(old_);
  }

 private:
  char* old_;
};

TEST(Cli, AnEmptyPathNamesNoFile) {
  TempDir dir;
  std::string work = dir.Folder("work");
  dir.File("work/a.txt", "x");
  WorkingFolder in(Disk(work));
  // The empty path once stood for the working folder, which the run then renamed.
  for (std::vector<std::string> args : {
           std::vector<std::string>{""}, {"--read", ""}, {"--import", ""}, {"--export", ""},
           {"--config", ""}}) {
    std::vector<std::string> full = {"--set", U8(u8"编辑框替换源=w"), "--set",
                                     U8(u8"编辑框替换标=W"), "--tab", "2"};
    full.insert(full.end(), args.begin(), args.end());
    full.push_back("--execute");
    auto r = RunCli(full);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.err.find(U8(u8"为空 (empty path)")), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_TRUE(IsDirectory(work));
  EXPECT_EQ(test::ReadFile(work + "/a.txt"), "x");
}

TEST(Cli, ARelativePathNeedsAWorkingFolderThatCanBeRead) {
  TempDir dir;
  // Deeper than the 4,096 bytes a path may have: the working folder's path cannot be used,
  // so a relative path once became an empty name in "/".
  const std::string part(200, 'd');
  {
    WorkingFolder in(Disk(dir.path()));
    for (int i = 0; i < 25; ++i) {
      ASSERT_EQ(mkdir(part.c_str(), 0700), 0);
      ASSERT_EQ(chdir(part.c_str()), 0);
    }
    ASSERT_TRUE(WriteFileReplacing("a.txt", "x"));
    auto r = RunCli({"a.txt", "--tab", "15", "--preview"});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_TRUE(r.Rows().empty());
    // Taken down from the inside: the whole path is too long for the clean-up.
    ASSERT_EQ(unlink("a.txt"), 0);
    for (int i = 0; i < 25; ++i) {
      ASSERT_EQ(chdir(".."), 0);
      ASSERT_EQ(rmdir(part.c_str()), 0);
    }
  }

  // A working folder that is gone leaves nothing to join a relative path to.
  std::string gone = dir.Folder("gone");
  WorkingFolder in(Disk(gone));
  ASSERT_EQ(rmdir(Disk(gone).c_str()), 0);
  auto r = RunCli({"a.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(U8(u8"当前文件夹不可读")), std::string::npos) << r.err;
}

}  // namespace
}  // namespace velnor
