/*
 * Records under one mutex what an execute run changed so undo can put it back: old names,
 * attribute bits, times and both tag kinds, each appended in call order and keyed by row id. The
 * preview's conflict list and its row index sit beside these lists under the same lock but are set
 * and read apart from them. Snapshot and Conflicts hand out copies taken under the lock.
 */
#include "core/rename_record.h"

#include <iterator>

namespace velnor {

void RenameRecord::RecordNameChange(RowId row, std::string oldName) {
  std::lock_guard lock(mutex_);
  data_.names.push_back({row, std::move(oldName)});
}

void RenameRecord::RecordNameChanges(std::vector<NameChange> changes) {
  std::lock_guard lock(mutex_);
  // With nothing recorded yet the batch is moved in whole rather than element by element.
  if (data_.names.empty()) {
    data_.names = std::move(changes);
    return;
  }
  data_.names.insert(data_.names.end(), std::make_move_iterator(changes.begin()),
                     std::make_move_iterator(changes.end()));
}

void RenameRecord::RecordAttributeChange(RowId row, int oldBits) {
  std::lock_guard lock(mutex_);
  data_.attributes.push_back({row, oldBits});
}

void RenameRecord::RecordTimeChange(RowId row, const FileTimes& oldTimes) {
  std::lock_guard lock(mutex_);
  data_.times.push_back({row, oldTimes});
}

void RenameRecord::RecordId3v1Change(RowId row, std::any oldTag) {
  std::lock_guard lock(mutex_);
  data_.id3v1.push_back({row, std::move(oldTag)});
}

void RenameRecord::RecordId3v2Change(RowId row, std::any oldTag) {
  std::lock_guard lock(mutex_);
  data_.id3v2.push_back({row, std::move(oldTag)});
}

void RenameRecord::ClearRenameRecord() {
  std::lock_guard lock(mutex_);
  // Assigning an empty data set drops all five lists; the conflict list is left as it was.
  data_ = {};
}

bool RenameRecord::IsRenameRecordEmpty() const {
  std::lock_guard lock(mutex_);
  return data_.names.empty() && data_.attributes.empty() && data_.times.empty() &&
         data_.id3v1.empty() && data_.id3v2.empty();
}

RenameRecordData RenameRecord::Snapshot() const {
  std::lock_guard lock(mutex_);
  return data_;
}

void RenameRecord::SetConflicts(std::vector<NameConflict> conflicts) {
  std::unordered_map<RowId, std::size_t> index;
  index.reserve(conflicts.size());
  // The index is built outside the lock; a repeated row id keeps the index of its first conflict.
  for (std::size_t i = 0; i < conflicts.size(); ++i) index.emplace(conflicts[i].id, i);
  std::lock_guard lock(mutex_);
  conflicts_ = std::move(conflicts);
  conflictOf_ = std::move(index);
}

std::vector<NameConflict> RenameRecord::Conflicts() const {
  std::lock_guard lock(mutex_);
  return conflicts_;
}

std::string RenameRecord::ConflictOf(RowId row) const {
  std::lock_guard lock(mutex_);
  if (conflictOf_.empty()) return {};
  auto it = conflictOf_.find(row);
  return it == conflictOf_.end() ? std::string() : conflicts_[it->second].reason;
}

std::size_t RenameRecord::ConflictCount() const {
  std::lock_guard lock(mutex_);
  return conflicts_.size();
}

}  // namespace velnor
