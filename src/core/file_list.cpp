#include "core/file_list.h"

#include <algorithm>

#include "platform/file_text.h"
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

bool Valid(const std::vector<FileRow>& rows, int row) {
  return row >= 0 && row < static_cast<int>(rows.size());
}

}  // namespace

int FileList::RowCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(rows_.size());
}

std::string FileList::Cell(int row, int column) const {
  std::lock_guard lock(mutex_);
  if (!Valid(rows_, row) || column < 0 || column >= kColumnCount) return {};
  return rows_[row].cells[column];
}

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
  ChangeRow(row, [&](FileRow& r) { r.cells[column] = std::move(text); });
}

void FileList::SetCellOfRow(RowId id, int column, std::string text) {
  if (column < 0 || column >= kColumnCount) return;
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    int row = IndexOfIdLocked(id);
    if (row < 0) return;
    rows_[row].cells[column] = std::move(text);
    wasClean = !changes_.any();
    MarkRow(row);
  }
  Notify(wasClean);
}

bool FileList::Ticked(int row) const {
  std::lock_guard lock(mutex_);
  return Valid(rows_, row) && rows_[row].ticked;
}

void FileList::SetTicked(int row, bool ticked) {
  ChangeRow(row, [&](FileRow& r) { r.ticked = ticked; });
}

bool FileList::Selected(int row) const {
  std::lock_guard lock(mutex_);
  return Valid(rows_, row) && rows_[row].selected;
}

void FileList::SetSelected(int row, bool selected) {
  ChangeRow(row, [&](FileRow& r) { r.selected = selected; });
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
  return Valid(rows_, row) ? rows_[row] : FileRow{};
}

std::string FileList::IconName(int index) const {
  std::lock_guard lock(iconMutex_);
  return index >= 0 && index < static_cast<int>(iconNames_.size()) ? iconNames_[index]
                                                                    : std::string();
}

std::string FileList::FullPath(int row) const {
  std::lock_guard lock(mutex_);
  if (!Valid(rows_, row)) return {};
  return rows_[row].cells[kColFolder] + rows_[row].cells[kColName];
}

RowId FileList::IdOfRow(int row) const {
  std::lock_guard lock(mutex_);
  return Valid(rows_, row) ? rows_[row].id : 0;
}

int FileList::RowOfId(RowId id) const {
  std::lock_guard lock(mutex_);
  return IndexOfIdLocked(id);
}

int FileList::IndexOfIdLocked(RowId id) const {
  if (!indexValid_) {
    index_.clear();
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) index_[rows_[i].id] = i;
    indexValid_ = true;
  }
  auto it = index_.find(id);
  return it == index_.end() ? -1 : it->second;
}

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

FileRow FileList::MakeFileRow(const std::string& path, const ColumnsShown& columns) {
  FileRow row;
  PathInfo info = ExaminePath(path);
  bool isFolder = info.isDirectory;
  row.icon = IconFor(path, isFolder);
  row.cells[kColName] = FileNameOfPath(path);
  if (columns[kColSize] && !isFolder) row.cells[kColSize] = SizeText(info.size);
  if (columns[kColType])
    row.cells[kColType] = isFolder ? "文件夹" : TypeText(ExtensionOfPath(path));
  if (columns[kColAttributes]) {
    // A path that cannot be examined has no attributes; -1 would read as all five of them.
    int bits = GetAttributes(path);
    row.cells[kColAttributes] = bits < 0 ? std::string() : AttributeText(bits);
  }
  if (columns[kColCreated] || columns[kColAccessed] || columns[kColModified]) {
    FileTimes times = ReadFileTimes(path);
    if (columns[kColCreated]) row.cells[kColCreated] = FileTimeText(times.created);
    if (columns[kColAccessed]) row.cells[kColAccessed] = FileTimeText(times.accessed);
    if (columns[kColModified]) row.cells[kColModified] = FileTimeText(times.modified);
  }
  row.cells[kColFolder] = FolderOfPath(path) + kPathSeparator;
  return row;
}

int FileList::AddFileRow(const std::string& path, const ColumnsShown& columns) {
  return AppendRow(MakeFileRow(path, columns));
}

void FileList::Reserve(std::size_t rows) {
  std::lock_guard lock(mutex_);
  rows_.reserve(rows);
}

int FileList::AppendRow(FileRow row) {
  bool wasClean;
  int index;
  {
    std::lock_guard lock(mutex_);
    row.id = nextId_++;
    index = static_cast<int>(rows_.size());
    rows_.push_back(std::move(row));
    indexValid_ = false;
    wasClean = !changes_.any();
    MarkEvent(ListEventKind::Appended, index, 1);
  }
  Notify(wasClean);
  return index;
}

void FileList::AppendRows(std::vector<FileRow>& rows) {
  if (rows.empty()) return;
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    int first = static_cast<int>(rows_.size());
    for (FileRow& row : rows) {
      row.id = nextId_++;
      rows_.push_back(std::move(row));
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

void FileList::RemoveAllRows() {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    rows_.clear();
    rows_.shrink_to_fit();
    current_ = -1;
    index_.clear();
    indexValid_ = true;
    wasClean = !changes_.any();
    MarkEvent(ListEventKind::Reset, 0, 0);
  }
  Notify(wasClean);
}

void FileList::RemoveRow(int row) {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    if (!Valid(rows_, row)) return;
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

void FileList::SetAllChecks(int mode) {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    for (FileRow& r : rows_) r.ticked = mode == 0 ? !r.ticked : mode > 0;
    wasClean = !changes_.any();
    if (!rows_.empty()) {
      MarkRow(0);
      MarkRow(static_cast<int>(rows_.size()) - 1);
    }
  }
  Notify(wasClean);
}

void FileList::SortRows(const std::function<bool(const FileRow&, const FileRow&)>& less) {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    RowId currentId = Valid(rows_, current_) ? rows_[current_].id : 0;
    std::stable_sort(rows_.begin(), rows_.end(), less);
    current_ = -1;
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
      if (currentId && rows_[i].id == currentId) current_ = i;
    indexValid_ = false;
    wasClean = !changes_.any();
    MarkEvent(ListEventKind::Reset, 0, 0);
  }
  Notify(wasClean);
}

void FileList::SetSelection(const std::vector<std::pair<int, int>>& ranges, int current) {
  bool wasClean;
  {
    std::lock_guard lock(mutex_);
    const int n = static_cast<int>(rows_.size());
    int lo = n, hi = -1;
    for (FileRow& r : rows_) r.selected = false;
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

void FileList::SetIconNamer(IconNamer namer) {
  std::lock_guard lock(iconMutex_);
  iconNamer_ = std::move(namer);
  iconByExtension_.clear();
}

void FileList::SetChangeListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

ListChanges FileList::TakeChanges() {
  std::lock_guard lock(mutex_);
  ListChanges out = std::move(changes_);
  changes_ = {};
  out.rowCount = static_cast<int>(rows_.size());
  return out;
}

void FileList::MarkRow(int row) {
  if (changes_.first < 0 || row < changes_.first) changes_.first = row;
  if (row > changes_.last) changes_.last = row;
}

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
  std::vector<RowId> out;
  for (const FileRow& r : rows_)
    if (r.ticked) out.push_back(r.id);
  return out;
}

bool FileList::FindRow(RowId id, FileRow& row, int& index) const {
  std::lock_guard lock(mutex_);
  index = IndexOfIdLocked(id);
  if (index < 0) return false;
  row = rows_[index];
  return true;
}

int FileList::RebaseFolder(std::string_view oldFolder, std::string_view newFolder) {
  if (oldFolder.empty() || oldFolder == newFolder) return 0;
  // Folder cells share long beginnings (the folder that was read), so the cheap tests come
  // first: the length, then the last byte of the old folder's name, then the whole prefix.
  const std::size_t size = oldFolder.size();
  const char last = size >= 2 ? oldFolder[size - 2] : oldFolder[0];
  const std::size_t lastAt = size >= 2 ? size - 2 : 0;
  bool wasClean;
  int changed = 0;
  {
    std::lock_guard lock(mutex_);
    wasClean = !changes_.any();
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
      std::string& folder = rows_[i].cells[kColFolder];
      if (folder.size() < size || folder[lastAt] != last ||
          std::string_view(folder).substr(0, size) != oldFolder)
        continue;
      folder.replace(0, size, newFolder);
      MarkRow(i);
      ++changed;
    }
  }
  if (changed > 0) Notify(wasClean);
  return changed;
}

std::array<std::size_t, kColumnCount> FileList::LongestCells() const {
  std::array<std::size_t, kColumnCount> longest{};
  std::lock_guard lock(mutex_);
  for (const FileRow& row : rows_)
    for (int c = 0; c < kColumnCount; ++c) longest[c] = std::max(longest[c], row.cells[c].size());
  return longest;
}

}  // namespace velnor
