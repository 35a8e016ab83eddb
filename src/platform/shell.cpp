/*
 * Carries the program's desktop requests through the DesktopCalls it was given, so a test can
 * replace the real calls. Internal-text paths become disk paths through ToDiskPath before they
 * reach xdg-open or a file URI. Revealing an item or folder asks the file manager first and falls
 * back to opening the containing folder. Shortcuts are symbolic links whose names end in ".lnk".
 */
#include "platform/shell.h"

#include <QString>
#include <QUrl>

#include "platform/fs.h"
#include "platform/text.h"

namespace velnor {

std::string FileUri(std::string_view path) {
  std::string disk = ToDiskPath(path);
  QUrl url = QUrl::fromLocalFile(QString::fromUtf8(disk.data(), qsizetype(disk.size())));
  // FullyEncoded gives a URI of ASCII only, with every other byte percent-encoded.
  return url.toEncoded(QUrl::FullyEncoded).toStdString();
}

bool DesktopShell::OpenPath(std::string_view path) {
  if (path.empty() || !calls_.startDetached) return false;
  // "--" is not understood by xdg-open; a path is always absolute here, so it cannot pass for
  // an option.
  return calls_.startDetached("xdg-open", {ToDiskPath(path)});
}

bool DesktopShell::RevealItem(std::string_view path) {
  if (path.empty()) return false;
  std::string item(path);
  while (item.size() > 1 && item.back() == kPathSeparator) item.pop_back();
  if (calls_.fileManager && calls_.fileManager("ShowItems", {FileUri(item)})) return true;
  std::string folder = FolderOfPath(item);
  // A path with no folder part falls back to the root.
  if (folder.empty()) folder = std::string(1, kPathSeparator);
  return OpenPath(folder);
}

bool DesktopShell::RevealFolder(std::string_view folder) {
  if (folder.empty()) return false;
  if (calls_.fileManager && calls_.fileManager("ShowFolders", {FileUri(folder)})) return true;
  return OpenPath(folder);
}

std::string ShortcutPathFor(std::string_view linkPath) {
  std::string link(linkPath);
  if (link.size() < 5 || AsciiLower(RightChars(link, 4)) != ".lnk") link += ".lnk";
  return link;
}

bool CreateShortcut(std::string_view linkPath, std::string_view target, std::string* why) {
  return CreateSymbolicLink(target, ShortcutPathFor(linkPath), why);
}

std::string ReadShortcutTarget(std::string_view linkPath) { return ReadLinkTarget(linkPath); }

}  // namespace velnor
