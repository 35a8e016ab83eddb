// Puts back what the last execute run changed.
#pragma once

#include "core/workspace.h"

namespace velnor {

void Undo(Workspace& ws);

}  // namespace velnor
