/*
 * Checks undo and a folder template through the CLI. Tab 7 sets read-only and archive attributes,
 * and an undo in the same call brings them back. An undo with nothing recorded only gives a notice
 * and exits 0. Tab 13 moves a file into a folder built from a [扩展名] template. Attribute effects
 * are checked both through the owner-write bit of stat and through GetAttributes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "metavars/meta_variables.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::RunCli;
using test::TempDir;
using test::U8;

std::string Disk(const std::string& internal) { return GbToUtf8(internal); }

// False also when stat fails. A missing file therefore reads as not writable.
bool OwnerWritable(const std::string& path) {
  struct stat st {};
  return stat(ToDiskPath(path).c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

TEST(UndoCli, AttributesPreviewExecuteAndUndo) {
  TempDir dir;
  std::string file = dir.File("中文😀.txt", "x");
  std::vector<std::string> base = {"--set",  U8(u8"选择框属性只读=真"),
                                   "--set",  U8(u8"选择框属性存档=真"),
                                   "--set",  U8(u8"文件属性=真"),
                                   "--read", Disk(dir.path()),
                                   "--tab",  "7"};

  auto args = base;
  args.push_back("--preview");
  auto r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.Rows().size(), 1u);
  // Cell 5 holds the attribute text. A preview fills it without changing the file, which stays
  // writable.
  EXPECT_EQ(r.Rows()[0][5], U8(u8"只读,存档"));
  EXPECT_TRUE(OwnerWritable(file));

  args = base;
  args.push_back("--execute");
  r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(OwnerWritable(file));
  EXPECT_EQ(GetAttributes(file), 33);

  // The record lives in one process: execute and undo in one call.
  ASSERT_TRUE(SetAttributes(file, 0));
  // args still ends with --execute, so this call executes and then undoes.
  args.push_back("--undo");
  r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(OwnerWritable(file));
  EXPECT_EQ(GetAttributes(file), 0);
  ASSERT_EQ(r.Rows().size(), 1u);
  EXPECT_EQ(r.Rows()[0][5], "");  // the old attribute text: no bit set
}

TEST(UndoCli, NothingToUndoIsNoFailure) {
  TempDir dir;
  dir.File("a.txt");
  // No tab and no earlier run in this process, so no record exists.
  auto r = RunCli({"--read", Disk(dir.path()), "--undo"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find(U8(u8"balloon\t不能撤销\t")), std::string::npos) << r.err;
}

TEST(UndoCli, PathTemplateSortsByExtension) {
  // Precondition for the path below: the extension expands without its dot.
  ASSERT_EQ(ExpandMetaVariables("[扩展名]", "/x/a.mp3"), "mp3");
  TempDir dir;
  dir.File("song.mp3", "music");
  // On execute the template becomes <dir>/sorted/mp3. That folder does not exist beforehand, so
  // the move has to create it.
  std::string tmpl = Disk(dir.path()) + U8(u8"/sorted/[扩展名]");
  auto r = RunCli({"--set", U8(u8"编辑框目录路径=") + tmpl, "--read", Disk(dir.path()), "--tab",
                   "13", "--execute"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadFile(dir.path() + "/sorted/mp3/song.mp3"), "music");
  EXPECT_FALSE(PathExists(dir.path() + "/song.mp3"));
  ASSERT_EQ(r.Rows().size(), 1u);
  // Cell 9 holds the target folder with its trailing slash, in the UTF-8 form.
  EXPECT_EQ(r.Rows()[0][9], Disk(dir.path()) + "/sorted/mp3/");
}

}  // namespace
}  // namespace velnor
