// Tab 8: sets the creation, access and write times of each processed file.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/fs.h"
#include "rules/rule.h"

namespace velnor {

// One time kind's options, taken once per run.
struct TimeBlock {
  bool enabled = false;
  int year = 0, month = 0, day = 0;               // year 0: keep the file's date
  std::string hour, minute, second, millisecond;  // empty: keep that field
};

// Created, accessed, modified.
using TimeBlocks = std::array<TimeBlock, 3>;

TimeBlocks ReadTimeBlocks(const PanelState& panel);

// The file's times with the enabled blocks applied.
FileTimes ApplyTimeBlocks(const FileTimes& old, const TimeBlocks& blocks);

// Preview writes the three time columns; execute writes the times and records the old ones.
// 1, or 0 when the file operation failed.
int TimeOperation(RowContext& row, const TimeBlocks& blocks);

// Null (after telling the user why) while all three time columns are hidden.
std::unique_ptr<TabRule> MakeTimeRule(Workspace& ws, RunMode mode);

}  // namespace velnor
