// The rows of the main list: nine text cells, a tick, a selection mark and an icon per row.
// The one model of the rows; the window's list model is a view of it. Thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/fs.h"

namespace velnor {

class FolderHandles;

enum Column : int {
  kColName = 0,
  kColPreview = 1,
  kColSize = 2,
  kColType = 3,
  kColAttributes = 4,
  kColCreated = 5,
  kColAccessed = 6,
  kColModified = 7,
  kColFolder = 8,
  kColumnCount = 9,
};

// Header texts of the nine columns.
extern const std::array<const char*, kColumnCount> kColumnHeaders;

// Rows keep their identity through sorting and removal of other rows; undo finds its rows by it.
using RowId = std::uint64_t;

struct FileRow {
  std::array<std::string, kColumnCount> cells;
  RowId id = 0;
  FileIdentity identity;  // of the file when the row was made (unknown for a row made by hand)
  int icon = -1;
  bool ticked = false;
  bool selected = false;
};

class FileList;

namespace detail {
// A row as the list stores it: the folder and the type cell are indexes into tables shared by
// all rows; the other non-empty cells live in one heap block (null when all are empty).
struct StoredRow {
  RowId id = 0;
  FileIdentity identity;
  std::unique_ptr<char[]> cells;
  std::uint32_t folder = 0;
  std::uint32_t type = 0;  // 0: not in the type table (empty, or in the block)
  std::int32_t icon = -1;
  bool ticked = false;
  bool selected = false;
};
}  // namespace detail

// A row read in place inside the list, handed to SortRows' comparator or OrderRows' order;
// valid only during that call. Its texts are views into the list, so a sort copies no text.
class RowView {
 public:
  std::string_view Cell(int column) const;
  RowId id() const;
  int icon() const;
  bool ticked() const;
  bool selected() const;

 private:
  friend class FileList;
  RowView(const FileList& list, const detail::StoredRow& row) : list_(&list), row_(&row) {}
  const FileList* list_;
  const detail::StoredRow* row_;
};

// Which of the columns 1 to 8 are shown (column 0 always is).
struct ColumnsShown {
  std::array<bool, kColumnCount> shown{true, true, true, true, false, false, false, false, false};
  bool operator[](int column) const { return column == kColName || shown[column]; }
};

// How the rows changed since the last TakeChanges, in the order it happened, so a view can
// follow without reloading: rows appended at the end, single rows removed, or a reset (emptied,
// reordered, or too many removals to list). Changed cells, ticks and selections are one range in
// the numbering after the events.
enum class ListEventKind { Appended, Removed, Reset };
struct ListEvent {
  ListEventKind kind;
  int first = 0;  // Appended: first new row; Removed: the row removed
  int count = 0;  // Appended: rows added; Removed: 1
};

struct ListChanges {
  std::vector<ListEvent> events;
  int first = -1;
  int last = -1;
  int rowCount = 0;  // rows in the list when the changes were taken
  bool structure() const { return !events.empty(); }
  bool any() const { return structure() || first >= 0; }
};

// Names the theme icon of a path; the filling calls it on its worker, so it may not touch the
// window. The default asks the MIME database by extension.
using IconNamer = std::function<std::string(const std::string& path, bool isFolder)>;

class FileList {
 public:
  FileList() = default;
  FileList(const FileList&) = delete;
  FileList& operator=(const FileList&) = delete;

  int RowCount() const;
  std::string Cell(int row, int column) const;
  void SetCell(int row, int column, std::string text);
  // Writes a cell of the row with this identity, wherever it stands now (one step, so a sort
  // meanwhile cannot put the text into another row); nothing when the row is gone.
  void SetCellOfRow(RowId id, int column, std::string text);
  // The file behind the row was replaced by a rewrite of its own: the row takes its identity.
  void SetIdentityOfRow(RowId id, const FileIdentity& identity);
  bool Ticked(int row) const;
  void SetTicked(int row, bool ticked);
  bool Selected(int row) const;
  void SetSelected(int row, bool selected);
  std::vector<int> SelectedRows() const;
  int CurrentRow() const;
  void SetCurrentRow(int row);
  // Index of the row's icon in the icon name table; -1 for none.
  int IconIndex(int row) const;
  std::string IconName(int index) const;
  FileRow Row(int row) const;
  // Folder cell + name cell.
  std::string FullPath(int row) const;

  RowId IdOfRow(int row) const;
  // -1 when the row is gone.
  int RowOfId(RowId id) const;

  // A row for a full path with the column texts of the shown columns, not yet in the list: the
  // disk is read here, outside the list's lock, relative to the open folder in `folders` when
  // given (a filling goes folder by folder: no path is walked for each file).
  FileRow MakeFileRow(const std::string& path, const ColumnsShown& columns,
                      FolderHandles* folders = nullptr);
  // MakeFileRow and AppendRow in one.
  int AddFileRow(const std::string& path, const ColumnsShown& columns);
  // Makes room for `rows` rows in all, so a large filling does not move rows as it grows.
  void Reserve(std::size_t rows);
  // Appends a ready row (its id is assigned here).
  int AppendRow(FileRow row);
  // Appends ready rows under one lock and one notice; the vector is emptied.
  void AppendRows(std::vector<FileRow>& rows);
  // Removes every row and forgets the icons (the filling's clear).
  void ClearFileList();
  // Removes every row and nothing else.
  void RemoveAllRows();
  void RemoveRow(int row);
  // Empties one column (not the folder) in every row.
  void ClearColumn(int column);
  // 1 ticks every row, -1 unticks every row, 0 inverts every tick.
  void SetAllChecks(int mode);
  // Replaces the selection by these [first, last] row ranges, under one lock; the current row
  // is set too (-1 for none).
  void SetSelection(const std::vector<std::pair<int, int>>& ranges, int current);
  // Reorders the rows (stable); `less` compares two rows in place.
  void SortRows(const std::function<bool(const RowView&, const RowView&)>& less);
  // The same with a comparator on whole rows: copies every row out first, so it is for small
  // lists only.
  void SortRows(const std::function<bool(const FileRow&, const FileRow&)>& less);
  // Reorders the rows as `order` says, under the lock: it is given the rows as they stand and
  // returns their indexes in the new order (a sort that makes a key per row once). Anything but
  // a permutation of all the rows leaves them as they are.
  void OrderRows(
      const std::function<std::vector<std::uint32_t>(const std::vector<RowView>&)>& order);

  // Replaces the icon namer (null: the default); the icon table is kept.
  void SetIconNamer(IconNamer namer);
  // Called (from any thread) when the list goes from unchanged to changed; the receiver then
  // collects everything that changed meanwhile with TakeChanges.
  void SetChangeListener(std::function<void()> listener);
  ListChanges TakeChanges();

  // --- Rows by identity, for runs and undo ---------------------------------------------------
  // The identities of the ticked rows, in list order.
  std::vector<RowId> TickedRowIds() const;
  // The row with this identity and its index now, read in one step; false when it is gone.
  bool FindRow(RowId id, FileRow& row, int& index) const;
  // FindRow reading only the cells whose bit (1 << column) is set in `columns`; the others stay
  // empty. Spares the copies of a whole row where a run needs two or three cells.
  bool FindRowCells(RowId id, unsigned columns, FileRow& row, int* index = nullptr) const;
  // False when no row's folder lies at or below `folder` (folder text ending with the
  // separator); true may also mean that such rows were there once. A renamed row that cannot
  // have rows below it then needs no look at the disk.
  bool MayHaveRowsBelow(std::string_view folder) const;
  // Rows below a folder that was renamed or moved follow it: every folder cell that begins
  // with `oldFolder` (a folder path ending with the separator) gets `newFolder` in its place.
  // Returns the number of rows changed.
  int RebaseFolder(std::string_view oldFolder, std::string_view newFolder);
  // The byte length of the longest text of each column.
  std::array<std::size_t, kColumnCount> LongestCells() const;

 private:
  friend class RowView;

  using StoredRow = detail::StoredRow;
  // Interned texts (folders, types). The tables never shrink until the list is emptied; an
  // entry keeps its address, so the lookup's keys are views of the entries' texts.
  struct TextTable {
    struct Entry {
      std::string text;
      std::size_t rows = 0;  // rows using it
    };
    std::deque<Entry> entries;
    std::unordered_map<std::string_view, std::uint32_t> lookup;
    void Reset();
    std::uint32_t Intern(std::string_view text);
  };

  std::string_view CellLocked(const StoredRow& row, int column) const;
  void SetCellLocked(StoredRow& row, int column, std::string text);
  StoredRow StoreLocked(FileRow&& row);
  FileRow LoadLocked(const StoredRow& row) const;
  void Release(StoredRow& row);
  void ReleaseAllLocked();
  // Runs `reorder` on rows_ under the lock and keeps the current row.
  void ReorderLocked(const std::function<void()>& reorder);
  int IconFor(const std::string& path, bool isFolder);
  int IndexOfIdLocked(RowId id) const;
  int SearchIdLocked(RowId id) const;
  // Changes one row under the lock and notes it for the next TakeChanges.
  template <class Change>
  void ChangeRow(int row, Change&& change);
  void MarkRow(int row);
  void MarkEvent(ListEventKind kind, int first, int count);
  void Notify(bool wasClean);

  mutable std::mutex mutex_;
  std::vector<StoredRow> rows_;
  TextTable folders_;
  TextTable types_;
  // Every folder text of folders_ and each folder above it (texts ending with the separator).
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, TextHash, std::equal_to<>> folderPrefixes_;
  std::size_t longestPrefix_ = 0;  // the longest text in folderPrefixes_
  std::uint32_t InternFolderLocked(std::string_view folder);
  void AddFolderPrefixesLocked(std::string_view folder);
  int current_ = -1;
  RowId nextId_ = 1;
  // Ids grow as rows are appended, so rows not reordered since are found by a binary search
  // over rows_; after a sort, byId_ holds the row indexes in id order. Rebuilt lazily.
  mutable std::vector<std::uint32_t> byId_;
  mutable bool indexValid_ = true;
  // The row found last: runs ask for the same row, or the next, many times in a row.
  mutable std::size_t lastFound_ = 0;

  mutable std::mutex iconMutex_;
  IconNamer iconNamer_;
  std::vector<std::string> iconNames_;
  std::unordered_map<std::string, int> iconByName_;
  std::unordered_map<std::string, int> iconByExtension_;

  std::function<void()> listener_;
  ListChanges changes_;
};

}  // namespace velnor
