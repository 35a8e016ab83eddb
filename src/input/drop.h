// Paths given from outside: a drop onto the list, or the command line's folder.
#pragma once

#include <string>
#include <vector>

#include "core/workspace.h"

namespace velnor {

// The dropped files and folders, treated as one drop.
void DropItems(Workspace& ws, const std::vector<std::string>& paths);

}  // namespace velnor
