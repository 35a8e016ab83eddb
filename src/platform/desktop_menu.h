// The program's entries in the file managers' context menus, each starting the program on the
// clicked file or folder: a Dolphin service menu, a Nautilus script, a Thunar custom action, and
// a desktop entry that other file managers offer under "Open With".
#pragma once

#include <string>
#include <string_view>

namespace velnor {

// Where the entries live: under $XDG_DATA_HOME (else ~/.local/share) and $XDG_CONFIG_HOME (else
// ~/.config), read from the environment at each call. Internal text.
struct DesktopMenuPaths {
  std::string serviceMenu;     // kio/servicemenus/velnor.desktop
  std::string nautilusScript;  // nautilus/scripts/批量更名Velnor
  std::string thunarActions;   // Thunar/uca.xml, shared with the user's own actions
  std::string desktopEntry;    // applications/velnor.desktop
};
DesktopMenuPaths DesktopMenuLocations();

// The absolute path of the running program (of the AppImage when started from one).
std::string CurrentProgramPath();

// Writes every entry for `programPath` (absolute, internal text). Entries already there are
// rewritten, never doubled. Every file is written through a temporary file; the user's other
// Thunar actions are kept byte for byte. False with the reasons when some entry could not be
// written (the others are written all the same).
bool InstallDesktopMenu(std::string_view programPath, std::string* why = nullptr);

// Removes every entry; an entry that is not there is no error. Only our Thunar action is taken
// out of the shared file.
bool RemoveDesktopMenu(std::string* why = nullptr);

// `path` (internal text) as one quoted argument of an Exec line, in UTF-8, with the quoting and
// escaping desktop entries use for Exec.
std::string DesktopExecArgument(std::string_view path);

}  // namespace velnor
