/*
 * Stores rule sets as INI sections holding a tab number under "选项卡" and one value for each
 * control. SavePreset takes a snapshot of one tab's controls from the panel, and ApplyPreset
 * writes the stored values back. ReadPresets parses the file and drops sections whose tab is not a
 * valid tab. Names, file access and escaping are handled by the named-sections functions.
 */
#include "services/presets.h"

#include "services/named_sections.h"
#include "tabs/catalogue.h"

namespace velnor {

namespace {

constexpr const char* kTabKey = "选项卡";
constexpr NamedSectionsFile kPresetsFile{kPresetsFileName, "方案"};

}  // namespace

std::vector<Preset> ReadPresets(const std::string& configFolder, std::string* why) {
  std::vector<IniSection> sections;
  std::vector<Preset> presets;
  if (!ReadNamedSections(configFolder, kPresetsFile, sections, why)) return presets;
  for (const IniSection& s : sections) {
    Preset p{s.name, -1, {}};
    for (const auto& [key, value] : s.values) {
      if (key == kTabKey)
        p.tab = value.size() <= 2 && !value.empty() &&
                        value.find_first_not_of("0123456789") == std::string::npos
                    ? std::stoi(value)
                    : -1;
      else
        p.values.emplace_back(key, UnescapedIniValue(value));
    }
    // A section without a tab of this program is not a rule set of it.
    if (p.tab >= 0 && p.tab < kPanelTabCount) presets.push_back(std::move(p));
  }
  return presets;
}

std::optional<Preset> FindPreset(const std::string& configFolder, std::string_view name) {
  for (Preset& p : ReadPresets(configFolder))
    if (p.name == name) return std::move(p);
  return std::nullopt;
}

std::string NoSuchPresetText(std::string_view name) {
  return NoSuchSectionText(kPresetsFile, name);
}

std::string PresetNameProblem(std::string_view name) {
  return SectionNameProblem(kPresetsFile, name);
}

bool SavePreset(const std::string& configFolder, std::string_view name, int tab,
                const PanelState& panel, std::string* why) {
  // The tab key is written first, then the tab's controls in catalogue order. The name is checked
  // later, by PutNamedSection.
  IniSection section{std::string(name), {{kTabKey, std::to_string(tab)}}};
  for (const ControlDef& c : Tab(tab).controls)
    section.values.emplace_back(c.name, EscapedIniValue(panel.Get(c.name)));
  return PutNamedSection(configFolder, kPresetsFile, std::move(section), why);
}

void ApplyPreset(const Preset& preset, PanelState& panel) {
  // Values for names the panel lacks are skipped, and panel controls missing from the preset keep
  // their current values.
  for (const auto& [name, value] : preset.values)
    if (panel.Has(name)) panel.Set(name, value);
}

bool RenamePreset(const std::string& configFolder, std::string_view from, std::string_view to,
                  std::string* why) {
  return RenameNamedSection(configFolder, kPresetsFile, from, to, why);
}

bool DeletePreset(const std::string& configFolder, std::string_view name, std::string* why) {
  return DeleteNamedSection(configFolder, kPresetsFile, name, why);
}

std::string PresetListText(const std::vector<Preset>& presets) {
  std::string out;
  for (const Preset& p : presets) {
    // Each line reads name, tab number "." caption, then escaped name=value fields, all separated
    // by tabs.
    out += p.name + "\t" + std::to_string(p.tab) + "." + Tab(p.tab).caption;
    for (const auto& [name, value] : p.values) out += "\t" + name + "=" + EscapedIniValue(value);
    out += "\n";
  }
  return out;
}

}  // namespace velnor
