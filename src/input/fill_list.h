// Filling the list: collecting the paths of a folder and adding a row per accepted path.
#pragma once

#include <cstdint>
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
// ancestor cannot make the descent endless. Asks CheckPause("计算") before every entry; false
// when the user stopped it.
bool CollectPaths(Workspace& ws, const std::string& folder, std::vector<std::string>& out,
                  const CollectOptions& options);

// Adds the paths (through the input filter unless they were dropped), ticks every row and
// reports statistics. Clears the list first when the source's menu item asks for it, unless
// nothing came in. The caller holds the task slot (TaskKind::Filling).
void FillList(Workspace& ws, std::vector<std::string> paths, FillSource source);

// Reads a folder (the directory tree's current folder) into the list, as a whole task: the busy
// test, the question about an existing rename record, the "应用到目录树输入" options.
void ReadTreeFolder(Workspace& ws, const std::string& folder);

// Statistics text of a filling; `guessed` rows have names not in UTF-8, shown by a guess.
std::string FillStatisticsText(int rows, double elapsedMs, std::int64_t guessed = 0);

}  // namespace velnor
