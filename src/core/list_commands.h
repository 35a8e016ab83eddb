// Commands on the list as a whole: the row information copied to the clipboard, the order of a
// header click, which columns need their content's width, and the find.
#pragma once

#include <string>

#include "core/file_list.h"
#include "core/workspace.h"

namespace velnor {

// The copy choices beyond the nine columns.
inline constexpr int kCopyAllData = 9;
inline constexpr int kCopyFullPath = 10;

// The lines of the highlighted rows, from the top: one column's text, the non-empty cells joined
// by " - " (kCopyAllData) or the full path (kCopyFullPath); empty lines are left out and the
// rest joined by CR LF.
std::string RowInformationText(const FileList& list, int choice);

// Orders the rows by one column: sizes by the bytes they stand for, times by their instant, every
// other column (names, new names, types, attributes, folders) in the order names are read
// (platform/name_order.h). Rows of equal cells keep a fixed order, so descending is the exact
// reverse of ascending.
void SortByColumn(FileList& list, int column, bool ascending);

struct FindOptions {
  std::string text;
  int column = kColName;
  bool allColumns = false;
  bool wildcard = false;
  bool regex = false;
  bool caseSensitive = false;
  bool fuzzy = false;
};

// Searches the rows after `lastFound` (1-based; 0 from the top) and tells the user what it found
// or that nothing is left. Returns the 1-based row found, or 0 (also for an empty text or list).
int FindListRow(Workspace& ws, const FindOptions& options, int lastFound);

}  // namespace velnor
