// Renaming from a list (对照表): each row the list names gets the new name the list gives it;
// rows it does not name keep theirs. A run of it alone previews, executes and is undone like a
// run of any tab.
#pragma once

#include <string>

#include "core/workspace.h"
#include "rules/name_map.h"

namespace velnor {

// Runs the list in the file `path` over the ticked rows. A file that cannot be read or is
// malformed is refused before anything is touched: false, and `why` names the line. Lines no
// row took are told after the run (how many, and the first few).
bool RunNameMap(Workspace& ws, RunMode mode, const std::string& path, std::string* why);

}  // namespace velnor
