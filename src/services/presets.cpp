#include "services/presets.h"

#include <algorithm>

#include "platform/fs.h"
#include "platform/ini.h"
#include "rules/chain_rule.h"
#include "tabs/catalogue.h"

namespace velnor {

namespace {

constexpr const char* kTabKey = "选项卡";
constexpr std::size_t kLongestName = 64;

std::string PresetsPath(const std::string& configFolder) {
  return WithTrailingSeparator(configFolder) + kPresetsFileName;
}

// A value stands on one line of the file, and its spaces at either end would be trimmed there:
// line breaks, tabs, backslashes and those spaces are written as escapes.
std::string Escaped(std::string_view value) {
  const bool spacesAtEnds = !value.empty() && (value.front() == ' ' || value.back() == ' ');
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case ' ': out += spacesAtEnds ? "\\s" : " "; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      default: out += text[i];
    }
  }
  return out;
}

bool ReadSections(const std::string& configFolder, std::vector<IniSection>& sections,
                  std::string* why) {
  if (configFolder.empty()) {
    sections.clear();
    return true;
  }
  if (ReadIniSections(PresetsPath(configFolder), sections)) return true;
  if (why) *why = "无法读取方案文件：" + PresetsPath(configFolder);
  return false;
}

bool WriteSections(const std::string& configFolder, const std::vector<IniSection>& sections,
                   std::string* why) {
  if (!configFolder.empty() && WriteIniSections(PresetsPath(configFolder), sections)) return true;
  if (why) *why = "无法写入方案文件：" + PresetsPath(configFolder);
  return false;
}

std::vector<IniSection>::iterator Named(std::vector<IniSection>& sections, std::string_view name) {
  return std::find_if(sections.begin(), sections.end(),
                      [name](const IniSection& s) { return s.name == name; });
}

}  // namespace

std::vector<Preset> ReadPresets(const std::string& configFolder, std::string* why) {
  std::vector<IniSection> sections;
  std::vector<Preset> presets;
  if (!ReadSections(configFolder, sections, why)) return presets;
  for (const IniSection& s : sections) {
    Preset p{s.name, -1, {}};
    for (const auto& [key, value] : s.values) {
      if (key == kTabKey)
        p.tab = value.size() <= 2 && !value.empty() &&
                        value.find_first_not_of("0123456789") == std::string::npos
                    ? std::stoi(value)
                    : -1;
      else
        p.values.emplace_back(key, Unescaped(value));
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
  return "没有名为“" + std::string(name) + "”的方案！";
}

std::string PresetNameProblem(std::string_view name) {
  if (name.empty()) return "方案名称不能为空！";
  if (name.size() > kLongestName) return "方案名称太长（最多 64 个字节）！";
  if (name.find_first_of("[]\r\n") != std::string_view::npos || name.front() == ' ' ||
      name.back() == ' ')
    return "方案名称不能包含“[”、“]”或换行，也不能以空格开头或结尾！";
  return {};
}

bool SavePreset(const std::string& configFolder, std::string_view name, int tab,
                const PanelState& panel, std::string* why) {
  if (std::string problem = PresetNameProblem(name); !problem.empty()) {
    if (why) *why = problem;
    return false;
  }
  std::vector<IniSection> sections;
  if (!ReadSections(configFolder, sections, why)) return false;
  IniSection section{std::string(name), {{kTabKey, std::to_string(tab)}}};
  for (const ControlDef& c : Tab(tab).controls)
    section.values.emplace_back(c.name, Escaped(panel.Get(c.name)));
  if (auto it = Named(sections, name); it != sections.end())
    *it = std::move(section);
  else
    sections.push_back(std::move(section));
  return WriteSections(configFolder, sections, why);
}

void ApplyPreset(const Preset& preset, PanelState& panel) {
  for (const auto& [name, value] : preset.values)
    if (panel.Has(name)) panel.Set(name, value);
}

// The file's sections and where the rule set `name` stands among them; false, with the reason,
// when the file cannot be read or holds no such rule set.
bool SectionsWith(const std::string& configFolder, std::string_view name,
                  std::vector<IniSection>& sections, std::size_t& at, std::string* why) {
  if (!ReadSections(configFolder, sections, why)) return false;
  auto it = Named(sections, name);
  if (it == sections.end()) {
    if (why) *why = NoSuchPresetText(name);
    return false;
  }
  at = static_cast<std::size_t>(it - sections.begin());
  return true;
}

bool RenamePreset(const std::string& configFolder, std::string_view from, std::string_view to,
                  std::string* why) {
  if (std::string problem = PresetNameProblem(to); !problem.empty()) {
    if (why) *why = problem;
    return false;
  }
  std::vector<IniSection> sections;
  std::size_t at;
  if (!SectionsWith(configFolder, from, sections, at, why)) return false;
  if (from != to && Named(sections, to) != sections.end()) {
    if (why) *why = "已有名为“" + std::string(to) + "”的方案！";
    return false;
  }
  sections[at].name = std::string(to);
  return WriteSections(configFolder, sections, why);
}

bool DeletePreset(const std::string& configFolder, std::string_view name, std::string* why) {
  std::vector<IniSection> sections;
  std::size_t at;
  if (!SectionsWith(configFolder, name, sections, at, why)) return false;
  sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(at));
  return WriteSections(configFolder, sections, why);
}

bool RunPresetChain(Workspace& ws, RunMode mode, const std::vector<std::string>& names,
                    std::string* why) {
  std::vector<ChainStep> steps;
  for (const std::string& name : names) {
    std::optional<Preset> p = FindPreset(ws.configFolder, name);
    if (!p) {
      if (why) *why = NoSuchPresetText(name);
      return false;
    }
    steps.push_back({p->name, p->tab, std::move(p->values)});
  }
  return RunChain(ws, mode, steps, why);
}

std::string PresetListText(const std::vector<Preset>& presets) {
  std::string out;
  for (const Preset& p : presets) {
    out += p.name + "\t" + std::to_string(p.tab) + "." + Tab(p.tab).caption;
    for (const auto& [name, value] : p.values) out += "\t" + name + "=" + Escaped(value);
    out += "\n";
  }
  return out;
}

}  // namespace velnor
