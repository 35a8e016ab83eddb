// The rows of a run whose new name cannot be applied as it stands: one pass with hash sets, so a
// preview of 100,000 rows stays quick.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/beside.h"
#include "core/rename_plan.h"

namespace velnor {

struct NameConflict {
  RowId id = 0;
  std::string name;    // the row's name
  std::string reason;  // why its new name cannot be applied
};

// Why `newName` cannot be a name in `folder` (empty, ".", "..", a "/" or a control character,
// more than 255 bytes on disk, a path longer than the system allows); empty when it can.
std::string InvalidNameReason(std::string_view folder, std::string_view newName);

// The names of a folder read on a thread beside a preview, for a check of about `expected`
// names in it that will follow: the preview starts it once it has planned that many, so the
// listing overlaps its remaining rows, and the check waits for it instead of listing the folder
// again. Nothing is read for a folder the check would not list.
class FolderListingAhead {
 public:
  void Start(const std::string& folder, std::size_t expected);
  // Returns once a listing of `folder` being read is there.
  void Await(std::string_view folder) const;

 private:
  std::string folder_;
  mutable Beside reading_;
};

// The old and new name of a row, for a plan that keeps only hashes; false when the row is gone.
using RowNames = std::function<bool(RowId id, std::string& oldName, std::string& newName)>;

// Every entry that asks for the same path as an entry before it, for a path another file or
// folder holds (unless that one is renamed away by the same plan), or for an invalid name.
// Entries keeping their name are never in conflict. A plan of hashes reads the texts it must
// compare or report through `rowNames`; a plan that keeps its texts is checked the same way.
std::vector<NameConflict> FindNameConflicts(const RenamePlan& plan,
                                            const RowNames& rowNames = {},
                                            const FolderListingAhead* ahead = nullptr);

}  // namespace velnor
