/*
 * Tests FileList, the row store behind the file table. Rows are added from disk paths or appended
 * as ready FileRow values, then read and written by index or by RowId, sorted, reordered, removed
 * and moved to a new folder. Several tests also check what the list reports back: change batches
 * taken with TakeChanges, selection ranges, the current row and icon names shared between rows.
 * TempDir supplies the real files and folders whose attributes AddFileRow reads, and each test
 * builds its own FileList, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/file_list.h"
#include "core/preview_conflicts.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;

// Sets every flag in the shown array, so AddFileRow fills every column it can; a default
// ColumnsShown leaves several columns empty, as HiddenColumnsStayEmpty checks.
ColumnsShown AllColumns() {
  ColumnsShown c;
  c.shown.fill(true);
  return c;
}

// The path is split at its last slash into a name cell and a folder cell that keeps the trailing
// slash, and FullPath joins the two back into the given path. The five bytes of "hello" show as "5
// B".
TEST(FileList, AddFileRowFillsShownColumns) {
  TempDir dir;
  std::string file = dir.File("报告 2024.txt", "hello");
  std::string sub = dir.Folder("子目录");
  FileList list;
  int r = list.AddFileRow(file, AllColumns());
  EXPECT_EQ(list.Cell(r, kColName), "报告 2024.txt");
  EXPECT_EQ(list.Cell(r, kColFolder), dir.path() + "/");
  EXPECT_EQ(list.FullPath(r), file);
  EXPECT_EQ(list.Cell(r, kColSize), "5 B");
  EXPECT_EQ(list.Cell(r, kColPreview), "");
  EXPECT_EQ(list.Cell(r, kColAttributes), "");
  EXPECT_EQ(list.Cell(r, kColModified).substr(0, 4), "星期");
  // A row added from disk starts unticked.
  EXPECT_FALSE(list.Ticked(r));

  // The same call on a folder fills a folder type text and a directory attribute text instead of a
  // size.
  int f = list.AddFileRow(sub, AllColumns());
  EXPECT_EQ(list.Cell(f, kColName), "子目录");
  EXPECT_EQ(list.Cell(f, kColType), "文件夹");
  EXPECT_EQ(list.Cell(f, kColSize), "");  // a folder has no size of its own
  EXPECT_EQ(list.Cell(f, kColAttributes), "目录");

  // A path gone before it could be examined still gets its row, with no attributes to show.
  int gone = list.AddFileRow(dir.path() + "/gone.txt", AllColumns());
  // The name still comes from the path text alone.
  EXPECT_EQ(list.Cell(gone, kColName), "gone.txt");
  EXPECT_EQ(list.Cell(gone, kColAttributes), "");
  // With nothing on disk to read, the modified cell holds the text of a time whose fields are all
  // zero rather than staying empty.
  EXPECT_EQ(list.Cell(gone, kColModified), "星期日,0年0月0日0时0分0秒0毫秒");
}

// Hidden columns get no text at all, while the name and folder cells are filled whatever the flags
// say.
TEST(FileList, HiddenColumnsStayEmpty) {
  TempDir dir;
  FileList list;
  ColumnsShown defaults;  // preview, size and type shown
  int r = list.AddFileRow(dir.File("a.txt", "x"), defaults);
  EXPECT_EQ(list.Cell(r, kColSize), "1 B");
  EXPECT_FALSE(list.Cell(r, kColType).empty());
  for (int c : {kColAttributes, kColCreated, kColAccessed, kColModified})
    EXPECT_EQ(list.Cell(r, c), "") << c;
  // FullPath is built from the folder cell joined with the name cell, so the folder is needed even
  // when hidden.
  EXPECT_EQ(list.Cell(r, kColFolder), dir.path() + "/");
}

// The namer is asked once per key: the file extension as written, so letter case makes another
// key, and one shared key for every folder. Rows with the same key share an icon index, IconName
// maps an index back to its name, and -1 gives an empty name.
TEST(FileList, IconNamesAreAskedOncePerExtensionAndShared) {
  TempDir dir;
  FileList list;
  int queries = 0;
  // Counts each call so the test can see which lookups were answered from the shared table.
  list.SetIconNamer([&](const std::string& path, bool isFolder) {
    ++queries;
    return isFolder ? std::string("folder") : "icon-" + path.substr(path.rfind('.') + 1);
  });
  ColumnsShown cols;
  for (const char* name : {"x.doc", "y.doc", "A.DOC", "b.doc"}) list.AddFileRow(dir.File(name), cols);
  list.AddFileRow(dir.Folder("f1"), cols);
  list.AddFileRow(dir.Folder("f2"), cols);
  EXPECT_EQ(queries, 3);  // doc, DOC (another key), one for all folders
  EXPECT_EQ(list.IconIndex(0), list.IconIndex(1));
  EXPECT_NE(list.IconIndex(0), list.IconIndex(2));
  EXPECT_EQ(list.IconName(list.IconIndex(2)), "icon-DOC");
  EXPECT_EQ(list.IconName(list.IconIndex(5)), "folder");
  EXPECT_EQ(list.IconName(-1), "");
}

// Without SetIconNamer the list falls back to MIME database names, and an extension the database
// does not know gives "unknown".
TEST(FileList, DefaultIconNamesComeFromTheMimeDatabase) {
  TempDir dir;
  FileList list;
  list.AddFileRow(dir.File("a.txt"), ColumnsShown{});
  list.AddFileRow(dir.Folder("sub"), ColumnsShown{});
  list.AddFileRow(dir.File("b.zzqqxx"), ColumnsShown{});
  EXPECT_EQ(list.IconName(list.IconIndex(0)), "text-plain");
  EXPECT_EQ(list.IconName(list.IconIndex(1)), "folder");
  EXPECT_EQ(list.IconName(list.IconIndex(2)), "unknown");
}

// SetAllChecks takes 0 to invert every tick, 1 to tick all and -1 to untick all. Ticks {on, off,
// on} invert to {off, on, off}.
TEST(FileList, SetAllChecksTicksUnticksAndInverts) {
  FileList list;
  for (int i = 0; i < 3; ++i) list.AppendRow({});
  list.SetTicked(0, true);
  list.SetTicked(2, true);
  list.SetAllChecks(0);
  EXPECT_EQ((std::vector<bool>{list.Ticked(0), list.Ticked(1), list.Ticked(2)}),
            (std::vector<bool>{false, true, false}));
  list.SetAllChecks(1);
  EXPECT_TRUE(list.Ticked(0) && list.Ticked(1) && list.Ticked(2));
  list.SetAllChecks(-1);
  EXPECT_FALSE(list.Ticked(0) || list.Ticked(1) || list.Ticked(2));
}

// Builds a FileRow from its cells alone, leaving icon, tick and id at their defaults.
FileRow RowOf(std::array<std::string, kColumnCount> cells) {
  FileRow row;
  row.cells = std::move(cells);
  return row;
}

// Cells of 0, 254, 255, 300 and 400 bytes must read back unchanged through both Row and Cell.
// LongestCells reports, for each column, the longest byte length written, which here is 300 for
// the name column.
TEST(FileList, CellsReadBackAsWrittenWhateverTheirLength) {
  FileList list;
  const std::string longName(300, 'n'), edge(255, 'e'), justUnder(254, 'u');
  const std::vector<std::array<std::string, kColumnCount>> table = {
      {},
      {"a.txt", "", "", "", "", "", "", "", "/d/"},
      {longName, edge, justUnder, "文本文档", "只读", "", "", "", "/d/"},
      {"", "预览", "", "文本文档", "", "", "", "星期一", ""},
      {"x", "y", "z", "w", "v", "u", "t", "s", std::string(400, '/')},
  };
  for (const auto& cells : table) {
    FileRow row = RowOf(cells);
    row.icon = 7;
    row.ticked = true;
    list.AppendRow(row);
  }
  // Computed here from byte sizes, the same measure LongestCells is compared against.
  std::array<std::size_t, kColumnCount> longest{};
  for (int r = 0; r < list.RowCount(); ++r) {
    FileRow row = list.Row(r);
    EXPECT_EQ(row.cells, table[r]) << r;
    EXPECT_EQ(row.icon, 7);
    EXPECT_TRUE(row.ticked);
    for (int c = 0; c < kColumnCount; ++c) {
      EXPECT_EQ(list.Cell(r, c), table[r][c]) << r << ',' << c;
      longest[c] = std::max(longest[c], table[r][c].size());
    }
  }
  EXPECT_EQ(list.LongestCells(), longest);

  // Writing a cell leaves the others alone, whether it grows, empties or fills the row.
  list.SetCell(1, kColPreview, longName);
  list.SetCell(1, kColName, "");
  list.SetCell(2, kColType, "");
  list.SetCell(2, kColSize, "");
  // Row 0 had only empty cells until these writes.
  list.SetCell(0, kColType, "文件夹");
  list.SetCell(0, kColFolder, "/new/");
  // The first text of a row that held none (its other cells have no storage behind them).
  list.SetCell(0, kColPreview, "预");
  // A text as long as the one it replaces, between other cells.
  list.SetCell(3, kColPreview, "结果");
  // A one-byte text replacing a one-byte text.
  list.SetCell(4, kColSize, "Z");
  EXPECT_EQ(list.Row(3).cells, (std::array<std::string, kColumnCount>{"", "结果", "", "文本文档",
                                                                      "", "", "", "星期一", ""}));
  EXPECT_EQ(list.Row(4).cells, (std::array<std::string, kColumnCount>{
                                   "x", "y", "Z", "w", "v", "u", "t", "s", std::string(400, '/')}));
  EXPECT_EQ(list.Row(1).cells,
            (std::array<std::string, kColumnCount>{"", longName, "", "", "", "", "", "", "/d/"}));
  EXPECT_EQ(list.Row(2).cells, (std::array<std::string, kColumnCount>{longName, edge, "", "",
                                                                      "只读", "", "", "", "/d/"}));
  EXPECT_EQ(list.Row(0).cells, (std::array<std::string, kColumnCount>{"", "预", "", "文件夹", "",
                                                                      "", "", "", "/new/"}));
  // Row 0 now has an empty name, so its full path is the folder text alone.
  EXPECT_EQ(list.FullPath(0), "/new/");
  EXPECT_EQ(list.Cell(3, kColType), "文本文档");
}

// Writes 5000 distinct type texts, then rewrites each with one of 4500, so texts repeat: rows 0
// and 4500 both get "U0". Every 499th row is checked.
TEST(FileList, ManyDistinctTypeTextsAllReadBack) {
  FileList list;
  for (int i = 0; i < 5000; ++i) list.AppendRow(RowOf({"f", "", "", "T" + std::to_string(i)}));
  for (int i = 0; i < 5000; ++i) list.SetCell(i, kColType, "U" + std::to_string(i % 4500));
  for (int i = 0; i < 5000; i += 499)
    EXPECT_EQ(list.Cell(i, kColType), "U" + std::to_string(i % 4500));
}

// RebaseFolder replaces the old prefix in every folder cell that starts with it and returns how
// many rows changed. The match includes the trailing slash, so "/a/bc/" is not below "/a/b/". Rows
// 0, 1 and 4 change, giving 3.
TEST(FileList, RebaseFolderMovesEveryRowBelowTheFolder) {
  FileList list;
  for (const char* folder : {"/a/b/", "/a/b/c/", "/a/bc/", "/x/", "/a/b/"})
    list.AppendRow(RowOf({"n", "", "", "", "", "", "", "", folder}));
  // Clears pending changes so the next TakeChanges shows only the rebase.
  list.TakeChanges();
  EXPECT_EQ(list.RebaseFolder("/a/b/", "/z/"), 3);
  std::vector<std::string> folders;
  for (int r = 0; r < list.RowCount(); ++r) folders.push_back(list.Cell(r, kColFolder));
  EXPECT_EQ(folders, (std::vector<std::string>{"/z/", "/z/c/", "/a/bc/", "/x/", "/z/"}));
  ListChanges c = list.TakeChanges();
  EXPECT_TRUE(c.first <= 0 && c.last >= 4);
  EXPECT_EQ(list.RebaseFolder("/none/", "/y/"), 0);
  // A rebase that matches no row records no change.
  EXPECT_FALSE(list.TakeChanges().any());

  // A folder renamed back to a text rows were added under meanwhile: both sets of rows follow
  // the next rename, and a removed row is no longer counted.
  list.AppendRow(RowOf({"m", "", "", "", "", "", "", "", "/a/b/"}));
  EXPECT_EQ(list.RebaseFolder("/z/", "/a/b/"), 3);
  list.RemoveRow(0);
  EXPECT_EQ(list.RebaseFolder("/a/b/", "/q/"), 3);
  folders.clear();
  for (int r = 0; r < list.RowCount(); ++r) folders.push_back(list.Cell(r, kColFolder));
  EXPECT_EQ(folders, (std::vector<std::string>{"/q/c/", "/a/bc/", "/x/", "/q/", "/q/"}));
  // Row 1 moves from "/a/bc/" into "/q/", so four rows now lie at or below "/q/".
  list.SetCell(1, kColFolder, "/q/");
  EXPECT_EQ(list.RebaseFolder("/q/", "/r/s/"), 4);
  EXPECT_EQ(list.FullPath(1), "/r/s/n");

  // A rename asks whether rows can lie below a path before it looks at the disk: every folder
  // a row has stood in, and every folder above it, may have rows below; nothing else.
  for (const char* folder : {"/", "/r/", "/r/s/", "/r/s/c/", "/a/bc/", "/x/", "/a/b/", "/z/"})
    EXPECT_TRUE(list.MayHaveRowsBelow(folder)) << folder;
  for (const char* folder : {"/r/s/n/", "/a/bc/n/", "/b/", "/r/s", "/y/"})
    EXPECT_FALSE(list.MayHaveRowsBelow(folder)) << folder;
  // Clearing the list also clears that record, so not even "/" may have rows below it.
  list.RemoveAllRows();
  EXPECT_FALSE(list.MayHaveRowsBelow("/"));
}

// Fifty rows named 0 to 6 repeating. Each row's id must map back to its current index after stable
// sorts, a removal, an append and a reverse sort by id.
TEST(FileList, RowsAreFoundByIdentityAfterSortsRemovalsAndAppends) {
  FileList list;
  std::vector<RowId> ids;
  for (int i = 0; i < 50; ++i)
    ids.push_back(list.IdOfRow(list.AppendRow(RowOf({std::to_string(i % 7)}))));
  auto check = [&] {
    for (int r = 0; r < list.RowCount(); ++r) {
      FileRow row;
      int index = -1;
      // FindRow fills both the row and its index and returns whether the id is present.
      ASSERT_TRUE(list.FindRow(list.IdOfRow(r), row, index));
      EXPECT_EQ(index, r);
      EXPECT_EQ(row.id, list.IdOfRow(r));
    }
  };
  check();
  list.SortRows(
      [](const RowView& a, const RowView& b) { return a.Cell(kColName) < b.Cell(kColName); });
  // Stable: equal names keep their order.
  for (int r = 1; r < list.RowCount(); ++r) {
    if (list.Cell(r, kColName) == list.Cell(r - 1, kColName)) {
      EXPECT_LT(list.IdOfRow(r - 1), list.IdOfRow(r));
    }
  }
  check();
  list.RemoveRow(3);
  list.AppendRow(RowOf({"new"}));
  check();
  EXPECT_EQ(list.RowOfId(ids[0]), 0);  // "0" sorts first and its first row is ids[0]
  list.SortRows([](const RowView& a, const RowView& b) { return a.id() > b.id(); });
  check();
  list.SortRows([](const RowView& a, const RowView& b) { return a.id() < b.id(); });
  check();
  list.RemoveAllRows();
  // After RemoveAllRows no id maps to a row.
  EXPECT_EQ(list.RowOfId(ids[1]), -1);
}

// An order that is not a permutation of the rows (short, repeated, out of range) changes
// nothing; a permutation moves the rows, the current row with them.
TEST(FileList, OrderRowsTakesOnlyAPermutation) {
  // The callback gets one RowView per row and returns the new order, where entry i is the old
  // index of the row placed at i. With rows "cab", the order {1, 2, 0} gives "abc", and the
  // current row 0 ("c") moves to index 2.
  FileList list;
  for (const char* n : {"c", "a", "b"}) list.AppendRow(RowOf({n}));
  list.SetCurrentRow(0);
  auto names = [&list] {
    std::string out;
    for (int r = 0; r < list.RowCount(); ++r) out += list.Cell(r, kColName);
    return out;
  };
  // The three orders are: too short, a repeated index, and an index of 3 for three rows.
  for (const std::vector<std::uint32_t>& bad :
       {std::vector<std::uint32_t>{1, 2}, {1, 1, 2}, {0, 1, 3}}) {
    list.OrderRows([&bad](const std::vector<RowView>&) { return bad; });
    EXPECT_EQ(names(), "cab");
  }
  list.OrderRows([](const std::vector<RowView>& rows) {
    EXPECT_EQ(rows.size(), 3u);
    return std::vector<std::uint32_t>{1, 2, 0};
  });
  EXPECT_EQ(names(), "abc");
  EXPECT_EQ(list.CurrentRow(), 2);
}

// The id of "a" is taken before sorting and then names row 0. Once that row is removed the list is
// "bc", so row 1 is "c".
TEST(FileList, RowIdsFollowRowsThroughSortAndRemoval) {
  FileList list;
  for (const char* n : {"c", "a", "b"}) {
    FileRow row;
    row.cells[kColName] = n;
    list.AppendRow(row);
  }
  RowId idOfA = list.IdOfRow(1);
  list.SortRows([](const FileRow& x, const FileRow& y) { return x.cells[0] < y.cells[0]; });
  EXPECT_EQ(list.RowOfId(idOfA), 0);
  list.RemoveRow(0);
  EXPECT_EQ(list.RowOfId(idOfA), -1);
  EXPECT_EQ(list.Cell(list.RowOfId(list.IdOfRow(1)), kColName), "c");
}

// While a second thread keeps sorting up and down, SetCellOfRow writes each preview through the
// row's id. Every preview must still land in the row whose name holds the same number, so an id
// lookup and its write cannot interleave with a sort moving rows.
TEST(FileList, CellsWrittenByIdentityLandInTheirRowsWhileSorting) {
  FileList list;
  std::vector<RowId> ids;
  for (int i = 0; i < 2000; ++i) {
    FileRow row;
    row.cells[kColName] = std::to_string(i);
    ids.push_back(list.IdOfRow(list.AppendRow(row)));
  }
  // Atomic because the sorter thread reads it while the main thread sets it.
  std::atomic<bool> done{false};
  std::thread sorter([&] {
    for (bool up = true; !done; up = !up)
      list.SortRows([up](const FileRow& a, const FileRow& b) {
        return up ? a.cells[0] < b.cells[0] : a.cells[0] > b.cells[0];
      });
  });
  for (int i = 0; i < 2000; ++i) list.SetCellOfRow(ids[i], kColPreview, std::to_string(i));
  done = true;
  sorter.join();
  // Once the sorter has stopped, each row's preview must equal its name.
  for (int r = 0; r < list.RowCount(); ++r)
    ASSERT_EQ(list.Cell(r, kColPreview), list.Cell(r, kColName)) << r;
}

// The listener fires once per batch until that batch is taken, so five appends notify once. Cell
// writes add no structure event: they widen a row span, here from 1 to 3.
TEST(FileList, ChangesAreBatched) {
  FileList list;
  int notified = 0;
  list.SetChangeListener([&] { ++notified; });
  for (int i = 0; i < 5; ++i) list.AppendRow({});
  EXPECT_EQ(notified, 1);
  ListChanges c = list.TakeChanges();
  ASSERT_EQ(c.events.size(), 1u);  // five appends arrive as one range
  EXPECT_EQ(c.events[0].kind, ListEventKind::Appended);
  EXPECT_EQ(c.events[0].first, 0);
  EXPECT_EQ(c.events[0].count, 5);
  EXPECT_EQ(c.rowCount, 5);
  list.SetCell(3, kColPreview, "x");
  list.SetCell(1, kColPreview, "y");
  EXPECT_EQ(notified, 2);
  c = list.TakeChanges();
  EXPECT_FALSE(c.structure());
  EXPECT_EQ(c.first, 1);
  EXPECT_EQ(c.last, 3);
  // Taking again with nothing pending gives an empty batch.
  EXPECT_FALSE(list.TakeChanges().any());
}

// Structure events keep their order. After row 1 of four is removed, the next append lands at
// index 3.
TEST(FileList, RemovalsAndResetsKeepTheirOrder) {
  FileList list;
  for (int i = 0; i < 4; ++i) list.AppendRow({});
  list.TakeChanges();
  list.RemoveRow(1);
  list.AppendRow({});
  ListChanges c = list.TakeChanges();
  ASSERT_EQ(c.events.size(), 2u);
  EXPECT_EQ(c.events[0].kind, ListEventKind::Removed);
  EXPECT_EQ(c.events[0].first, 1);
  EXPECT_EQ(c.events[1].kind, ListEventKind::Appended);
  EXPECT_EQ(c.events[1].first, 3);
  // A reset swallows what came before and after it; the view reloads rowCount rows.
  list.AppendRow({});
  list.SortRows([](const FileRow&, const FileRow&) { return false; });
  list.AppendRow({});
  c = list.TakeChanges();
  ASSERT_EQ(c.events.size(), 1u);
  EXPECT_EQ(c.events[0].kind, ListEventKind::Reset);
  EXPECT_EQ(c.rowCount, 6);
  // Many single removals become one reset.
  for (int i = 0; i < 300; ++i) list.AppendRow({});
  list.TakeChanges();
  // Three hundred removals, each of row 0.
  for (int i = 0; i < 300; ++i) list.RemoveRow(0);
  c = list.TakeChanges();
  ASSERT_EQ(c.events.size(), 1u);
  EXPECT_EQ(c.events[0].kind, ListEventKind::Reset);
}

// The ranges are inclusive and their ends are clipped to the row count, so {8, 20} over ten rows
// selects rows 8 and 9. The second argument sets the current row.
TEST(FileList, SelectionIsSetByRangesInOneCall) {
  FileList list;
  for (int i = 0; i < 10; ++i) list.AppendRow({});
  list.SetSelected(9, true);
  list.SetSelection({{1, 2}, {5, 5}, {8, 20}}, 5);
  EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1, 2, 5, 8, 9}));
  EXPECT_EQ(list.CurrentRow(), 5);
  // No ranges clear the selection, and -1 leaves no current row.
  list.SetSelection({}, -1);
  EXPECT_TRUE(list.SelectedRows().empty());
  EXPECT_EQ(list.CurrentRow(), -1);
}

}  // namespace
}  // namespace velnor
