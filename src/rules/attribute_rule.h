// Tab 7: sets the attribute bits of each processed file.
#pragma once

#include <memory>

#include "rules/rule.h"

namespace velnor {

// The bits of the five attribute boxes.
int ReadAttributeValue(const PanelState& panel);

// Preview writes the attribute text into the attribute column; execute sets the bits and records
// the old ones. 1, or 0 when the file operation failed.
int AttributeOperation(RowContext& row, int bits);

// Null (after telling the user why) while the attribute column is hidden: the boxes are then
// not read, and no file may get attributes from an unread value.
std::unique_ptr<TabRule> MakeAttributeRule(Workspace& ws, RunMode mode);

}  // namespace velnor
