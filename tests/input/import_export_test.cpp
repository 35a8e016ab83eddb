/*
 * Tests turning list rows into text lines and reading a list file back into rows. ExportLine fills
 * a column template for one row, ExportText picks rows by ExportSettings.items and joins them with
 * CRLF, and ExportList writes them out with the settings read from the settings file.
 * ReadImportPaths keeps only lines that name existing absolute paths. ImportList adds those paths
 * as rows, applies the panel's filter and clear option, and refuses while another task runs. Rows
 * come either from AddRow or, for the round trip, from ReadTreeFolder.
 */
#include "input/import_export.h"

#include <gtest/gtest.h>

#include "input/fill_list.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;

class ImportExportTest : public ::testing::Test {
 protected:
  Workspace& ws = tw.ws;
  void Set(const char* name, const char* value) { ASSERT_TRUE(ws.panel.Set(name, value)) << name; }
  // Writes both export keys to the settings file, where ReadExportSettings and ExportList read
  // them.
  void SetExport(const char* items, const char* columns) {
    std::string ini = SettingsFilePath(ws.configFolder);
    ASSERT_TRUE(WriteIniValue(ini, kExportSection, kExportItemsKey, items));
    ASSERT_TRUE(WriteIniValue(ini, kExportSection, kExportColumnsKey, columns));
  }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (int r = 0; r < ws.list.RowCount(); ++r) names.push_back(ws.list.Cell(r, kColName));
    return names;
  }
  // As the ExportLine cases show, cell 0 holds the name and cell 8 the folder with a trailing "/",
  // and "#N" selects cell N-1.
  void AddRow(std::array<std::string, 9> cells, bool ticked = true, bool selected = false) {
    FileRow row;
    row.cells = std::move(cells);
    row.ticked = ticked;
    row.selected = selected;
    ws.list.AppendRow(std::move(row));
  }

  test::TestWorkspace tw;
  TempDir dir;
};

using NameList = std::vector<std::string>;

TEST(ExportLine, TemplateIsFilledInOnePass) {
  std::array<std::string, 9> cells = {"a#9b.txt", "", "1 KB", "文本文档", "", "", "", "", "/d/"};
  struct Case {
    const char* columns;
    const char* line;
  };
  // The template is filled in one pass, so a name's "#9" is not replaced again. "#10" is "#1"
  // followed by "0", an empty cell yields nothing, and "#0", "#a" and a lone "#" stay as text.
  // "完整路径" gives the folder plus the name.
  const Case cases[] = {
      {"完整路径", "/d/a#9b.txt"},
      {"#1|#4", "a#9b.txt|文本文档"},
      {"#1#1", "a#9b.txta#9b.txt"},
      {"#1", "a#9b.txt"},  // the "#9" inside the name is text, not a column
      {"#10", "a#9b.txt0"},
      {"#9 - #1 (#2)", "/d/ - a#9b.txt ()"},
      {"#0#a#", "#0#a#"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExportLine(cells, c.columns), c.line) << c.columns;
}

TEST_F(ImportExportTest, RowsAreChosenByTheItemsSetting) {
  // a is ticked only, b is selected only, and c is both.
  AddRow({"a", "", "", "", "", "", "", "", "/x/"}, true, false);
  AddRow({"b", "pb", "", "", "", "", "", "", "/x/"}, false, true);
  AddRow({"c", "", "", "", "", "", "", "", "/x/"}, true, true);
  ExportSettings s;
  s.items = ExportItems::All;
  EXPECT_EQ(ExportText(ws, s), "/x/a\r\n/x/b\r\n/x/c");
  s.items = ExportItems::Selected;
  EXPECT_EQ(ExportText(ws, s), "/x/b\r\n/x/c");
  s.items = ExportItems::Ticked;
  EXPECT_EQ(ExportText(ws, s), "/x/a\r\n/x/c");
  // Empty lines at the start are dropped, later ones kept.
  s.items = ExportItems::All;
  s.columns = "#2";
  // The cells are "", "pb", "": the first empty line is dropped and the last is kept, giving
  // "pb\r\n".
  EXPECT_EQ(ExportText(ws, s), "pb\r\n");
}

TEST_F(ImportExportTest, SettingsComeFromTheSettingsFile) {
  // Without saved settings, all rows and the full-path template are used.
  EXPECT_EQ(ReadExportSettings(ws.configFolder).items, ExportItems::All);
  EXPECT_EQ(ReadExportSettings(ws.configFolder).columns, "完整路径");
  SetExport("2", "#1");
  EXPECT_EQ(ReadExportSettings(ws.configFolder).items, ExportItems::Ticked);
  // The unknown item value "7" falls back to All.
  SetExport("7", "");
  ExportSettings s = ReadExportSettings(ws.configFolder);
  EXPECT_EQ(s.items, ExportItems::All);
  EXPECT_EQ(s.columns, "");  // an empty template stays a template

  s.items = ExportItems::Selected;
  s.columns = "#1 - #9";
  ASSERT_TRUE(ApplyExportSettings(ws, s));
  EXPECT_TRUE(tw.notices.Has("balloon", "已保存"));
  std::string ini = SettingsFilePath(ws.configFolder);
  // Selected is stored as "1", and the template is stored as given.
  EXPECT_EQ(ReadIniValue(ini, "导出", "导出项目"), "1");
  EXPECT_EQ(ReadIniValue(ini, "导出", "导出列"), "#1 - #9");
}

TEST_F(ImportExportTest, ExportWritesGbkLinesWithCrLf) {
  AddRow({"中文.txt", "", "", "", "", "", "", "", "/目录/"});
  AddRow({"b.txt", "", "", "", "", "", "", "", "/x/"});
  SetExport("0", "#1|#9");
  std::string out = dir.path() + "/list.txt";
  ASSERT_TRUE(ExportList(ws, out));
  // No CRLF follows the last line.
  EXPECT_EQ(test::ReadFile(out), "中文.txt|/目录/\r\nb.txt|/x/");
  EXPECT_TRUE(tw.notices.Has("balloon", "导出"));
  auto taken = tw.notices.Taken();
  EXPECT_EQ(taken.back().text, "导出成功");
}

TEST_F(ImportExportTest, ExportFailuresAreReported) {
  std::string out = dir.path() + "/list.txt";
  std::string why;
  // An empty list fails, shows the no-data balloon and creates no file.
  EXPECT_FALSE(ExportList(ws, out, &why));
  EXPECT_TRUE(tw.notices.Has("balloon", "无数据"));
  EXPECT_FALSE(PathExists(out));

  AddRow({"a", "", "", "", "", "", "", "", "/x/"});
  // Writing into a missing folder fails, and the reason is filled in.
  EXPECT_FALSE(ExportList(ws, dir.path() + "/missing/list.txt", &why));
  EXPECT_EQ(tw.notices.Taken().back().text, "导出失败");
  EXPECT_FALSE(why.empty());
}

TEST_F(ImportExportTest, ExportThenImportRestoresTheRows) {
  // The names include "#9", which must survive the template, and a character outside the Basic
  // Multilingual Plane.
  for (const char* n : {"a.txt", "中文 #9.txt", "日本語.txt", "😀.png"}) dir.File(std::string("r/") + n);
  dir.Folder("r/sub");
  ReadTreeFolder(ws, dir.path() + "/r");
  NameList before = RowNames();
  ASSERT_EQ(before.size(), 5u);
  std::string list = dir.path() + "/list.txt";
  ASSERT_TRUE(ExportList(ws, list));
  // Clears the rows so the import alone must rebuild them in the same order.
  ws.list.ClearFileList();
  ASSERT_TRUE(ImportList(ws, list));
  EXPECT_EQ(RowNames(), before);
  EXPECT_EQ(ws.list.FullPath(1), dir.path() + "/r/" + before[1]);
  EXPECT_TRUE(tw.notices.Has("balloon", "载入列表完毕"));
}

TEST_F(ImportExportTest, ImportReadsUtf8AndKeepsOnlyExistingAbsolutePaths) {
  std::string a = dir.File("中文.txt"), b = dir.File("b.txt");
  std::string folder = dir.Folder("子目录");
  // The text starts with a UTF-8 byte order mark and mixes LF and CRLF endings. The relative
  // "b.txt" and the missing file are dropped, and the folder with a trailing "/" comes back
  // without it.
  std::string text = "\xEF\xBB\xBF" + GbToUtf8(a) + "\n" + "b.txt\n" + GbToUtf8(b) + "\r\n" +
                     GbToUtf8(dir.path()) + "/missing.txt\n" + GbToUtf8(folder) + "/\n" +
                     // "." and ".." name no entry of their folder: such a row would stand for
                     // the folder itself or the one above it.
                     GbToUtf8(folder) + "/.\n" + GbToUtf8(folder) + "/..\n";
  std::string list = dir.path() + "/utf8.txt";
  ASSERT_TRUE(WriteFileReplacing(list, text));
  EXPECT_EQ(ReadImportPaths(list), (std::vector<std::string>{a, b, folder}));

  // The program's own GBK form, with a blank last line.
  std::string gbk = dir.path() + "/gbk.txt";
  ASSERT_TRUE(WriteFileReplacing(gbk, a + "\r\n" + b + "\r\n"));
  EXPECT_EQ(ReadImportPaths(gbk), (std::vector<std::string>{a, b}));

  // The export's own GBK bytes for "茅" are also valid UTF-8 (they read as "é"): the list
  // still names the file it was exported from.
  std::string mao = dir.File("茅.txt");
  std::string both = dir.path() + "/both.txt";
  ASSERT_TRUE(WriteFileReplacing(both, mao + "\r\n" + b));
  // Ensures the file really is valid UTF-8, so this case tests a list that reads both ways.
  ASSERT_TRUE(IsValidUtf8(test::ReadFile(both)));
  EXPECT_EQ(ReadImportPaths(both), (std::vector<std::string>{mao, b}));
}

TEST_F(ImportExportTest, ImportWithoutPathsLeavesTheListAlone) {
  AddRow({"keep", "", "", "", "", "", "", "", "/x/"});
  std::string empty = dir.File("empty.txt");
  std::string junk = dir.File("junk.txt", "no path here\r\n/nowhere/at/all\r\n");
  // A list from "find -print0": one line whose text before the first zero byte names an
  // existing file. The disk sees only that part, so a row made from the line would show one
  // name and act on another file.
  std::string a = dir.File("a.txt"), b = dir.File("b.txt");
  std::string zeros = dir.File("zeros.txt", a + std::string(1, '\0') + b + std::string(1, '\0'));
  // Covers an empty list, lines with no existing absolute path, a list cut by zero bytes, and a
  // list file that does not exist; each one fails with a reason.
  for (const std::string& file : {empty, junk, zeros, dir.path() + "/absent.txt"}) {
    std::string why;
    EXPECT_FALSE(ImportList(ws, file, &why)) << file;
    EXPECT_FALSE(why.empty());
  }
  // None of the failed imports touches the existing row.
  EXPECT_EQ(RowNames(), (NameList{"keep"}));
  auto taken = tw.notices.Taken();
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.back().title, "格式错误");
  EXPECT_EQ(taken.back().text, "您选择的文件格式错误或没有内容！导入失败！");
}

TEST_F(ImportExportTest, ImportIsFilteredAndFollowsItsClearItem) {
  std::string a = dir.File("a.txt"), g = dir.File("g.gif");
  std::string list = dir.File("list.txt", a + "\r\n" + g);
  AddRow({"old", "", "", "", "", "", "", "", "/x/"});
  Set("导入列表前清空", "假");
  Set("选择框允许过滤", "真");
  Set("选择框按通配", "真");
  Set("编辑框按通配元文本", "*.gif");
  // Clear is off and the *.gif filter is on, so only g.gif is appended after "old".
  ASSERT_TRUE(ImportList(ws, list));
  EXPECT_EQ(RowNames(), (NameList{"old", "g.gif"}));
  Set("导入列表前清空", "真");
  Set("选择框允许过滤", "假");
  // Clear is on and filtering is off, so both files replace "old".
  ASSERT_TRUE(ImportList(ws, list));
  EXPECT_EQ(RowNames(), (NameList{"a.txt", "g.gif"}));
}

TEST_F(ImportExportTest, ImportWaitsForNoOtherTask) {
  std::string list = dir.File("list.txt", dir.File("a.txt"));
  ASSERT_TRUE(ws.task.TryBegin(TaskKind::Run));
  // A busy import returns false and adds no row.
  EXPECT_FALSE(ImportList(ws, list));
  ws.task.End();
  EXPECT_EQ(ws.list.RowCount(), 0);
  EXPECT_TRUE(tw.notices.Has("balloon", "当前有任务"));
}

}  // namespace
}  // namespace velnor
