/*
 * Runs the CLI binary through RunCli on files in a temporary folder and checks the rename tabs
 * from start to finish. It covers tab 2's find-and-replace in preview and execute, a rename
 * refused because the new name already exists, tab 6's insertion and tab 12's regular expression
 * on names with CJK and emoji, and a pattern that does not compile. Each test builds --set
 * name=value pairs, the input folder, --tab and a mode. It then checks the exit status, the rows
 * on stdout and the files on disk. In a row, cell 1 holds the current name and cell 2 the new
 * name.
 */
#include <gtest/gtest.h>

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

// Internal paths such as dir.path() are GB-coded, and arguments to the CLI are UTF-8. So every
// path passed on a command line goes through this, while PathExists and ReadFile take the internal
// form.
std::string Disk(const std::string& internal) { return GbToUtf8(internal); }

// The replace rule is source "a" to target "b" on tab 2, applied to the whole folder. The mode
// flag goes last.
std::vector<std::string> ReplaceArgs(const TempDir& dir, const char* mode) {
  return {"--set",  U8(u8"编辑框替换源=a"), "--set", U8(u8"编辑框替换标=b"),
          "--read", Disk(dir.path()),       "--tab", "2",
          mode};
}

TEST(ReplaceCli, PreviewThenExecuteOnRealFiles) {
  TempDir dir;
  dir.File("Aaa.txt", "content");

  auto preview = RunCli(ReplaceArgs(dir, "--preview"));
  ASSERT_EQ(preview.status, 0) << preview.err;
  auto rows = preview.Rows();
  ASSERT_EQ(rows.size(), 1u);
  // Matching ignores case: the capital A is replaced too, so "Aaa.txt" becomes "bbb.txt". The
  // extension's letters contain no "a".
  EXPECT_EQ(rows[0][1], "Aaa.txt");
  EXPECT_EQ(rows[0][2], "bbb.txt");
  // A preview only plans, so the file on disk keeps its old name.
  EXPECT_TRUE(PathExists(dir.path() + "/Aaa.txt"));

  auto execute = RunCli(ReplaceArgs(dir, "--execute"));
  ASSERT_EQ(execute.status, 0) << execute.err;
  rows = execute.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], "bbb.txt");
  EXPECT_FALSE(PathExists(dir.path() + "/Aaa.txt"));
  EXPECT_EQ(ReadFile(dir.path() + "/bbb.txt"), "content");
}

// Exit status 1 means some items failed, as opposed to 2 for arguments that are refused.
TEST(ReplaceCli, RenameOntoAnExistingNameFailsAndKeepsBothFiles) {
  TempDir dir;
  dir.File("Aaa.txt", "first");
  dir.File("bbb.txt", "second");
  auto r = RunCli(ReplaceArgs(dir, "--execute"));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(U8(u8"popup\t操作失败！\t有 1 个项目无法更名！")), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(U8(u8"【Aaa.txt】更改到【bbb.txt】")), std::string::npos) << r.err;
  // The existing target is not overwritten, and the source is not removed.
  EXPECT_EQ(ReadFile(dir.path() + "/Aaa.txt"), "first");
  EXPECT_EQ(ReadFile(dir.path() + "/bbb.txt"), "second");
}

// Position counts characters, not bytes: 3 inserts before the third character, "1". [扩展名] expands
// to "mp4" with no dot, so "第01集 😀.mp4" becomes "第0mp4_1集 😀.mp4".
TEST(ReplaceCli, InsertAndRegexTabsRenameNamesInAnyScript) {
  TempDir dir;
  dir.File("第01集 😀.mp4", "video");
  auto insert =
      RunCli({"--set", U8(u8"编辑框插入位置=3"), "--set", U8(u8"编辑框插入字符=[扩展名]_"),
              "--read", Disk(dir.path()), "--tab", "6", "--execute"});
  ASSERT_EQ(insert.status, 0) << insert.err;
  EXPECT_EQ(ReadFile(dir.path() + "/第0mp4_1集 😀.mp4"), "video");

  // The groups capture "0" and "1" from "0mp4_1", so the match becomes "01-" followed by the old
  // main name. The radio keeps ".mp4" out of the name being matched. The result is "第" +
  // "01-第0mp4_1集 😀" + "集 😀.mp4".
  auto regex = RunCli({"--set", U8(u8"编辑框正则_匹配=(\\d+)mp4_(\\d)"), "--set",
                       U8(u8"编辑框正则_替换=$1$2-[主名]"), "--set", U8(u8"单选框正则主名=真"),
                       "--read", Disk(dir.path()), "--tab", "12", "--execute"});
  ASSERT_EQ(regex.status, 0) << regex.err;
  auto rows = regex.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], U8(u8"第01-第0mp4_1集 😀集 😀.mp4"));
  EXPECT_EQ(ReadFile(dir.path() + "/第01-第0mp4_1集 😀集 😀.mp4"), "video");
}

// "a(1" leaves a group unclosed. The run still exits 0, with only a balloon notice. The row shows
// an empty new name, and the file stays.
TEST(ReplaceCli, RejectedPatternIsReportedAndNothingChanges) {
  TempDir dir;
  dir.File("a1.txt");
  auto r = RunCli({"--set", U8(u8"编辑框正则_匹配=a(1"), "--read", Disk(dir.path()), "--tab", "12",
                   "--execute"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(U8(u8"balloon\t正则表达式有误\t无法使用正则表达式“a(1”：")),
            std::string::npos)
      << r.err;
  auto rows = r.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], "a1.txt");
  EXPECT_EQ(rows[0][2], "");
  EXPECT_TRUE(PathExists(dir.path() + "/a1.txt"));
}

}  // namespace
}  // namespace velnor
