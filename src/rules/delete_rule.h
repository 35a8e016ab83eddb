// Tab 3: cut the name at a string or a position and delete the left side, the right side, or
// swap the two.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rules/rule.h"

namespace velnor {

enum DeleteDirection : int { kDeleteLeft = 0, kDeleteRight = 1, kDeleteSwap = 2 };

struct DeleteOptions {
  int target = 0;             // NameTarget
  bool byPosition = false;    // else by string
  std::string source;         // the string, or the position as typed
  int direction = kDeleteLeft;
  bool reverse = false;       // last occurrence / count from the end
  bool keepString = false;
  bool caseSensitive = false;
  bool positionInBytes = false;
  std::string replacement;
};

// The new name; empty when there is no string to look for.
std::string DeleteRule(std::string_view name, const DeleteOptions& options);

// Every option is read from the panel for each row.
DeleteOptions ReadDeleteOptions(const PanelState& panel);

std::unique_ptr<TabRule> MakeDeleteRule(Workspace& ws, RunMode mode);

}  // namespace velnor
