#include "core/file_operations.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/folder_handles.h"
#include "platform/ini.h"
#include "platform/trash.h"

namespace velnor {

namespace {

bool SameMoment(const CalendarTime& a, const CalendarTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.millisecond == b.millisecond;
}

// The verb of the failure popup.
const char* FailureVerb(FileOperationKind kind) {
  switch (kind) {
    case FileOperationKind::Move:
      return "移动";
    case FileOperationKind::Copy:
      return "复制";
    case FileOperationKind::Delete:
      return "删除";
    case FileOperationKind::Shortcut:
      return "创建快捷方式";
    case FileOperationKind::Open:
      return "打开";
    case FileOperationKind::Locate:
      return "定位";
    default:
      return "定位上级";
  }
}

bool NeedsFolder(FileOperationKind kind) {
  return kind == FileOperationKind::Move || kind == FileOperationKind::Copy ||
         kind == FileOperationKind::Shortcut;
}

}  // namespace

bool WriteFileTimes(std::string_view path, const FileTimes& times, std::string* why,
                    bool* accessAndWriteSet) {
  if (accessAndWriteSet) *accessAndWriteSet = false;
  if (!PathExists(path)) {
    if (why) *why = ErrorText(ENOENT);
    return false;
  }
  if (!IsValidCalendarTime(times.created) || !IsValidCalendarTime(times.accessed) ||
      !IsValidCalendarTime(times.modified)) {
    if (why) *why = "时间超出范围";
    return false;
  }
  // Judged before writing: where the creation time is the change time, writing moves it.
  bool createdChanges = !SameMoment(times.created, ReadFileTimes(path).created);
  if (!SetAccessAndWriteTimes(path, &times.accessed, &times.modified, why)) return false;
  if (accessAndWriteSet) *accessAndWriteSet = true;
  if (createdChanges) {
    if (why) *why = "本系统不能修改文件的创建时间";
    return false;
  }
  return true;
}

bool EnsureDirectory(std::string_view folder, std::string* why) {
  std::string path(folder);
  if (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
  if (path.empty()) return false;
  // Every prefix that ends before a separator, then the whole path; the root is skipped.
  std::vector<std::string> prefixes;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i] == kPathSeparator && i > 0) prefixes.push_back(path.substr(0, i));
  prefixes.push_back(path);
  for (const std::string& prefix : prefixes) {
    PathInfo info = ExaminePath(prefix);
    if (!info.exists) {
      if (!CreateFolder(prefix, why)) return false;
    } else if (!info.isDirectory && !info.isLink) {
      if (why) *why = ErrorText(ENOTDIR);
      return false;
    }
  }
  return true;
}

bool IsInsideFolder(std::string_view folder, std::string_view source) {
  if (!ExaminePath(source).isDirectory) return false;
  std::error_code ec1, ec2;
  std::string inner = std::filesystem::weakly_canonical(ToDiskPath(folder), ec1).string();
  std::string outer = std::filesystem::weakly_canonical(ToDiskPath(source), ec2).string();
  if (ec1 || ec2 || outer.empty()) return false;
  if (outer.back() != '/') outer += '/';
  if (inner.empty() || inner.back() != '/') inner += '/';
  return inner.starts_with(outer);
}

bool RenameRowFile(Workspace& ws, const FileRow& row, std::string_view newName,
                   std::string* why, FolderHandles* folders) {
  const std::string& folder = row.cells[kColFolder];
  const std::string& name = row.cells[kColName];
  if (folders ? !folders->Rename(folder, name, newName, why)
              : !RenamePath(folder + name, folder + std::string(newName), why))
    return false;
  ws.list.SetCellOfRow(row.id, kColName, std::string(newName));
  if (name == newName) return true;
  // The type cell tells a folder where it is shown (the filling writes it; no rule does).
  const std::string& type = row.cells[kColType];
  if (!type.empty() && type != "文件夹") return true;
  // Only a folder can have rows below it; the list knows when none can be there. The question
  // is asked for every renamed row, so its text is built without an allocation where it fits.
  char buffer[512];
  std::string longFrom;
  std::string_view from;
  if (folder.size() + name.size() < sizeof buffer) {
    std::memcpy(buffer, folder.data(), folder.size());
    std::memcpy(buffer + folder.size(), name.data(), name.size());
    buffer[folder.size() + name.size()] = kPathSeparator;
    from = std::string_view(buffer, folder.size() + name.size() + 1);
  } else {
    from = longFrom = folder + name + kPathSeparator;
  }
  if (!ws.list.MayHaveRowsBelow(from)) return true;
  // Without a type cell the disk is asked (a link to a folder counts).
  const std::string to = folder + std::string(newName);
  std::error_code ec;
  if (type.empty() && !std::filesystem::is_directory(ToDiskPath(to), ec)) return true;
  // An open handle of the old path would now stand for a folder that text no longer names.
  if (folders) folders->Forget(from);
  ws.list.RebaseFolder(from, to + kPathSeparator);
  return true;
}

void FollowMovedRow(Workspace& ws, RowId id, const std::string& from, const std::string& toFolder) {
  ws.list.SetCellOfRow(id, kColFolder, toFolder);
  if (!ws.list.MayHaveRowsBelow(from + kPathSeparator)) return;
  std::string to = toFolder + FileNameOfPath(from);
  if (ExaminePath(to).isDirectory) ws.list.RebaseFolder(from + kPathSeparator, to + kPathSeparator);
}

std::string FileOperationActionText(FileOperationKind kind) {
  switch (kind) {
    case FileOperationKind::Move:
      return "移动所选择的文件或目录";
    case FileOperationKind::Copy:
      return "复制所选择的文件或目录";
    case FileOperationKind::Delete:
      return "删除所选择的文件或目录";
    case FileOperationKind::Shortcut:
      return "创建所选择的文件或目录的快捷方式";
    case FileOperationKind::Open:
      return "打开文件";
    case FileOperationKind::Locate:
      return "定位文件";
    case FileOperationKind::LocateFolder:
      return "定位上级";
    default:
      return {};
  }
}

std::string LastOperationFolder(const Workspace& ws) {
  std::string folder = ReadIniValue(SettingsFilePath(ws.configFolder), "文件操作", "最后目录", "");
  // Without one, the program's own folder, which is the settings folder here.
  return folder.empty() ? ws.configFolder : folder;
}

int RunFileOperation(Workspace& ws, FileOperationKind kind, const FileOperationDialogs& dialogs,
                     DesktopShell& shell) {
  std::string action = FileOperationActionText(kind);
  if (action.empty()) return -1;

  // Rows by identity: what the loop does to one row cannot make it act on another.
  std::vector<RowId> rows;
  for (int row : ws.list.SelectedRows()) rows.push_back(ws.list.IdOfRow(row));
  if (rows.empty()) {
    ws.notices.TrayBalloon("尚未选择文件", "您尚未选择文件，因此不能操作！",
                           BalloonIcon::Information);
    return -1;
  }
  std::int64_t start = TaskState::NowMs();

  std::string destination;
  if (NeedsFolder(kind)) {
    if (dialogs.chooseFolder) destination = dialogs.chooseFolder(action, LastOperationFolder(ws));
    if (destination.empty()) return -1;
    WriteIniValue(SettingsFilePath(ws.configFolder), "文件操作", "最后目录", destination);
    destination = WithTrailingSeparator(destination);
  }
  auto confirm = [&](const std::string& question) {
    return dialogs.confirmDelete
               ? dialogs.confirmDelete(question)
               : ws.notices.ShowMessageBox(question, {MessageButtons::OkCancel, MessageIcon::Question},
                                           "") == MessageAnswer::Ok;
  };
  if (kind == FileOperationKind::Delete && !confirm("确定要" + action + "吗？")) return -1;
  // A delete goes to the Trash, as a file manager's does; what cannot go there is deleted for
  // good only when the user says so once more.
  auto toTrash = [&](const std::string& path) {
    return dialogs.moveToTrash ? dialogs.moveToTrash(path) : MoveToTrash(path);
  };
  std::vector<std::pair<RowId, std::string>> noTrash;

  std::vector<std::string> failedNames;
  std::vector<RowId> deleted;
  for (RowId id : rows) {
    int row = ws.list.RowOfId(id);
    if (row < 0) continue;
    std::string name = ws.list.Cell(row, kColName);
    std::string folder = ws.list.Cell(row, kColFolder);
    std::string path = folder + name;
    bool ok = false;
    switch (kind) {
      case FileOperationKind::Move:
        ok = !IsInsideFolder(destination, path) && MovePath(path, destination + name);
        // Found again: the move may take long (another file system), and the list may have
        // been sorted meanwhile.
        if (ok) FollowMovedRow(ws, id, path, destination);
        break;
      case FileOperationKind::Copy:
        ok = !IsInsideFolder(destination, path) && CopyPath(path, destination + name);
        break;
      case FileOperationKind::Delete:
        if (name.empty()) break;
        ok = toTrash(path);
        if (ok) {
          deleted.push_back(id);
        } else if (PathExists(path)) {
          noTrash.emplace_back(id, name);
          continue;  // asked about below
        }
        break;
      case FileOperationKind::Shortcut:
        ok = !name.empty() && CreateShortcut(destination + MainNameOfPath(name) + ".lnk", path);
        break;
      case FileOperationKind::Open:
        ok = shell.OpenPath(path);
        break;
      case FileOperationKind::Locate:
        ok = shell.RevealItem(path);
        break;
      case FileOperationKind::LocateFolder:
        ok = shell.RevealFolder(folder);
        break;
    }
    if (!ok) failedNames.push_back(name);
  }

  if (!noTrash.empty()) {
    std::string names;
    for (std::size_t i = 0; i < noTrash.size() && i < 10; ++i) names += "【" + noTrash[i].second + "】";
    if (noTrash.size() > 10) names += "等";
    const bool forGood =
        confirm(std::to_string(noTrash.size()) + " 个项目无法移到回收站：" + names +
                "\r\n要彻底删除吗？彻底删除后不能恢复。（不是空的目录不会删除）");
    for (const auto& [id, name] : noTrash) {
      // A folder goes for good only when it is empty: its content is never thrown away with it.
      const int row = ws.list.RowOfId(id);
      const bool gone = forGood && row >= 0 && DeletePath(ws.list.Cell(row, kColFolder) + name);
      if (gone) deleted.push_back(id);
      else failedNames.push_back(name);
    }
  }

  // Removed after the loop, highest index first, so no index moves under another removal.
  std::vector<int> gone;
  for (RowId id : deleted)
    if (int row = ws.list.RowOfId(id); row >= 0) gone.push_back(row);
  std::sort(gone.rbegin(), gone.rend());
  for (int row : gone) ws.list.RemoveRow(row);

  double elapsed = static_cast<double>(TaskState::NowMs() - start);
  int count = static_cast<int>(rows.size());
  int failures = static_cast<int>(failedNames.size());
  std::string text = action + "执行完毕\r\n" + std::to_string(count) + " 个文件参与执行";
  if (failures > 0) text += "，失败 " + std::to_string(failures) + " 个";
  text +=
      "\r\n总耗时 " + DurationText(elapsed) + "\r\n平均单文件耗时 " + DurationText(elapsed / count);
  ws.status.Set(text);

  if (failures > 0) {
    std::string lines;
    for (const std::string& n : failedNames) {
      if (!lines.empty()) lines += "\r\n";
      lines += "【" + n + "】";
    }
    ws.notices.ShowTipsPopup("操作失败！",
                             "有 " + std::to_string(failures) + " 个项目无法" + FailureVerb(kind) +
                                 "！具体请看：\r\n\r\n" + lines,
                             "", nullptr);
  }
  return failures;
}

}  // namespace velnor
