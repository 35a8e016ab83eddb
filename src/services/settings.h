// The program's options in the settings file "批量更名Velnor.ini": which key keeps which check
// item of the menus, how a stored text becomes a check mark and back, and the window placement.
// Every option is written the moment it changes, one value at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/panel_state.h"

namespace velnor {

class SettingsFile {
 public:
  explicit SettingsFile(std::string configFolder);

  std::string Read(std::string_view section, std::string_view key,
                   std::string_view fallback = {}) const;
  // A key that cannot be written is left as it was; the caller learns of it by the result.
  bool Write(std::string_view section, std::string_view key, std::string_view value);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A menu check item kept in the settings file. Absent keys read as `fallback` ("真", "假" or
// empty for none). A `clearIfFalse` option is on unless the text is "假"; the others are on only
// when it is "真". An `inverted` key holds the opposite of the item's mark.
struct MenuOption {
  const char* item;  // the item's caption without "&N、", its name in PanelState
  const char* section;
  const char* key;
  const char* fallback;
  bool clearIfFalse;
  bool inverted = false;
};

const std::vector<MenuOption>& MenuOptions();
const MenuOption* FindMenuOption(std::string_view item);

// Puts the mark of every kept menu item into the panel, as the settings file holds it.
void RestoreMenuOptions(const SettingsFile& file, PanelState& panel);
// Writes the mark the panel holds for `item`; false when the item keeps no option or the write
// failed.
bool SaveMenuOption(SettingsFile& file, const PanelState& panel, std::string_view item);

// The menu colour scheme 1 to 6; anything else stored reads as 1.
int ReadMenuStyle(const SettingsFile& file);
void SaveMenuStyle(SettingsFile& file, int style);

// The main window's placement: "3" for maximised, else "left,top,width,height".
struct WindowPlacement {
  bool maximised = false;
  int left = 0, top = 0, width = 0, height = 0;
};
// Empty when nothing is stored. Missing or non-numeric pieces count as 0; a text that is not
// valid GB18030 counts as nothing stored.
std::optional<WindowPlacement> ReadWindowPlacement(const SettingsFile& file);
void SaveWindowPlacement(SettingsFile& file, const WindowPlacement& placement);

}  // namespace velnor
