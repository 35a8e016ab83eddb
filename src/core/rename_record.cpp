#include "core/rename_record.h"

namespace velnor {

void RenameRecord::RecordNameChange(RowId row, std::string oldName) {
  std::lock_guard lock(mutex_);
  data_.names.push_back({row, std::move(oldName)});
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

}  // namespace velnor
