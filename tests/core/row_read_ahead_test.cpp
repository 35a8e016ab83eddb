#include "core/row_read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace velnor {
namespace {

// The loop takes every row in order while the helper reads ahead; rows passed over, renamed or
// removed meanwhile must still give the fact of the file the loop names, never another row's.
TEST(RowReadAhead, EachRowGetsTheFactOfItsOwnFileWhateverChangesMeanwhile) {
  FileList list;
  std::vector<RowId> ids;
  for (int i = 0; i < 3000; ++i) {
    FileRow row;
    row.cells[kColName] = "f" + std::to_string(i);
    row.cells[kColFolder] = "/d/";
    ids.push_back(list.IdOfRow(list.AppendRow(std::move(row))));
  }
  std::atomic<int> reads{0};
  RowReadAhead<std::string> ahead(list, ids,
                                  [&](const std::string& folder, const std::string& name,
                                      FolderHandles&) {
                                    ++reads;
                                    return folder + name;
                                  });
  FolderHandles folders;
  int asked = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i % 7 == 3) continue;  // a row the loop passes over
    std::string name = "f" + std::to_string(i);
    // A row renamed after the helper may have read it: the loop's own name counts.
    if (i % 11 == 5) {
      name += "-renamed";
      list.SetCellOfRow(ids[i], kColName, name);
    }
    EXPECT_EQ(ahead.Take(ids[i], "/d/", name, folders), "/d/" + name) << i;
    ++asked;
  }
  // A row the loop never heard of is read on the spot.
  EXPECT_EQ(ahead.Take(999999, "/e/", "x", folders), "/e/x");
  EXPECT_GE(reads.load(), asked);
}

}  // namespace
}  // namespace velnor
