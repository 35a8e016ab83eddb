// velnor-cli's texts for people: the help, the version, the control listing and the names a
// misspelt --set name was probably meant to be. All results are internal text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velnor {

std::string CliUsage();
std::string CliHelp();
std::string CliVersion();

// The option controls of one tab ("0" … "15"), of every tab (empty `which`) or of the main
// menu's check items ("menu"), from the control table the program itself uses. Nothing when
// `which` names no tab.
std::optional<std::string> ListControls(std::string_view which);

// Known control names nearest to `name` by edit distance (in characters), at most `max`: those
// on `tab` first (-1: none chosen), then those on the tab of the nearest one.
std::vector<std::string> ClosestControlNames(std::string_view name, int tab, std::size_t max = 5);

}  // namespace velnor
