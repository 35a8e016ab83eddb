// Filling the list: collecting the paths of a folder and adding a row per accepted path.
#pragma once

#include <string>
#include <vector>

#include "core/workspace.h"

namespace velnor {

enum class FillSource { Reading = 0, Drop = 1, Import = 2 };

struct CollectOptions {
  bool recurse = false;
  bool ignoreFolders = false;
  bool ignoreFiles = false;
};

// Files of the folder, then its sub-folders, then (recursing) what lies below each sub-folder
// in turn. Links to folders are listed like files and never followed, so a link back to an
// ancestor cannot make the descent endless. False when the user stopped it.
bool CollectPaths(Workspace& ws, const std::string& folder, std::vector<std::string>& out,
                  const CollectOptions& options);

// Adds the paths through the input filter, ticks every row and reports statistics.
// The caller holds the task slot (TaskKind::Filling).
void FillList(Workspace& ws, std::vector<std::string> paths, FillSource source);

// Reads a folder (the directory tree's current folder) into the list, as a whole task.
void ReadTreeFolder(Workspace& ws, const std::string& folder);

// Statistics text of a filling.
std::string FillStatisticsText(int rows, double elapsedMs);

}  // namespace velnor
