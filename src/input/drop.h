// Paths given from outside: a drop onto the list, or the command line's path.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/workspace.h"

namespace velnor {

// The dropped files and folders (full paths, in the order the platform reports them), handled
// as one drop: a dropped file is always taken; a dropped folder is taken as a row of its own
// unless "忽略首层目录" is ticked, and with "遍历子目录" everything below it follows (governed
// by "忽略文件" and "忽略目录"). Dropped paths are never filtered. While another task runs the
// whole drop is refused.
void DropItems(Workspace& ws, const std::vector<std::string>& paths);

// The folder a command-line path stands for: the path itself when it is a folder, else the
// folder that holds it. Empty for an empty path.
std::string CommandLineFolder(const std::string& path);

// Shows the command line's folder in the directory tree (`showInTree`, may be empty) and reads
// it as the tree's current folder. Does nothing for an empty path. Returns the folder read.
std::string OpenCommandLinePath(Workspace& ws, const std::string& path,
                                const std::function<void(const std::string&)>& showInTree = {});

}  // namespace velnor
