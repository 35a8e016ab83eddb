// What the program asks of the desktop: open a file with its default application, show a file
// or folder in the file manager, and shortcuts (symbolic links here).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velnor {

// The two ways this layer reaches the desktop. The real ones call the session's file manager over
// D-Bus and start xdg-open; tests put in recorders so nothing real is ever launched.
struct DesktopCalls {
  // org.freedesktop.FileManager1 `method` ("ShowItems" or "ShowFolders") with file URIs; false
  // when no file manager took the call.
  std::function<bool(const std::string& method, const std::vector<std::string>& uris)> fileManager;
  // Starts `program` with `args` (UTF-8) without waiting for it; false when it did not start.
  std::function<bool(const std::string& program, const std::vector<std::string>& args)>
      startDetached;
};

// The session bus and xdg-open.
DesktopCalls SystemDesktopCalls();

class DesktopShell {
 public:
  explicit DesktopShell(DesktopCalls calls) : calls_(std::move(calls)) {}

  // Opens a file (or folder) with the desktop's default application.
  bool OpenPath(std::string_view path);
  // Shows the file manager with the item selected; without a file manager service, opens the
  // folder that holds it.
  bool RevealItem(std::string_view path);
  // Shows a folder in the file manager; without a file manager service, opens it.
  bool RevealFolder(std::string_view folder);

 private:
  DesktopCalls calls_;
};

// "file://" URI of a path (internal text), percent-encoded.
std::string FileUri(std::string_view path);

// Creates a shortcut at `linkPath` pointing at `target`. ".lnk" is appended when the link path
// is shorter than 5 bytes or does not end with ".lnk" (any case). Shortcuts are symbolic links
// here; an existing file at the link path is never replaced.
bool CreateShortcut(std::string_view linkPath, std::string_view target, std::string* why = nullptr);
// The path CreateShortcut makes a link at.
std::string ShortcutPathFor(std::string_view linkPath);
// The path a shortcut points at; empty when it is none.
std::string ReadShortcutTarget(std::string_view linkPath);

}  // namespace velnor
