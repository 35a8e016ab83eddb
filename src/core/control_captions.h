// What the window writes beside or inside each option control: a box's or radio's caption,
// a combo box's items in index order. Edit and date boxes have neither.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace velnor {

struct ControlCaption {
  std::string caption;
  std::vector<std::string> items;
};

// The control panel's tabs in PanelTab order; a tab reads "N." + caption.
extern const char* const kPanelTabCaptions[16];

// Keyed by the control's name.
const std::map<std::string, ControlCaption, std::less<>>& ControlCaptions();

}  // namespace velnor
