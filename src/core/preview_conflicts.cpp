/*
 * Holds the last preview's conflicts behind one mutex, with an index from row id to list position
 * so a row's reason is found without a scan; readers copy under the lock.
 */
#include "core/preview_conflicts.h"

namespace velnor {

void PreviewConflicts::SetConflicts(std::vector<NameConflict> conflicts) {
  // Built before locking so readers wait only for the swap; with a repeated id, emplace keeps the
  // first entry's index.
  std::unordered_map<RowId, std::size_t> index;
  index.reserve(conflicts.size());
  for (std::size_t i = 0; i < conflicts.size(); ++i) index.emplace(conflicts[i].id, i);
  std::lock_guard lock(mutex_);
  conflicts_ = std::move(conflicts);
  conflictOf_ = std::move(index);
}

std::vector<NameConflict> PreviewConflicts::Conflicts() const {
  std::lock_guard lock(mutex_);
  return conflicts_;
}

std::string PreviewConflicts::ConflictOf(RowId row) const {
  std::lock_guard lock(mutex_);
  if (conflictOf_.empty()) return {};
  auto it = conflictOf_.find(row);
  return it == conflictOf_.end() ? std::string() : conflicts_[it->second].reason;
}

std::size_t PreviewConflicts::ConflictCount() const {
  std::lock_guard lock(mutex_);
  return conflicts_.size();
}

}  // namespace velnor
