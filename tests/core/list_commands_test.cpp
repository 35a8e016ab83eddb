#include <gtest/gtest.h>

#include "core/list_commands.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// A row with its name, preview and size cells (the folder is the same for all).
FileRow MakeRow(const std::string& name, const std::string& preview = {},
                const std::string& size = {}) {
  FileRow row;
  row.cells[kColName] = name;
  row.cells[kColPreview] = preview;
  row.cells[kColSize] = size;
  row.cells[kColFolder] = "/d/";
  return row;
}

std::vector<std::string> Names(const FileList& list) {
  std::vector<std::string> names;
  for (int r = 0; r < list.RowCount(); ++r) names.push_back(list.Cell(r, kColName));
  return names;
}

TEST(ListCommands, RowInformationOfHighlightedRows) {
  FileList list;
  list.AppendRow(MakeRow("甲.txt", "", "5 B"));
  list.AppendRow(MakeRow("b.txt", "c.txt", ""));
  list.AppendRow(MakeRow("skip.txt"));
  EXPECT_EQ(RowInformationText(list, kCopyAllData), "");  // nothing highlighted
  list.SetSelection({{0, 1}}, 0);
  EXPECT_EQ(RowInformationText(list, kCopyAllData), "甲.txt - 5 B - /d/\r\nb.txt - c.txt - /d/");
  EXPECT_EQ(RowInformationText(list, kCopyFullPath), "/d/甲.txt\r\n/d/b.txt");
  // Rows whose cell is empty leave no empty line.
  EXPECT_EQ(RowInformationText(list, kColSize), "5 B");
}

// Names as they are read (numbers by value in any form, Hanzi by pinyin); equal names by their
// folder, so descending is the exact reverse.
TEST(ListCommands, NamesSortAsReadAndDescendingIsTheExactReverse) {
  FileList list;
  for (const char* n :
       {"第十集.mp4", "file10.txt", "第２集.mp4", "File2.txt", "张三.txt", "file2.txt",
        "第二集.mp4", "b", "第十一集.mp4", "李四.txt", "a", "第2集.mp4", "文件1"})
    list.AppendRow(MakeRow(n));
  FileRow twin = MakeRow("b");
  twin.cells[kColFolder] = "/c/";
  list.AppendRow(std::move(twin));
  SortByColumn(list, kColName, true);
  EXPECT_EQ(Names(list),
            (std::vector<std::string>{"a", "b", "b", "File2.txt", "file2.txt", "file10.txt",
                                      "第2集.mp4", "第２集.mp4", "第二集.mp4", "第十集.mp4",
                                      "第十一集.mp4", "李四.txt", "文件1", "张三.txt"}));
  EXPECT_EQ(list.Cell(1, kColFolder), "/c/");
  auto ids = [&list] {
    std::vector<RowId> out;
    for (int r = 0; r < list.RowCount(); ++r) out.push_back(list.IdOfRow(r));
    return out;
  };
  const std::vector<RowId> up = ids();
  SortByColumn(list, kColName, false);
  std::vector<RowId> down = ids();
  std::reverse(down.begin(), down.end());
  EXPECT_EQ(down, up);
}

// Sizes sort by the bytes they stand for and times by the instant, not by their text.
TEST(ListCommands, SizesAndTimesSortByWhatTheyShow) {
  FileList list;
  for (const char* size : {"2 MB", "17 B", "", "1023 KB", "1GB", "900 B"})
    list.AppendRow(MakeRow(size, "", size));
  SortByColumn(list, kColSize, true);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"", "17 B", "900 B", "1023 KB", "2 MB", "1GB"}));

  FileList times;
  for (const char* t : {"星期一,2024年1月8日9时5分7秒0毫秒", "星期日,2024年1月7日23时0分0秒0毫秒",
                        "星期三,2023年12月20日10时0分0秒0毫秒", "星期一,2024年1月8日10时0分0秒0毫秒"}) {
    FileRow row = MakeRow(t);
    row.cells[kColModified] = t;
    times.AppendRow(std::move(row));
  }
  SortByColumn(times, kColModified, true);
  EXPECT_EQ(Names(times), (std::vector<std::string>{
                              "星期三,2023年12月20日10时0分0秒0毫秒", "星期日,2024年1月7日23时0分0秒0毫秒",
                              "星期一,2024年1月8日9时5分7秒0毫秒", "星期一,2024年1月8日10时0分0秒0毫秒"}));
}

struct FindCase {
  const char* label;
  FindOptions options;
  int lastFound;
  int expected;  // 1-based row, 0 for none
};

TEST(ListCommands, FindModes) {
  test::TestWorkspace t;
  for (const char* n : {"Report.txt", "report.txt", "my report.txt", "照片 (1).jpg"})
    t.ws.list.AppendRow(MakeRow(n));
  t.ws.list.AppendRow(MakeRow(FromDiskPath("\xD6\xD0\xCE\xC4.txt")));  // 中文 in GBK bytes
  auto opts = [](const char* text, bool fuzzy, bool caseSensitive) {
    FindOptions o;
    o.text = text;
    o.fuzzy = fuzzy;
    o.caseSensitive = caseSensitive;
    return o;
  };
  FindOptions wild = opts("*(1).JPG", false, false);
  wild.wildcard = true;
  FindOptions regex = opts("rep.rt\\.txt", false, true);
  regex.regex = true;
  FindOptions regexFuzzy = regex;
  regexFuzzy.fuzzy = true;
  FindOptions all = opts("/d/my", true, false);
  all.allColumns = true;
  const FindCase cases[] = {
      {"exact only", opts("report.txt", false, false), 0, 2},
      {"exact ignores no case", opts("REPORT.TXT", false, false), 0, 0},
      {"fuzzy without case", opts("REPORT", true, false), 0, 1},
      {"fuzzy continues below", opts("REPORT", true, false), 1, 2},
      {"fuzzy with case", opts("report", true, true), 0, 2},
      {"wildcard", wild, 0, 4},
      {"regex whole text", regex, 0, 2},
      {"regex part", regexFuzzy, 2, 3},
      {"all columns joined", all, 0, 0},
      {"a name not in UTF-8 by its shown text", opts("中文", true, true), 0, 5},
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(FindListRow(t.ws, c.options, c.lastFound), c.expected) << c.label;
  // All columns are one text per row: a text across two cells of a row is found, one across
  // two rows is not (the "all columns joined" case above).
  FindOptions across = opts("txt/d", true, true);
  across.allColumns = true;
  EXPECT_EQ(FindListRow(t.ws, across, 0), 1);
}

TEST(ListCommands, FindTellsTheUser) {
  test::TestWorkspace t;
  FindOptions o;
  o.text = "x";
  EXPECT_EQ(FindListRow(t.ws, o, 0), 0);
  EXPECT_TRUE(t.notices.Has("balloon", "空"));
  t.ws.list.AppendRow(MakeRow("x"));
  EXPECT_EQ(FindListRow(t.ws, o, 0), 1);
  EXPECT_TRUE(t.notices.Has("popup", "找到项目"));
  EXPECT_EQ(FindListRow(t.ws, o, 1), 0);
  EXPECT_TRUE(t.notices.Has("balloon", "找不到"));
  o.text.clear();
  t.notices.Taken();
  EXPECT_EQ(FindListRow(t.ws, o, 0), 0);
  EXPECT_TRUE(t.notices.Has("balloon", "空"));
}

}  // namespace
}  // namespace velnor
