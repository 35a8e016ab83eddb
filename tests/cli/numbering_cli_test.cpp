/*
 * Runs velnor-cli on real files for the numbering, pinyin, delete, number-conversion, clear and
 * content tabs. Each test first previews and checks the new name in column 2, or executes and
 * checks the name in column 1 against the file now on disk.
 */
#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::RunCli;
using test::TempDir;
using test::U8;

std::string Disk(const std::string& internal) { return GbToUtf8(internal); }

// One cell per row, with "" for a row too short to hold the column, so the result always has one
// entry per row.
std::vector<std::string> Column(const test::CliResult& r, std::size_t column) {
  std::vector<std::string> cells;
  for (const auto& row : r.Rows()) cells.push_back(row.size() > column ? row[column] : "");
  return cells;
}

TEST(NumberingCli, PreviewNumbersTheDroppedFilesInOrder) {
  TempDir dir;
  std::vector<std::string> args = {"--set", U8(u8"单选框新前缀递增=真"), "--set",
                                    U8(u8"编辑框新前缀=照片")};
  // Each file holds its own name as content. After execution that shows which original received
  // which number: here b.jpg becomes the second.
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) args.push_back(Disk(dir.File(n, n)));
  args.insert(args.end(), {"--tab", "1", "--preview"});
  auto r = RunCli(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Column(r, 2),
            (std::vector<std::string>{U8(u8"01、照片.jpg"), U8(u8"02、照片.jpg"),
                                      U8(u8"03、照片.jpg")}));
  EXPECT_TRUE(PathExists(dir.path() + "/a.jpg"));

  // The last argument is "--preview", so swapping it for "--execute" reruns the same rename for
  // real.
  args.back() = "--execute";
  auto e = RunCli(args);
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(ReadFile(dir.path() + "/02、照片.jpg"), "b.jpg");
  EXPECT_FALSE(PathExists(dir.path() + "/b.jpg"));
}

TEST(NumberingCli, PinyinPreviewWithTheInitialPanel) {
  TempDir dir;
  auto r = RunCli({Disk(dir.File("中文名.txt")), "--tab", "10", "--preview"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Column(r, 2), (std::vector<std::string>{"Zhong Wen Ming.txt"}));
}

TEST(NumberingCli, DeleteConvertClearAndContentTabsRenameRealFiles) {
  TempDir dir, config;
  struct Case {
    const char* name;
    std::vector<std::string> sets;
    const char* tab;
    const char* expected;
  };
  for (const Case& c : {
           Case{"abc-def.txt", {U8(u8"编辑框删除源=-"), U8(u8"组合框删除方向=1"),
                                U8(u8"单选框删除主名=真")}, "3", "abc.txt"},
           Case{"第1集和第23集.txt", {U8(u8"组合框数字到汉字=1")}, "4", "第一集和第二十三集.txt"},
           Case{"track01 第１集.mp3", {U8(u8"选择框清除半角数字=真"), U8(u8"单选框清除主名=真")},
                "5", "track 第１集.mp3"},
           Case{"notes.txt", {}, "11", "Third line"},
       }) {
    // Each case gets its own folder t<tab>, so no renamed file meets another. The content begins
    // with two empty lines, and with 选择框空则取下一行 set the content tab skips them and names the file
    // "Third line".
    std::string file = dir.File(std::string("t") + c.tab + "/" + c.name, "\r\n\nThird line\r\n");
    std::vector<std::string> args = {"--config", Disk(config.path()), "--set",
                                     U8(u8"选择框空则取下一行=真")};
    for (const std::string& s : c.sets) args.insert(args.end(), {"--set", s});
    args.insert(args.end(), {Disk(file), "--tab", c.tab, "--execute"});
    auto r = RunCli(args);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    // The expected name is passed through GbToUtf8 to match the CLI's output.
    EXPECT_EQ(Column(r, 1), (std::vector<std::string>{GbToUtf8(c.expected)})) << c.name;
    // The rename must leave the file's bytes as they were.
    EXPECT_EQ(ReadFile(dir.path() + "/t" + c.tab + "/" + c.expected), "\r\n\nThird line\r\n");
  }
}

}  // namespace
}  // namespace velnor
