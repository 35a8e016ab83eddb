// The rows whose new name the last preview found in conflict, with the reason. Rows are named
// by RowId, so sorting the list cannot misplace a mark and a removed row takes its own along.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/conflicts.h"
#include "core/file_list.h"

namespace velnor {

class PreviewConflicts {
 public:
  void SetConflicts(std::vector<NameConflict> conflicts);
  std::vector<NameConflict> Conflicts() const;
  // The reason of a row's conflict; empty when it has none.
  std::string ConflictOf(RowId row) const;
  std::size_t ConflictCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<NameConflict> conflicts_;
  std::unordered_map<RowId, std::size_t> conflictOf_;
};

}  // namespace velnor
