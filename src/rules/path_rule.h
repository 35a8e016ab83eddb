// Tab 13: moves, copies or links each processed file into a folder built from a template.
#pragma once

#include <memory>
#include <string>

#include "rules/rule.h"

namespace velnor {

// Operation of 组合框目录操作.
enum PathOperationKind : int { kPathMove = 0, kPathCopy = 1, kPathLink = 2 };

// The template expanded against the row's path, with a trailing separator; empty when the
// expansion is empty.
std::string TargetFolderFor(const std::string& folderTemplate, const std::string& path);

// Reads the template and the operation from the panel. A target that is not an absolute path
// is refused in the preview column; a preview does not count it, an execute counts it as a
// failed row. 1, or 0 when the row failed.
int PathOperation(RowContext& row);

std::unique_ptr<TabRule> MakePathRule(Workspace& ws, RunMode mode);

}  // namespace velnor
