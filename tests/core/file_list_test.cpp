#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/file_list.h"
#include "core/rename_record.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::CountingIconProvider;
using test::TempDir;

ColumnsShown AllColumns() {
  ColumnsShown c;
  c.shown.fill(true);
  return c;
}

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
  EXPECT_FALSE(list.Ticked(r));

  int f = list.AddFileRow(sub, AllColumns());
  EXPECT_EQ(list.Cell(f, kColName), "子目录");
  EXPECT_EQ(list.Cell(f, kColType), "文件夹");
  EXPECT_EQ(list.Cell(f, kColSize), "");  // a folder has no size of its own
  EXPECT_EQ(list.Cell(f, kColAttributes), "目录");

  // A path gone before it could be examined still gets its row, with no attributes to show.
  int gone = list.AddFileRow(dir.path() + "/gone.txt", AllColumns());
  EXPECT_EQ(list.Cell(gone, kColName), "gone.txt");
  EXPECT_EQ(list.Cell(gone, kColAttributes), "");
  EXPECT_EQ(list.Cell(gone, kColModified), "星期日,0年0月0日0时0分0秒0毫秒");
}

TEST(FileList, HiddenColumnsStayEmpty) {
  TempDir dir;
  FileList list;
  ColumnsShown defaults;  // preview, size and type shown
  int r = list.AddFileRow(dir.File("a.txt", "x"), defaults);
  EXPECT_EQ(list.Cell(r, kColSize), "1 B");
  EXPECT_FALSE(list.Cell(r, kColType).empty());
  for (int c : {kColAttributes, kColCreated, kColAccessed, kColModified})
    EXPECT_EQ(list.Cell(r, c), "") << c;
  EXPECT_EQ(list.Cell(r, kColFolder), dir.path() + "/");
}

TEST(FileList, IconCacheQueriesOncePerCacheableExtension) {
  TempDir dir;
  FileList list;
  CountingIconProvider icons;
  list.SetIconProvider(&icons);
  ColumnsShown cols;
  for (const char* name : {"x.doc", "y.doc", "p.exe", "q.exe", "A.DOC", "b.doc"})
    list.AddFileRow(dir.File(name), cols);
  // x.doc, p.exe, q.exe, A.DOC: "DOC" and "doc" are different keys; exe icons are never shared.
  EXPECT_EQ(icons.queries, 4);
  EXPECT_EQ(list.IconIndex(0), list.IconIndex(1));
  EXPECT_NE(list.IconIndex(2), list.IconIndex(3));
  list.AddFileRow(dir.Folder("f1"), cols);
  list.AddFileRow(dir.Folder("f2"), cols);
  EXPECT_EQ(icons.queries, 6);  // every folder gets its own

  list.ClearFileList();
  EXPECT_EQ(icons.resets, 1);
  list.AddFileRow(dir.path() + "/x.doc", cols);
  EXPECT_EQ(icons.queries, 7);  // the cache went with the clear
}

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

TEST(FileList, CellsWrittenByIdentityLandInTheirRowsWhileSorting) {
  FileList list;
  std::vector<RowId> ids;
  for (int i = 0; i < 2000; ++i) {
    FileRow row;
    row.cells[kColName] = std::to_string(i);
    ids.push_back(list.IdOfRow(list.AppendRow(row)));
  }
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
  for (int r = 0; r < list.RowCount(); ++r)
    ASSERT_EQ(list.Cell(r, kColPreview), list.Cell(r, kColName)) << r;
}

TEST(FileList, ChangesAreBatched) {
  FileList list;
  int notified = 0;
  list.SetChangeListener([&] { ++notified; });
  for (int i = 0; i < 5; ++i) list.AppendRow({});
  EXPECT_EQ(notified, 1);
  ListChanges c = list.TakeChanges();
  EXPECT_TRUE(c.structure);
  list.SetCell(3, kColPreview, "x");
  list.SetCell(1, kColPreview, "y");
  EXPECT_EQ(notified, 2);
  c = list.TakeChanges();
  EXPECT_FALSE(c.structure);
  EXPECT_EQ(c.first, 1);
  EXPECT_EQ(c.last, 3);
  EXPECT_FALSE(list.TakeChanges().any());
}

TEST(RenameRecord, ListsAppendAndClearTogether) {
  RenameRecord record;
  EXPECT_TRUE(record.IsRenameRecordEmpty());
  record.RecordNameChange(1, "old.txt");
  record.RecordTimeChange(2, {});
  EXPECT_FALSE(record.IsRenameRecordEmpty());
  RenameRecordData data = record.Snapshot();
  ASSERT_EQ(data.names.size(), 1u);
  EXPECT_EQ(data.names[0].oldName, "old.txt");
  EXPECT_EQ(data.times.size(), 1u);
  record.ClearRenameRecord();
  EXPECT_TRUE(record.IsRenameRecordEmpty());
}

}  // namespace
}  // namespace velnor
