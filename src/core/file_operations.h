// Operations on the files behind rows: the seven commands on the selected rows (move, copy,
// delete, shortcut, open, locate, locate folder), and the file helpers the rules and undo share.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/workspace.h"
#include "platform/fs.h"
#include "platform/shell.h"

namespace velnor {

class FolderHandles;

// Sets the three times of a path from calendar records (the day of week is not used; times are
// whole milliseconds). Nothing is written when a record is not a real moment. Access and write
// times are set; a creation time different from the file's current one cannot be set on this
// system, which fails after the other two were written (`accessAndWriteSet` tells which case).
bool WriteFileTimes(std::string_view path, const FileTimes& times, std::string* why = nullptr,
                    bool* accessAndWriteSet = nullptr);

// Makes sure a folder and all folders above it exist, creating them from the top down.
bool EnsureDirectory(std::string_view folder, std::string* why = nullptr);

// True when `source` is a real folder and the existing folder `folder` is that folder or lies
// inside it (links resolved): copying the folder there would never end.
bool IsInsideFolder(std::string_view folder, std::string_view source);

// Renames the file or folder of a row, as read from the list, inside its folder and writes the
// new name into the row found by its identity; rows below a renamed folder follow it. False,
// with the row as it was, when the rename fails. A run over many rows passes its open folders,
// which the rename then goes through.
bool RenameRowFile(Workspace& ws, const FileRow& row, std::string_view newName,
                   std::string* why = nullptr, FolderHandles* folders = nullptr);

// After a row's file was moved from `from` to the folder `toFolder` (same name): the row's
// folder cell follows, and when it was a folder (not a link to one), so do the rows below it.
void FollowMovedRow(Workspace& ws, RowId id, const std::string& from, const std::string& toFolder);

enum class FileOperationKind : int {
  Move = 1,
  Copy = 2,
  Delete = 3,
  Shortcut = 4,
  Open = 5,
  Locate = 6,
  LocateFolder = 7,
};

// "移动所选择的文件或目录", ..., "打开文件", "定位文件", "定位上级"; empty for an unknown kind.
std::string FileOperationActionText(FileOperationKind kind);

// What the window asks the user on the way.
struct FileOperationDialogs {
  // The folder chooser for move, copy and shortcut: title, start folder -> the chosen folder,
  // empty when cancelled (a missing chooser counts as cancelled).
  std::function<std::string(const std::string& title, const std::string& startFolder)> chooseFolder;
  // The delete question ("确定要删除所选择的文件或目录吗？"): true to go on. When missing, the
  // question goes through the workspace's notices (OK goes on).
  std::function<bool(const std::string& question)> confirmDelete;
  // Where a delete puts a file: the Trash (MoveToTrash) when missing. False when it cannot.
  std::function<bool(const std::string& path)> moveToTrash;
};

// The folder chosen last for move, copy and shortcut, or the settings folder.
std::string LastOperationFolder(const Workspace& ws);

// Runs one operation over the selected rows and writes its statistics into the status text.
// Returns the number of rows whose operation failed (-1 when nothing was done: no selection,
// folder chooser cancelled, question answered with Cancel, unknown kind).
int RunFileOperation(Workspace& ws, FileOperationKind kind, const FileOperationDialogs& dialogs,
                     DesktopShell& shell);

}  // namespace velnor
