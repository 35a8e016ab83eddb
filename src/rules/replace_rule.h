// Tab 2: replace a text in the name, its main name or its extension.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rules/rule.h"

namespace velnor {

struct ReplaceOptions {
  int target = 0;  // NameTarget
  std::string source;
  std::string replacement;
  bool caseSensitive = false;
  std::int64_t count = 0;  // below 1: every occurrence
};

// The new name; empty when there is nothing to look for.
std::string ReplaceRule(std::string_view name, const ReplaceOptions& options);

// Every option is read from the panel for each row.
ReplaceOptions ReadReplaceOptions(const PanelState& panel);

std::unique_ptr<TabRule> MakeReplaceRule(Workspace& ws, RunMode mode);

}  // namespace velnor
