/*
 * Runs the velnor-cli binary through RunCli on temporary folder trees, then checks the name column
 * of the listed rows, the summary lines and what is left on disk. The tests cover four behaviours:
 * reading a folder depth first with and without a wildcard filter, loading paths given on the
 * command line without filtering, exporting a list and importing it again, and listing names whose
 * bytes are not UTF-8. Settings go in as "--set name=value" pairs. Paths the test builds are
 * passed through GbToUtf8 before the command line sees them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::RunCli;
using test::TempDir;
using test::U8;

std::string Disk(const std::string& internal) { return GbToUtf8(internal); }

// Column 1 holds the name. A row with fewer cells gives "", so the result keeps one entry per row
// and two runs can still be compared entry by entry.
std::vector<std::string> NameColumn(const test::CliResult& r) {
  std::vector<std::string> names;
  for (const auto& row : r.Rows()) names.push_back(row.size() > 1 ? row[1] : "");
  return names;
}

// root{x.txt, s1{y.txt, s2{z.txt}}}
std::string Tree(const TempDir& dir) {
  dir.File("root/x.txt");
  dir.File("root/s1/y.txt");
  dir.File("root/s1/s2/z.txt");
  return Disk(dir.path() + "/root");
}

TEST(InputCli, ReadDescendsDepthFirstAndFilters) {
  TempDir dir;
  std::string root = Tree(dir);
  dir.File("root/s1/skip.doc");
  std::vector<std::string> args = {"--set", U8(u8"选择框拖放_应用到目录树输入=真"),
                                   "--set", U8(u8"选择框拖放_遍历子目录=真"),
                                   "--read", root};
  // With no filter, folders are rows of their own, and s1's files come before anything in s2:
  // skip.doc and y.txt are listed ahead of s2 and z.txt.
  auto all = RunCli(args);
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(NameColumn(all),
            (std::vector<std::string>{"x.txt", "s1", "skip.doc", "y.txt", "s2", "z.txt"}));

  // The same read with a *.txt wildcard filter added drops the folders and skip.doc, which is why
  // the summary counts 3 files.
  args.insert(args.begin(), {"--set", U8(u8"选择框允许过滤=真"), "--set",
                             U8(u8"选择框按通配=真"), "--set",
                             U8(u8"编辑框按通配元文本=*.txt")});
  auto txt = RunCli(args);
  ASSERT_EQ(txt.status, 0) << txt.err;
  EXPECT_EQ(NameColumn(txt), (std::vector<std::string>{"x.txt", "y.txt", "z.txt"}));
  EXPECT_NE(txt.out.find(U8(u8"--\n共载入 3 个文件\n总消耗 ")), std::string::npos) << txt.out;
}

TEST(InputCli, PathsAreOneUnfilteredDrop) {
  TempDir dir;
  std::string root = Tree(dir);
  std::string loose = Disk(dir.File("loose.gif"));
  // The filter admits only *.txt and folders are set to be ignored, yet loose.gif and the folder
  // root are still listed. Paths named directly form one drop that the filter does not touch, and
  // only what is found below root is filtered.
  auto r = RunCli({"--set", U8(u8"选择框允许过滤=真"), "--set", U8(u8"选择框按通配=真"),
                   "--set", U8(u8"编辑框按通配元文本=*.txt"), "--set",
                   U8(u8"选择框拖放_遍历子目录=真"), "--set", U8(u8"选择框拖放_忽略目录=真"),
                   loose, root});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(NameColumn(r),
            (std::vector<std::string>{"loose.gif", "root", "x.txt", "y.txt", "z.txt"}));
}

TEST(InputCli, ExportWithStoredSettingsThenImport) {
  TempDir dir, config;
  for (const char* n : {"a.txt", "中文.txt", "😀.png"}) dir.File(std::string("r/") + n);
  std::string ini = SettingsFilePath(config.path());
  std::string list = Disk(dir.path() + "/list.txt");

  // Full paths by default; the file is the program's GBK text.
  auto out = RunCli({"--config", Disk(config.path()), "--read", Disk(dir.path() + "/r"),
                     "--export", list});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_NE(out.err.find(U8(u8"balloon\t导出\t导出成功")), std::string::npos) << out.err;
  // The import reads the exported list with no other settings and must give back the same names in
  // the same order.
  auto in = RunCli({"--import", list});
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(NameColumn(in), NameColumn(out));
  EXPECT_EQ(NameColumn(in).size(), 3u);

  // A template, only ticked rows.
  ASSERT_TRUE(WriteIniValue(ini, "导出", "导出列", "#1|#4"));
  ASSERT_TRUE(WriteIniValue(ini, "导出", "导出项目", "2"));
  auto templ = RunCli({"--config", Disk(config.path()), "--set", U8(u8"文件类型=假"), "--read",
                       Disk(dir.path() + "/r"), "--export", list});
  ASSERT_EQ(templ.status, 0) << templ.err;
  // Lines are joined by CRLF with none after the last. The path is converted back with Utf8ToGb
  // because ReadFile takes the test's own path form.
  EXPECT_EQ(test::ReadFile(Utf8ToGb(list)), "a.txt|\r\n😀.png|\r\n中文.txt|");
}

TEST(InputCli, ExportOfAnEmptyListFails) {
  TempDir dir;
  std::string list = Disk(dir.path() + "/list.txt");
  auto r = RunCli({"--export", list});
  // Exporting with no rows fails with status 2 and must not leave an empty list file behind.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(U8(u8"balloon\t无数据\t当前不存在可导出的表项信息。")),
            std::string::npos);
  EXPECT_FALSE(PathExists(Utf8ToGb(list)));
}

// A name that is not UTF-8 is read, shown by its likeliest decoding, given with its bytes in
// --json, and renamed by the repair of garbled names.
TEST(InputCli, NamesNotInUtf8AreShownDecodedAndRepaired) {
  TempDir dir;
  const std::string folder = Disk(dir.path());
  const std::string gbk = "\xD6\xD0\xCE\xC4.txt";
  {
    std::ofstream file(folder + "/" + gbk);
    ASSERT_TRUE(file << "x");
  }
  // Both the shown name (column 1) and the previewed new name (column 2) must read 中文.txt under
  // this conversion setting.
  auto shown = RunCli({"--read", folder, "--tab", "4", "--set", U8(u8"组合框内码转换=11"),
                       "--preview"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  ASSERT_EQ(shown.Rows().size(), 1u);
  EXPECT_EQ(shown.Rows()[0][1], U8(u8"中文.txt"));
  EXPECT_EQ(shown.Rows()[0][2], U8(u8"中文.txt"));

  auto json = RunCli({"--read", folder, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // In --json the raw name keeps its bytes as \x escapes. The backslash is itself escaped in the
  // JSON text, so it appears doubled.
  EXPECT_NE(json.out.find(R"("rawName":"\\xD6\\xD0\\xCE\\xC4.txt")"), std::string::npos) << json.out;

  auto run = RunCli({"--read", folder, "--tab", "4", "--set", U8(u8"组合框内码转换=11"),
                     "--execute"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(PathExists(dir.path() + "/中文.txt"));
}

}  // namespace
}  // namespace velnor
