/*
 * Saves, reads and resolves chains of steps, where each step is a rule set, a name list given by a
 * "对照表:" item, or a saved chain that stands for its own steps. Chains are sections whose keys 1 to
 * 999 hold the items; ReadPresetChains orders them by number. ChainStepsOf turns the items into
 * ChainSteps, trying a list item first, then a rule set, then a saved chain, and RunPresetChain
 * passes the result to RunChain. Saving or renaming refuses a rule set's name, because rule sets
 * are looked up first.
 */
#include "services/preset_chains.h"

#include <algorithm>

#include "services/named_sections.h"
#include "services/presets.h"

namespace velnor {

namespace {

constexpr NamedSectionsFile kChainsFile{kPresetChainsFileName, "方案链"};
// NameMapItem writes the first prefix; all three are accepted when reading.
constexpr std::string_view kMapPrefixes[] = {"对照表:", "对照表：", "map:"};
// Matches the at-most-three-digit keys ReadPresetChains accepts.
constexpr std::size_t kMostSteps = 999;

// The step `item` names among `presets`, added to `steps`; false when it names none.
bool AddStep(const std::vector<Preset>& presets, std::string_view item,
             std::vector<ChainStep>& steps) {
  // A list item is recognised before any rule set lookup, so a rule set named like "map:x" is
  // never reached through this function.
  if (std::optional<std::string> path = NameMapItemPath(item)) {
    steps.push_back(NameMapStep(std::move(*path)));
    return true;
  }
  auto p = std::find_if(presets.begin(), presets.end(),
                        [item](const Preset& p) { return p.name == item; });
  if (p == presets.end()) return false;
  steps.push_back({p->name, p->tab, p->values, {}});
  return true;
}

bool AddSavedSteps(const std::vector<Preset>& presets, const PresetChain& chain,
                   std::vector<ChainStep>& steps, std::string* why) {
  // A saved chain's items are resolved only as lists or rule sets, so a chain named inside a chain
  // is reported as missing. Steps added before a missing item stay in `steps`.
  for (const std::string& item : chain.steps) {
    if (AddStep(presets, item, steps)) continue;
    if (why) *why = "方案链“" + chain.name + "”中的方案“" + item + "”已不存在！";
    return false;
  }
  return true;
}

// A rule set's name cannot be a chain's: the rule set would be found first.
bool NameOfAPreset(const std::string& configFolder, std::string_view name, std::string* why) {
  // Returns true when the name is taken, so callers refuse on true.
  if (!FindPreset(configFolder, name)) return false;
  if (why) *why = "已有名为“" + std::string(name) + "”的方案，方案链不能与它同名！";
  return true;
}

}  // namespace

std::string NameMapItem(std::string_view path) {
  return std::string(kMapPrefixes[0]) + std::string(path);
}

std::optional<std::string> NameMapItemPath(std::string_view item) {
  for (std::string_view prefix : kMapPrefixes)
    if (item.size() > prefix.size() && item.starts_with(prefix))
      return std::string(item.substr(prefix.size()));
  return std::nullopt;
}

std::vector<PresetChain> ReadPresetChains(const std::string& configFolder, std::string* why) {
  std::vector<IniSection> sections;
  std::vector<PresetChain> chains;
  if (!ReadNamedSections(configFolder, kChainsFile, sections, why)) return chains;
  for (const IniSection& s : sections) {
    std::vector<std::pair<std::size_t, std::string>> numbered;
    for (const auto& [key, value] : s.values)
      if (!key.empty() && key.size() <= 3 && key.find_first_not_of("0123456789") == std::string::npos)
        numbered.emplace_back(std::stoul(key), UnescapedIniValue(value));
    // A section without numbered steps is no chain.
    if (numbered.empty()) continue;
    // Keys are compared as numbers, so keys 10, 2, 1 give steps 1, 2, 10. Gaps are allowed. The
    // sort is stable, so "01" and "1" keep their file order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    PresetChain chain{s.name, {}};
    for (auto& [number, item] : numbered) chain.steps.push_back(std::move(item));
    chains.push_back(std::move(chain));
  }
  return chains;
}

std::optional<PresetChain> FindPresetChain(const std::string& configFolder, std::string_view name) {
  // Reads and parses the whole file on each call; a file that cannot be read looks the same as a
  // missing chain.
  for (PresetChain& c : ReadPresetChains(configFolder))
    if (c.name == name) return std::move(c);
  return std::nullopt;
}

bool SavePresetChain(const std::string& configFolder, std::string_view name,
                     const std::vector<std::string>& steps, std::string* why) {
  if (std::string problem = SectionNameProblem(kChainsFile, name); !problem.empty()) {
    if (why) *why = problem;
    return false;
  }
  if (NameOfAPreset(configFolder, name, why)) return false;
  // The name is checked before the step count, so an empty chain under a bad name reports the
  // name.
  if (steps.empty() || steps.size() > kMostSteps) {
    if (why) *why = steps.empty() ? kEmptyChainText : "方案链最多 999 步！";
    return false;
  }
  IniSection section{std::string(name), {}};
  for (std::size_t i = 0; i < steps.size(); ++i)
    section.values.emplace_back(std::to_string(i + 1), EscapedIniValue(steps[i]));
  return PutNamedSection(configFolder, kChainsFile, std::move(section), why);
}

bool RenamePresetChain(const std::string& configFolder, std::string_view from,
                       std::string_view to, std::string* why) {
  // Keeping the same name skips the rule set check, so a chain can always be rewritten under its
  // own name.
  if (from != to && NameOfAPreset(configFolder, to, why)) return false;
  return RenameNamedSection(configFolder, kChainsFile, from, to, why);
}

bool DeletePresetChain(const std::string& configFolder, std::string_view name, std::string* why) {
  return DeleteNamedSection(configFolder, kChainsFile, name, why);
}

std::string PresetChainProblem(const std::string& configFolder, const PresetChain& chain) {
  std::vector<ChainStep> steps;
  std::string why;
  // Rule sets are read afresh, so this reflects the file as it is now; the first problem found is
  // returned.
  if (!AddSavedSteps(ReadPresets(configFolder), chain, steps, &why)) return why;
  for (const ChainStep& step : steps)
    if (std::string problem = ChainStepProblem(step); !problem.empty()) return problem;
  return {};
}

bool ChainStepsOf(const std::string& configFolder, const std::vector<std::string>& items,
                  std::vector<ChainStep>& steps, std::string* why) {
  steps.clear();
  const std::vector<Preset> presets = ReadPresets(configFolder);
  std::optional<std::vector<PresetChain>> chains;  // read once an item names no rule set
  for (const std::string& item : items) {
    if (AddStep(presets, item, steps)) continue;
    // The chains file is read at most once, and only when some item is neither a list nor a rule
    // set.
    if (!chains) chains = ReadPresetChains(configFolder);
    auto chain = std::find_if(chains->begin(), chains->end(),
                              [&item](const PresetChain& c) { return c.name == item; });
    if (chain == chains->end()) {
      if (why) *why = NoSuchPresetText(item);
      return false;
    }
    if (!AddSavedSteps(presets, *chain, steps, why)) return false;
  }
  return true;
}

bool RunPresetChain(Workspace& ws, RunMode mode, const std::vector<std::string>& items,
                    std::string* why) {
  std::vector<ChainStep> steps;
  // RunChain is reached only when every item resolved, so a bad item touches no file.
  return ChainStepsOf(ws.configFolder, items, steps, why) && RunChain(ws, mode, steps, why);
}

std::string PresetChainListText(const std::vector<PresetChain>& chains) {
  std::string out;
  for (const PresetChain& c : chains) {
    out += c.name + "\t方案链";
    // Steps are escaped so that a tab or line break in a path cannot split a field or a line.
    for (const std::string& step : c.steps) out += "\t" + EscapedIniValue(step);
    out += "\n";
  }
  return out;
}

}  // namespace velnor
