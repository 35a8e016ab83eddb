// Tab 6: insert a text at a position counted in characters or bytes, from either end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rules/rule.h"

namespace velnor {

struct InsertOptions {
  int target = 0;          // NameTarget
  bool fromRight = false;  // 组合框插入方向 item 1
  std::int64_t position = 0;
  bool bytes = false;  // 组合框按字符 item 1
  std::string text;
  bool skipOutside = false;  // 越位则不插入
};

// The new name; empty when the position lies outside the name and such rows are skipped.
std::string InsertRule(std::string_view name, const InsertOptions& options);

// Every option is read from the panel for each row.
InsertOptions ReadInsertOptions(const PanelState& panel);

std::unique_ptr<TabRule> MakeInsertRule(Workspace& ws, RunMode mode);

}  // namespace velnor
