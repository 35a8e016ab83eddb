/*
 * Holds the file list's rows behind one mutex in a compact form: each StoredRow keeps its id,
 * flags, an interned folder index, a type index and a packed block with the other non-empty cells,
 * and every read turns these back into text through CellLocked. Each change is recorded under the
 * lock as a dirty row range plus a list of append, remove and reset events. Notify calls the
 * listener only when that record was empty before, and TakeChanges hands it over and clears it.
 * Rows are also found by id through a cached index that appends, removals and reorders mark stale.
 * Icon names live under a second mutex.
 */
#include "core/file_list.h"

#include <algorithm>
#include <cstring>

#include "platform/file_text.h"
#include "platform/folder_handles.h"
#include "platform/fs.h"

namespace velnor {

const std::array<const char*, kColumnCount> kColumnHeaders = {
    "文件名称", "文件预览", "文件大小", "文件类型", "文件属性",
    "创建时间", "访问时间", "修改时间", "所属目录",
};

namespace {

// More single removals than this in one batch are sent as a reset: a view reloads faster than it
// removes that many rows one by one.
constexpr std::size_t kMaxEvents = 256;

// Type texts are few (one per extension); a list whose type cells were written with many
// distinct texts keeps the rest in the rows' blocks rather than grow the table without end.
constexpr std::size_t kMaxTypes = 4096;

// Negative and past-the-end indexes both fail; every by-index accessor checks this under the lock.
template <class Rows>
bool Valid(const Rows& rows, int row) {
  return row >= 0 && row < static_cast<int>(rows.size());
}

// A row's cell block: a 16-bit mask of the columns present, then each present cell's length
// (one byte, or 0xFF and four bytes for a length of 255 or more), then the texts, all in column
// order. Only non-empty cells are present.
using CellViews = std::array<std::string_view, kColumnCount>;

// Moves `p` past one length: a byte below 0xFF is the length itself, while 0xFF is followed by a
// four-byte length in host byte order, so a 300-byte cell takes five length bytes.
std::uint32_t ReadLength(const unsigned char*& p) {
  if (*p != 0xFF) return *p++;
  std::uint32_t length;
  std::memcpy(&length, p + 1, sizeof length);
  p += 1 + sizeof length;
  return length;
}

// Finds one cell without unpacking the others. The loop reads every length, including those after
// `column`, because the texts begin only after the last length. A null block or a clear mask bit
// gives an empty view.
std::string_view BlockCell(const char* block, int column) {
  if (!block) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(block);
  // The mask is stored low byte first.
  const unsigned mask = p[0] | (p[1] << 8);
  if (!(mask & (1u << column))) return {};
  p += 2;
  std::size_t offset = 0, length = 0;
  for (int c = 0; c < kColumnCount; ++c) {
    if (!(mask & (1u << c))) continue;
    const std::uint32_t n = ReadLength(p);
    if (c < column)
      offset += n;
    else if (c == column)
      length = n;
  }
  // With mask 0b101 and lengths 3 and 4, column 2 gets offset 3 and length 4, counted from just
  // past both length bytes.
  return {reinterpret_cast<const char*>(p) + offset, length};
}

// Absent columns are left empty; the views point into `block` and last only as long as it does.
void UnpackBlock(const char* block, CellViews& cells) {
  cells = {};
  if (!block) return;
  const auto* p = reinterpret_cast<const unsigned char*>(block);
  const unsigned mask = p[0] | (p[1] << 8);
  p += 2;
  // All lengths are read first, because the texts start after the last of them.
  std::array<std::uint32_t, kColumnCount> lengths{};
  for (int c = 0; c < kColumnCount; ++c)
    if (mask & (1u << c)) lengths[c] = ReadLength(p);
  const char* text = reinterpret_cast<const char*>(p);
  for (int c = 0; c < kColumnCount; ++c) {
    cells[c] = {text, lengths[c]};
    text += lengths[c];
  }
}

// A row with no non-empty cell gets a null block, which BlockCell and UnpackBlock read as all
// empty. The size is 2 mask bytes plus, per cell, 1 or 5 length bytes and the text: cells of 3 and
// 300 bytes take 2 + 1 + 3 + 5 + 300 = 311 bytes.
std::unique_ptr<char[]> PackBlock(const CellViews& cells) {
  unsigned mask = 0;
  std::size_t size = 2;
  for (int c = 0; c < kColumnCount; ++c) {
    if (cells[c].empty()) continue;
    mask |= 1u << c;
    // A length of exactly 255 already needs the long form, because 0xFF marks it.
    size += (cells[c].size() < 0xFF ? 1 : 5) + cells[c].size();
  }
  if (mask == 0) return nullptr;
  // The bytes start uninitialised; each one is written below.
  auto block = std::make_unique_for_overwrite<char[]>(size);
  auto* p = reinterpret_cast<unsigned char*>(block.get());
  *p++ = mask & 0xFF;
  *p++ = mask >> 8;
  // Lengths go in one pass and texts in a second, the layout that BlockCell and UnpackBlock read.
  for (const std::string_view cell : cells) {
    if (cell.empty()) continue;
    if (cell.size() < 0xFF) {
      *p++ = static_cast<unsigned char>(cell.size());
    } else {
      const auto length = static_cast<std::uint32_t>(cell.size());
      *p++ = 0xFF;
      std::memcpy(p, &length, sizeof length);
      p += sizeof length;
    }
  }
  for (const std::string_view cell : cells) {
    // An empty cell's view may hold no pointer at all, which memcpy must not be given even
    // for no bytes.
    if (cell.empty()) continue;
    std::memcpy(p, cell.data(), cell.size());
    p += cell.size();
  }
  return block;
}

}  // namespace

// --- Stored rows ---------------------------------------------------------------------------------

void FileList::TextTable::Reset() {
  // Entry 0 is always the empty text, so a row whose type index is 0 reads its type from its
  // block. The lookup keys are views into the entries' own strings.
  lookup.clear();
  entries.clear();
  entries.push_back({});  // index 0: the empty text
  lookup.emplace(std::string_view(entries[0].text), 0);
}

// Returns the index of an equal text already stored, or appends the text. An index stays the same
// until Reset.
std::uint32_t FileList::TextTable::Intern(std::string_view text) {
  if (entries.empty()) Reset();
  auto it = lookup.find(text);
  if (it != lookup.end()) return it->second;
  const auto index = static_cast<std::uint32_t>(entries.size());
  entries.push_back({std::string(text), 0});
  lookup.emplace(std::string_view(entries.back().text), index);
  return index;
}

// Only a folder text new to the table has its prefixes recorded for MayHaveRowsBelow.
std::uint32_t FileList::InternFolderLocked(std::string_view folder) {
  const std::size_t known = folders_.entries.size();
  const std::uint32_t index = folders_.Intern(folder);
  if (folders_.entries.size() != known) AddFolderPrefixesLocked(folder);
  return index;
}

// Adds each prefix that ends in a separator, walking upwards. For /a/b/ it adds /a/b/, then /a/,
// then /. It stops at the first prefix already present, at the root, or when no separator is left
// above. A text that does not end in a separator adds no prefix.
void FileList::AddFolderPrefixesLocked(std::string_view folder) {
  longestPrefix_ = std::max(longestPrefix_, folder.size());
  // From the folder itself upwards; a prefix already known has its own prefixes known too.
  std::size_t end = folder.size();
  while (end > 0 && folder[end - 1] == kPathSeparator) {
    if (!folderPrefixes_.emplace(folder.substr(0, end)).second || end < 2) return;
    const std::size_t above = folder.rfind(kPathSeparator, end - 2);
    if (above == std::string_view::npos) return;
    end = above + 1;
  }
}

// Expects `folder` to end in a separator, as the stored prefixes do. Prefixes are not removed when
// their rows go, so true means only that rows may be there.
bool FileList::MayHaveRowsBelow(std::string_view folder) const {
  std::lock_guard lock(mutex_);
  // A path longer than every folder of the list has no rows below it: a flat list answers
  // without a lookup.
  return folder.size() <= longestPrefix_ && folderPrefixes_.find(folder) != folderPrefixes_.end();
}

// The folder comes from the folder table, a type with a nonzero index from the type table, and any
// other cell from the block. The empty-table check covers a list never filled, where no folder
// entry exists yet.
std::string_view FileList::CellLocked(const StoredRow& row, int column) const {
  if (column == kColFolder)
    return folders_.entries.empty() ? std::string_view() : folders_.entries[row.folder].text;
  if (column == kColType && row.type != 0) return types_.entries[row.type].text;
  return BlockCell(row.cells.get(), column);
}

// Writes one cell and keeps the tables' row counts right.
void FileList::SetCellLocked(StoredRow& row, int column, std::string text) {
  if (column == kColFolder) {
    const std::uint32_t folder = InternFolderLocked(text);
    // Decremented after Intern, so a row set to its own folder ends with the count it started
    // with.
    --folders_.entries[row.folder].rows;
    ++folders_.entries[folder].rows;
    row.folder = folder;
    return;
  }
  // A same-length text overwrites its bytes in the block, so the layout is unchanged; renaming
  // a.txt to b.txt is such a case. The type column is excluded because its text may live in the
  // type table, and an empty text is excluded because dropping a cell changes the mask.
  if (column != kColType && !text.empty()) {
    // A text of the old one's length (a renamed row often has one) is written in place.
    const std::string_view old = BlockCell(row.cells.get(), column);
    if (old.size() == text.size()) {
      std::memcpy(row.cells.get() + (old.data() - row.cells.get()), text.data(), text.size());
      return;
    }
  }
  CellViews cells;
  UnpackBlock(row.cells.get(), cells);
  // A type text goes to the type table while the table has room or already holds it, and the block
  // cell is left empty. Otherwise the text goes in the block with type index 0. Clearing the cell
  // clears both.
  if (column == kColType) {
    row.type = 0;
    if (!text.empty() && (types_.entries.size() < kMaxTypes || types_.lookup.count(text))) {
      row.type = types_.Intern(text);
      text.clear();
    }
  }
  // An empty text drops the column from the mask when repacked.
  cells[column] = text;
  row.cells = PackBlock(cells);
}

// Interns and counts the folder, interns the type under the same kMaxTypes rule as SetCellLocked,
// and leaves the folder cell out of the block because the folder index stands for it.
FileList::StoredRow FileList::StoreLocked(FileRow&& row) {
  StoredRow stored;
  stored.id = row.id;
  stored.identity = row.identity;
  stored.icon = row.icon;
  stored.ticked = row.ticked;
  stored.selected = row.selected;
  stored.folder = InternFolderLocked(row.cells[kColFolder]);
  ++folders_.entries[stored.folder].rows;
  std::string& type = row.cells[kColType];
  if (!type.empty() && (types_.entries.size() < kMaxTypes || types_.lookup.count(type))) {
    stored.type = types_.Intern(type);
    // Cleared so the block does not hold the type a second time.
    type.clear();
  }
  CellViews cells;
  for (int c = 0; c < kColumnCount; ++c)
    if (c != kColFolder) cells[c] = row.cells[c];
  stored.cells = PackBlock(cells);
  return stored;
}

// Each cell is copied out through CellLocked into owned strings.
FileRow FileList::LoadLocked(const StoredRow& stored) const {
  FileRow row;
  row.id = stored.id;
  row.identity = stored.identity;
  row.icon = stored.icon;
  row.ticked = stored.ticked;
  row.selected = stored.selected;
  for (int c = 0; c < kColumnCount; ++c) row.cells[c] = CellLocked(stored, c);
  return row;
}

// Drops the row's share of its folder entry along with its block; the entry itself stays in the
// table.
void FileList::Release(StoredRow& row) {
  --folders_.entries[row.folder].rows;
  row.cells.reset();
}

// Takes no lock. The RowViews made in this file exist only inside ReorderLocked's call, which
// holds mutex_ while they are read.
std::string_view RowView::Cell(int column) const {
  if (column < 0 || column >= kColumnCount) return {};
  return list_->CellLocked(*row_, column);
}
RowId RowView::id() const { return row_->id; }
int RowView::icon() const { return row_->icon; }
bool RowView::ticked() const { return row_->ticked; }
bool RowView::selected() const { return row_->selected; }

// --- Rows by index -------------------------------------------------------------------------------

int FileList::RowCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(rows_.size());
}

std::string FileList::Cell(int row, int column) const {
  std::lock_guard lock(mutex_);
  if (!Valid(rows_, row) || column < 0 || column >= kColumnCount) return {};
  return std::string(CellLocked(rows_[row], column));
}

// The listener is notified after the lock is released.
template <class Change>
void FileList::ChangeRow(int row, Change&& change) {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    if (!Valid(rows_, row)) return;
    change(rows_[row]);
    wasClean = !changes_.any();
    MarkRow(row);
  }
  Notify(wasClean);
}

void FileList::SetCell(int row, int column, std::string text) {
  if (column < 0 || column >= kColumnCount) return;
  ChangeRow(row, [&](StoredRow& r) { SetCellLocked(r, column, std::move(text)); });
}

// Finds the row by id, so it still reaches the right row after a reorder.
void FileList::SetCellOfRow(RowId id, int column, std::string text) {
  if (column < 0 || column >= kColumnCount) return;
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    int row = IndexOfIdLocked(id);
    if (row < 0) return;
    SetCellLocked(rows_[row], column, std::move(text));
    wasClean = !changes_.any();
    MarkRow(row);
  }
  Notify(wasClean);
}

// Identity is not a shown cell, so no change is marked and no listener is called.
void FileList::SetIdentityOfRow(RowId id, const FileIdentity& identity) {
  std::lock_guard lock(mutex_);
  if (int row = IndexOfIdLocked(id); row >= 0) rows_[row].identity = identity;
}

bool FileList::Ticked(int row) const {
  std::lock_guard lock(mutex_);
  return Valid(rows_, row) && rows_[row].ticked;
}

void FileList::SetTicked(int row, bool ticked) {
  ChangeRow(row, [&](StoredRow& r) { r.ticked = ticked; });
}

bool FileList::Selected(int row) const {
  std::lock_guard lock(mutex_);
  return Valid(rows_, row) && rows_[row].selected;
}

void FileList::SetSelected(int row, bool selected) {
  ChangeRow(row, [&](StoredRow& r) { r.selected = selected; });
}

std::vector<int> FileList::SelectedRows() const {
  std::lock_guard lock(mutex_);
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (rows_[i].selected) out.push_back(i);
  return out;
}

int FileList::CurrentRow() const {
  std::lock_guard lock(mutex_);
  return Valid(rows_, current_) ? current_ : -1;
}

void FileList::SetCurrentRow(int row) {
  std::lock_guard lock(mutex_);
  current_ = Valid(rows_, row) ? row : -1;
}

int FileList::IconIndex(int row) const {
  std::lock_guard lock(mutex_);
  return Valid(rows_, row) ? rows_[row].icon : -1;
}

FileRow FileList::Row(int row) const {
  std::lock_guard lock(mutex_);
  return Valid(rows_, row) ? LoadLocked(rows_[row]) : FileRow{};
}

std::string FileList::IconName(int index) const {
  std::lock_guard lock(iconMutex_);
  return index >= 0 && index < static_cast<int>(iconNames_.size()) ? iconNames_[index]
                                                                    : std::string();
}

// Folder texts made by MakeFileRow already end in a separator, so the name is appended directly.
std::string FileList::FullPath(int row) const {
  std::lock_guard lock(mutex_);
  if (!Valid(rows_, row)) return {};
  std::string path(CellLocked(rows_[row], kColFolder));
  path += CellLocked(rows_[row], kColName);
  return path;
}

RowId FileList::IdOfRow(int row) const {
  std::lock_guard lock(mutex_);
  return Valid(rows_, row) ? rows_[row].id : 0;
}

int FileList::RowOfId(RowId id) const {
  std::lock_guard lock(mutex_);
  return IndexOfIdLocked(id);
}

// Tries the row found last and the one after it before searching, so a walk in id order mostly
// skips the search. Each hit is checked against the id, so a stale lastFound_ costs only a search.
int FileList::IndexOfIdLocked(RowId id) const {
  // Ids are unique: a row that bears the id is the row, whatever moved since.
  for (std::size_t at : {lastFound_, lastFound_ + 1})
    if (at < rows_.size() && rows_[at].id == id) return static_cast<int>(lastFound_ = at);
  const int found = SearchIdLocked(id);
  if (found >= 0) lastFound_ = static_cast<std::size_t>(found);
  return found;
}

// Rebuilds the id index lazily after it was marked stale. When rows are already in id order, byId_
// stays empty and rows_ itself is binary-searched. Otherwise byId_ holds row indexes sorted by id:
// ids 5, 3, 9 give byId_ 1, 0, 2, and id 9 is found through byId_[2] = 2.
int FileList::SearchIdLocked(RowId id) const {
  if (!indexValid_) {
    byId_.clear();
    const bool ordered =
        std::is_sorted(rows_.begin(), rows_.end(),
                       [](const StoredRow& a, const StoredRow& b) { return a.id < b.id; });
    if (!ordered) {
      byId_.resize(rows_.size());
      for (std::uint32_t i = 0; i < byId_.size(); ++i) byId_[i] = i;
      std::sort(byId_.begin(), byId_.end(),
                [this](std::uint32_t a, std::uint32_t b) { return rows_[a].id < rows_[b].id; });
    }
    // Releases the capacity of an earlier index when the rows are now in order.
    byId_.shrink_to_fit();
    indexValid_ = true;
  }
  if (byId_.empty()) {
    auto it = std::lower_bound(rows_.begin(), rows_.end(), id,
                               [](const StoredRow& r, RowId wanted) { return r.id < wanted; });
    return it != rows_.end() && it->id == id ? static_cast<int>(it - rows_.begin()) : -1;
  }
  auto it = std::lower_bound(byId_.begin(), byId_.end(), id, [this](std::uint32_t r, RowId wanted) {
    return rows_[r].id < wanted;
  });
  return it != byId_.end() && rows_[*it].id == id ? static_cast<int>(*it) : -1;
}

// Caches an icon index per extension, with folders under "/", and one index per icon name, so
// extensions whose names match share an icon. The namer runs without the lock. When two threads
// name one extension at once, emplace keeps the first result in each map.
int FileList::IconFor(const std::string& path, bool isFolder) {
  std::string ext = isFolder ? std::string("/") : ExtensionOfPath(path);
  IconNamer namer;
  {
    std::lock_guard lock(iconMutex_);
    auto it = iconByExtension_.find(ext);
    if (it != iconByExtension_.end()) return it->second;
    namer = iconNamer_;
  }
  std::string name = namer ? namer(path, isFolder) : IconNameOf(ExtensionOfPath(path), isFolder);
  std::lock_guard lock(iconMutex_);
  auto [named, fresh] = iconByName_.emplace(name, static_cast<int>(iconNames_.size()));
  if (fresh) iconNames_.push_back(name);
  iconByExtension_.emplace(ext, named->second);
  return named->second;
}

// Always fills the folder (a separator appended) and the name; other cells are filled only for the
// columns shown, and folders get no size. With `folders`, the path is examined through the folder
// handles, otherwise directly.
FileRow FileList::MakeFileRow(const std::string& path, const ColumnsShown& columns,
                              FolderHandles* folders) {
  FileRow row;
  row.cells[kColFolder] = FolderOfPath(path) + kPathSeparator;
  row.cells[kColName] = FileNameOfPath(path);
  const std::string& folder = row.cells[kColFolder];
  const std::string& name = row.cells[kColName];
  PathInfo info = folders ? folders->Examine(folder, name) : ExaminePath(path);
  bool isFolder = info.isDirectory;
  row.identity = info.identity;
  row.icon = IconFor(path, isFolder);
  if (columns[kColSize] && !isFolder) row.cells[kColSize] = SizeText(info.size);
  if (columns[kColType])
    row.cells[kColType] = isFolder ? "文件夹" : TypeText(ExtensionOfPath(path));
  if (columns[kColAttributes]) {
    // A path that cannot be examined has no attributes; -1 would read as all five of them.
    int bits = GetAttributes(path);
    row.cells[kColAttributes] = bits < 0 ? std::string() : AttributeText(bits);
  }
  // Times are read once for any of the three time columns.
  if (columns[kColCreated] || columns[kColAccessed] || columns[kColModified]) {
    FileTimes times = folders ? folders->ReadTimes(folder, name) : ReadFileTimes(path);
    if (columns[kColCreated]) row.cells[kColCreated] = FileTimeText(times.created);
    if (columns[kColAccessed]) row.cells[kColAccessed] = FileTimeText(times.accessed);
    if (columns[kColModified]) row.cells[kColModified] = FileTimeText(times.modified);
  }
  return row;
}

int FileList::AddFileRow(const std::string& path, const ColumnsShown& columns) {
  return AppendRow(MakeFileRow(path, columns));
}

void FileList::Reserve(std::size_t rows) {
  std::lock_guard lock(mutex_);
  rows_.reserve(rows);
}

// Ids come from nextId_ and only grow. The index is still marked stale, because earlier rows may
// have been reordered.
int FileList::AppendRow(FileRow row) {
  bool wasClean;
  int index;
  {
    std::lock_guard lock(mutex_);
    row.id = nextId_++;
    index = static_cast<int>(rows_.size());
    rows_.push_back(StoreLocked(std::move(row)));
    indexValid_ = false;
    wasClean = !changes_.any();
    // An append right after a previous Appended event merges into it (see MarkEvent).
    MarkEvent(ListEventKind::Appended, index, 1);
  }
  Notify(wasClean);
  return index;
}

// All rows are stored under one lock as a single Appended event; the caller's vector is left
// empty.
void FileList::AppendRows(std::vector<FileRow>& rows) {
  if (rows.empty()) return;
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    int first = static_cast<int>(rows_.size());
    for (FileRow& row : rows) {
      row.id = nextId_++;
      rows_.push_back(StoreLocked(std::move(row)));
    }
    indexValid_ = false;
    wasClean = !changes_.any();
    MarkEvent(ListEventKind::Appended, first, static_cast<int>(rows.size()));
  }
  rows.clear();
  Notify(wasClean);
}

void FileList::ClearFileList() {
  // The icon table stays: its names are the same for the next filling, and a view may still
  // hold indexes into it until it has seen the reset.
  RemoveAllRows();
}

// Resets every table and the index along with the rows. An empty list is trivially in id order, so
// the index counts as valid.
void FileList::RemoveAllRows() {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    rows_.clear();
    rows_.shrink_to_fit();
    folders_.Reset();
    folderPrefixes_.clear();
    longestPrefix_ = 0;
    types_.Reset();
    current_ = -1;
    byId_.clear();
    byId_.shrink_to_fit();
    indexValid_ = true;
    wasClean = !changes_.any();
    MarkEvent(ListEventKind::Reset, 0, 0);
  }
  Notify(wasClean);
}

// Keeps current_ on the same row: it is cleared if it was the removed row and moved up one if it
// came after it.
void FileList::RemoveRow(int row) {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    if (!Valid(rows_, row)) return;
    Release(rows_[row]);
    rows_.erase(rows_.begin() + row);
    if (current_ == row) current_ = -1;
    else if (current_ > row) --current_;
    indexValid_ = false;
    wasClean = !changes_.any();
    // The changed range was counted before the removal; widen it rather than let it point one off.
    if (changes_.first > row) --changes_.first;
    MarkEvent(ListEventKind::Removed, row, 1);
  }
  Notify(wasClean);
}

// The folder column is refused because every row has a folder. No listener is called when nothing
// is pending afterwards.
void FileList::ClearColumn(int column) {
  if (column < 0 || column >= kColumnCount || column == kColFolder) return;
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    wasClean = !changes_.any();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      StoredRow& r = rows_[i];
      // A type cell counts as present when either its table index or its block text is set.
      const bool empty = column == kColType ? r.type == 0 && BlockCell(r.cells.get(), column).empty()
                                            : BlockCell(r.cells.get(), column).empty();
      if (empty) continue;
      SetCellLocked(r, column, {});
      MarkRow(static_cast<int>(i));
    }
    if (!changes_.any()) return;
  }
  Notify(wasClean);
}

// Mode 0 flips each tick, a positive mode ticks all rows, and a negative one unticks all. Marking
// the first and last rows makes the dirty range the whole list.
void FileList::SetAllChecks(int mode) {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    for (StoredRow& r : rows_) r.ticked = mode == 0 ? !r.ticked : mode > 0;
    wasClean = !changes_.any();
    if (!rows_.empty()) {
      MarkRow(0);
      MarkRow(static_cast<int>(rows_.size()) - 1);
    }
  }
  Notify(wasClean);
}

// Sorts the stored rows in place through RowViews, so no row is expanded. The sort is stable, so
// equal rows keep their order.
void FileList::SortRows(const std::function<bool(const RowView&, const RowView&)>& less) {
  ReorderLocked([&] {
    std::stable_sort(rows_.begin(), rows_.end(), [&](const StoredRow& a, const StoredRow& b) {
      return less(RowView(*this, a), RowView(*this, b));
    });
  });
}

// Copies every row out for a comparator that needs FileRows, sorts indexes over the copies, then
// moves the stored rows into that order.
void FileList::SortRows(const std::function<bool(const FileRow&, const FileRow&)>& less) {
  ReorderLocked([&] {
    std::vector<FileRow> copies;
    copies.reserve(rows_.size());
    for (const StoredRow& row : rows_) copies.push_back(LoadLocked(row));
    std::vector<std::uint32_t> order(rows_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return less(copies[a], copies[b]); });
    std::vector<StoredRow> sorted;
    sorted.reserve(rows_.size());
    for (std::uint32_t i : order) sorted.push_back(std::move(rows_[i]));
    rows_.swap(sorted);
  });
}

// `order` must return a permutation of row indexes. For three rows, {2, 0, 1} puts the old third
// row first. A result of the wrong size, or with an index out of range or repeated (such as {2, 2,
// 0}), leaves the rows unmoved, though a reset is still reported.
void FileList::OrderRows(
    const std::function<std::vector<std::uint32_t>(const std::vector<RowView>&)>& order) {
  ReorderLocked([&] {
    std::vector<RowView> views;
    views.reserve(rows_.size());
    for (const StoredRow& row : rows_) views.push_back(RowView(*this, row));
    const std::vector<std::uint32_t> wanted = order(views);
    if (wanted.size() != rows_.size()) return;
    std::vector<bool> seen(rows_.size());
    for (std::uint32_t i : wanted) {
      if (i >= seen.size() || seen[i]) return;
      seen[i] = true;
    }
    std::vector<StoredRow> sorted;
    sorted.reserve(rows_.size());
    for (std::uint32_t i : wanted) sorted.push_back(std::move(rows_[i]));
    rows_.swap(sorted);
  });
}

// Restores current_ by id, because its old index no longer names the same row. Every reorder is
// reported as one Reset.
void FileList::ReorderLocked(const std::function<void()>& reorder) {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    // Id 0 stands for no current row, and then none is restored.
    RowId currentId = Valid(rows_, current_) ? rows_[current_].id : 0;
    reorder();
    current_ = -1;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
      if (currentId && rows_[i].id == currentId) current_ = i;
    indexValid_ = false;
    wasClean = !changes_.any();
    MarkEvent(ListEventKind::Reset, 0, 0);
  }
  Notify(wasClean);
}

// Replaces the selection with inclusive ranges clamped to the list. With 10 rows, (-3, 2) selects
// 0 to 2 and (8, 20) selects 8 to 9. A range wholly outside the list ends with first past last and
// selects nothing.
void FileList::SetSelection(const std::vector<std::pair<int, int>>& ranges, int current) {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    const int n = static_cast<int>(rows_.size());
    int lo = n, hi = -1;
    for (StoredRow& r : rows_) r.selected = false;
    for (auto [first, last] : ranges) {
      first = std::max(first, 0);
      last = std::min(last, n - 1);
      for (int i = first; i <= last; ++i) rows_[i].selected = true;
      if (first <= last) {
        lo = std::min(lo, first);
        hi = std::max(hi, last);
      }
    }
    current_ = Valid(rows_, current) ? current : -1;
    wasClean = !changes_.any();
    // The view that set the selection already shows it; only other views need the notice.
    if (hi >= 0) {
      MarkRow(lo);
      MarkRow(hi);
    }
  }
  Notify(wasClean);
}

// The per-extension cache is dropped so later rows are named anew; names already assigned keep
// their indexes.
void FileList::SetIconNamer(IconNamer namer) {
  std::lock_guard lock(iconMutex_);
  iconNamer_ = std::move(namer);
  iconByExtension_.clear();
}

void FileList::SetChangeListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

// Leaves no changes pending, so the next change notifies again. rowCount is the count at
// hand-over.
ListChanges FileList::TakeChanges() {
  std::lock_guard lock(mutex_);
  ListChanges out = std::move(changes_);
  changes_ = {};
  out.rowCount = static_cast<int>(rows_.size());
  return out;
}

// Widens the dirty range to include `row`; a negative first means the range is empty.
void FileList::MarkRow(int row) {
  if (changes_.first < 0 || row < changes_.first) changes_.first = row;
  if (row > changes_.last) changes_.last = row;
}

// After a Reset, no further event is kept. An Appended event that starts where the last one ends
// grows it, so appends at 10 (count 5) then at 15 (count 2) become one event at 10 with count 7. A
// Reset, or reaching 256 events, replaces everything with a single Reset and clears the dirty
// range.
void FileList::MarkEvent(ListEventKind kind, int first, int count) {
  std::vector<ListEvent>& events = changes_.events;
  // A reset already reloads everything that follows it.
  if (!events.empty() && events.back().kind == ListEventKind::Reset) return;
  if (kind == ListEventKind::Appended && !events.empty() &&
      events.back().kind == ListEventKind::Appended &&
      events.back().first + events.back().count == first) {
    events.back().count += count;
    return;
  }
  if (kind == ListEventKind::Reset || events.size() >= kMaxEvents) {
    events.clear();
    changes_.first = changes_.last = -1;
    kind = ListEventKind::Reset;
    first = count = 0;
  }
  events.push_back({kind, first, count});
}

// Calls the listener only when pending changes go from none to some, so it is called once per
// batch until TakeChanges empties the record. The listener is copied under the lock and called
// outside it, so it may call back into the list.
void FileList::Notify(bool wasClean) {
  if (!wasClean) return;
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (listener) listener();
}

// --- Rows by identity, for runs and undo -------------------------------------------------------

std::vector<RowId> FileList::TickedRowIds() const {
  std::lock_guard lock(mutex_);
  // Counted first: growing the list by doubling would hold half as much again at its peak.
  std::vector<RowId> out;
  out.reserve(static_cast<std::size_t>(
      std::count_if(rows_.begin(), rows_.end(), [](const StoredRow& r) { return r.ticked; })));
  for (const StoredRow& r : rows_)
    if (r.ticked) out.push_back(r.id);
  return out;
}

// `index` is -1 when the id is no longer in the list.
bool FileList::FindRow(RowId id, FileRow& row, int& index) const {
  std::lock_guard lock(mutex_);
  index = IndexOfIdLocked(id);
  if (index < 0) return false;
  row = LoadLocked(rows_[index]);
  return true;
}

// Copies only the cells whose bit c is set in `columns` and clears the rest, so 0b11 fills columns
// 0 and 1. `index` may be null.
bool FileList::FindRowCells(RowId id, unsigned columns, FileRow& row, int* index) const {
  std::lock_guard lock(mutex_);
  const int at = IndexOfIdLocked(id);
  if (index) *index = at;
  if (at < 0) return false;
  const StoredRow& stored = rows_[at];
  row.id = stored.id;
  row.identity = stored.identity;
  row.icon = stored.icon;
  row.ticked = stored.ticked;
  row.selected = stored.selected;
  for (int c = 0; c < kColumnCount; ++c) {
    if (columns & (1u << c)) row.cells[c] = CellLocked(stored, c);
    else row.cells[c].clear();
  }
  return true;
}

// Rewrites each folder-table entry that has rows and starts with `oldFolder`, so /a/ to /b/ turns
// /a/x/ into /b/x/. Returns the number of rows whose folder text changed.
int FileList::RebaseFolder(std::string_view oldFolder, std::string_view newFolder) {
  if (oldFolder.empty() || oldFolder == newFolder) return 0;
  bool wasClean;
  std::size_t changed = 0;
  {
    std::lock_guard lock(mutex_);
    wasClean = !changes_.any();
    // The rows of a folder share its entry, so this is one step per folder, not per row. An
    // entry renamed onto a text another entry has keeps its own index: both read the same.
    for (std::uint32_t i = 0; i < folders_.entries.size(); ++i) {
      TextTable::Entry& entry = folders_.entries[i];
      if (entry.rows == 0 || !entry.text.starts_with(oldFolder)) continue;
      auto key = folders_.lookup.find(entry.text);
      // The key is erased only when it maps to this entry; after an earlier rebase, another entry
      // with the same text may own it.
      if (key != folders_.lookup.end() && key->second == i) folders_.lookup.erase(key);
      entry.text.replace(0, oldFolder.size(), newFolder);
      folders_.lookup.emplace(std::string_view(entry.text), i);
      // Prefixes of the new text are added; those of the old text stay.
      AddFolderPrefixesLocked(entry.text);
      changed += entry.rows;
    }
    // Which rows those are is not known without a walk; a view repaints what it shows.
    if (changed > 0) {
      MarkRow(0);
      MarkRow(static_cast<int>(rows_.size()) - 1);
    }
  }
  if (changed > 0) Notify(wasClean);
  return static_cast<int>(changed);
}

// Scans every row's block and the type table under one lock. Folder lengths come only from entries
// that still hold rows.
std::array<std::size_t, kColumnCount> FileList::LongestCells() const {
  std::array<std::size_t, kColumnCount> longest{};
  std::lock_guard lock(mutex_);
  CellViews cells;
  for (const StoredRow& row : rows_) {
    UnpackBlock(row.cells.get(), cells);
    for (int c = 0; c < kColumnCount; ++c) longest[c] = std::max(longest[c], cells[c].size());
    if (row.type != 0)
      longest[kColType] = std::max(longest[kColType], types_.entries[row.type].text.size());
  }
  // The folder cell is never in a block.
  for (const TextTable::Entry& e : folders_.entries)
    if (e.rows > 0) longest[kColFolder] = std::max(longest[kColFolder], e.text.size());
  return longest;
}

}  // namespace velnor
