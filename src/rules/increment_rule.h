// Tab 1: numbering. Every processed row gets a new main name and/or extension built from a
// counter that starts at the start value with each run and moves by the step after every row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rules/rule.h"

namespace velnor {

// What a part of the name becomes (main-name and extension groups alike).
enum IncrementPartMode : int {
  kPartKeep = 0,       // the old part
  kPartOldNumbered = 1,  // the old part with the number
  kPartNewNumbered = 2,  // the new text with the number
  kPartNew = 3,        // the new text alone
};

struct IncrementOptions {
  int mainMode = kPartKeep;
  std::string newMain;
  int extensionMode = kPartKeep;
  std::string newExtension;
  std::int64_t start = 1;
  std::int64_t step = 1;
  std::int64_t zeroCount = 1;
  bool letters = false;
  bool upper = false;
  bool equalWidth = false;
  bool amount = false;
  bool traditional = false;
  bool numberLeft = true;
  std::string extra = "、";
  bool extraLeft = false;
};

// The number text of counter value `n`: letters, digits or Chinese numerals, with the extra
// text attached.
std::string IncrementNumberText(std::int64_t n, const IncrementOptions& options);

// The new name of `name` for counter value `n`.
std::string IncrementRule(std::string_view name, std::int64_t n, const IncrementOptions& options);

// Every option of the tab, taken once per run.
IncrementOptions ReadIncrementOptions(const PanelState& panel);

std::unique_ptr<TabRule> MakeIncrementRule(Workspace& ws, RunMode mode);

}  // namespace velnor
