#include "input/drop.h"

#include <filesystem>
#include <system_error>

#include "input/fill_list.h"
#include "platform/fs.h"

namespace velnor {

void DropItems(Workspace& ws, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // The whole drop is refused at once: a drop whose items were refused one by one would leave
  // a half-collected drop waiting for an item that never comes.
  if (!ws.task.TryBegin(TaskKind::Filling)) {
    ws.task.IsBusy(ws.notices);
    return;
  }
  CollectOptions below;
  below.recurse = true;
  below.ignoreFolders = ws.panel.Flag("选择框拖放_忽略目录");
  below.ignoreFiles = ws.panel.Flag("选择框拖放_忽略文件");
  const bool descend = ws.panel.Flag("选择框拖放_遍历子目录");
  const bool skipDroppedFolders = ws.panel.Flag("选择框拖放_忽略首层目录");

  std::vector<std::string> collected;
  bool stopped = false;
  for (const std::string& path : paths) {
    // A link to a folder is not a folder here: it is taken as an item and never followed.
    const bool isFolder = IsDirectory(path);
    if (!(skipDroppedFolders && isFolder)) collected.push_back(path);
    if (descend && isFolder && !CollectPaths(ws, path, collected, below)) {
      stopped = true;
      break;
    }
  }
  if (!stopped) FillList(ws, std::move(collected), FillSource::Drop);
  ws.task.End();
}

std::string CommandLineFolder(const std::string& path) {
  if (path.empty()) return {};
  // A linked folder handed over by its link is that folder (only rows never follow links).
  std::error_code ec;
  if (std::filesystem::is_directory(ToDiskPath(path), ec)) return path;
  std::string folder = FolderOfPath(path);
  // A file directly under the root has the root as its folder.
  if (folder.empty() && IsAbsolutePath(path)) folder = std::string(1, kPathSeparator);
  return folder;
}

std::string OpenCommandLinePath(Workspace& ws, const std::string& path,
                                const std::function<void(const std::string&)>& showInTree) {
  std::string folder = CommandLineFolder(path);
  if (folder.empty()) return {};
  if (showInTree) showInTree(folder);
  ReadTreeFolder(ws, folder);
  return folder;
}

}  // namespace velnor
