// Tab 4: the convert rule on the name, its main name or its extension.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rules/convert_rule.h"
#include "rules/rule.h"

namespace velnor {

// The new name; empty for an empty name.
std::string ConvertRule(std::string_view name, int target, const ConvertOptions& options);

// The four modes and the two connectors, taken once per run.
ConvertOptions ReadConvertOptions(const PanelState& panel);

std::unique_ptr<TabRule> MakeConvertRule(Workspace& ws, RunMode mode);

}  // namespace velnor
