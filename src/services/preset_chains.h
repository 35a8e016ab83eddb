// Chains saved under a name (方案链): the steps of a chain in order, each the name of a rule set
// or a list of new names written "对照表:PATH". They are kept in the settings folder in a file of
// their own (INI, GB18030 like the rule sets), one section a chain, keys 1, 2, 3… in step order.
// The same items, comma-separated, are what velnor-cli --chain takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"
#include "rules/chain_rule.h"

namespace velnor {

inline constexpr const char* kPresetChainsFileName = "批量更名Velnor方案链.ini";

struct PresetChain {
  std::string name;
  std::vector<std::string> steps;  // rule set names and "对照表:PATH" items, in order
};

// The item of a list step: "对照表:PATH".
std::string NameMapItem(std::string_view path);
// The file a list step's item names ("对照表:PATH", "对照表：PATH" or "map:PATH"); nothing for
// any other item.
std::optional<std::string> NameMapItemPath(std::string_view item);

// The saved chains in the order they were saved; empty when there are none or the file cannot
// be read (`why` says so then).
std::vector<PresetChain> ReadPresetChains(const std::string& configFolder,
                                          std::string* why = nullptr);
std::optional<PresetChain> FindPresetChain(const std::string& configFolder, std::string_view name);

// Saves `steps` under `name`, in place of a chain of that name. Refused, with the reason: a name
// no rule set may bear either, the name of a rule set (a rule set of a name is run before a
// chain of it), no steps, or a file that cannot be written.
bool SavePresetChain(const std::string& configFolder, std::string_view name,
                     const std::vector<std::string>& steps, std::string* why);
bool RenamePresetChain(const std::string& configFolder, std::string_view from,
                       std::string_view to, std::string* why);
bool DeletePresetChain(const std::string& configFolder, std::string_view name, std::string* why);

// Why the saved chain cannot run as it stands ("方案链“C”中的方案“X”已不存在！", or a step a
// chain cannot hold); empty when it can.
std::string PresetChainProblem(const std::string& configFolder, const PresetChain& chain);

// The steps the items name, in order: a rule set by its name, a list by its "对照表:PATH" item,
// and a saved chain (of a name no rule set has) by its name, standing for its steps. False,
// with the reason, for an item that names none of them or a saved chain that names a rule set
// no longer there.
bool ChainStepsOf(const std::string& configFolder, const std::vector<std::string>& items,
                  std::vector<ChainStep>& steps, std::string* why);

// Runs the items (see ChainStepsOf) in order as one chain over the ticked rows (see RunChain);
// false, with the reason, when an item names nothing or a step is refused (nothing touched).
bool RunPresetChain(Workspace& ws, RunMode mode, const std::vector<std::string>& items,
                    std::string* why);

// "名称<TAB>方案链<TAB>步骤<TAB>…" lines, for the command line's --presets.
std::string PresetChainListText(const std::vector<PresetChain>& chains);

}  // namespace velnor
