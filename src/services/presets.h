// Rule sets (方案): the options of one tab saved under a name and loaded back. They are kept in
// the settings folder in a file of their own (INI, GB18030 like the settings file), one section
// a rule set: its tab, then the values of that tab's controls only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/panel_state.h"

namespace velnor {

inline constexpr const char* kPresetsFileName = "批量更名Velnor方案.ini";

struct Preset {
  std::string name;
  int tab = -1;
  std::vector<std::pair<std::string, std::string>> values;  // control name, value
};

// The rule sets in the order they were saved; empty when there are none or the file cannot be
// read (`why` says so then).
std::vector<Preset> ReadPresets(const std::string& configFolder, std::string* why = nullptr);
std::optional<Preset> FindPreset(const std::string& configFolder, std::string_view name);

// "没有名为“NAME”的方案！"
std::string NoSuchPresetText(std::string_view name);

// Why `name` cannot name a rule set (empty, too long, or holding "[", "]" or a line break);
// empty when it can.
std::string PresetNameProblem(std::string_view name);

// Saves the values `panel` holds for the controls of `tab` under `name`, in place of a rule set
// of that name. False, with the reason, when the name or the file does not allow it.
bool SavePreset(const std::string& configFolder, std::string_view name, int tab,
                const PanelState& panel, std::string* why);
// Sets the rule set's values in `panel`; a control the program no longer has is passed over.
void ApplyPreset(const Preset& preset, PanelState& panel);
bool RenamePreset(const std::string& configFolder, std::string_view from, std::string_view to,
                  std::string* why);
bool DeletePreset(const std::string& configFolder, std::string_view name, std::string* why);

// "名称<TAB>选项卡<TAB>控件=值…" lines, for the command line's --presets.
std::string PresetListText(const std::vector<Preset>& presets);

}  // namespace velnor
