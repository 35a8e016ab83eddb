// Puts back what the last execute run changed.
#pragma once

#include "core/workspace.h"

namespace velnor {

// Puts back the last run the journal holds: its renames taken back last first, or the changes
// its rule made to files (attributes, times, tags, appended text, the path tab's moves and
// links), each only where the file is still as the run left it; a tag the run added is removed.
// Rows that show one of the files follow it, also below a folder whose name comes back. Refused
// while another task runs. Failures are shown in a tips popup; returns their number.
int Undo(Workspace& ws);

}  // namespace velnor
