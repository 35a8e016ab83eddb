// Puts back what the last execute run changed.
#pragma once

#include <string>
#include <vector>

#include "core/run_history.h"
#include "core/workspace.h"

namespace velnor {

// Puts back the last run the journal holds: its renames taken back last first, or the changes
// its rule made to files (attributes, times, tags, appended text, the path tab's moves and
// links), each only where the file is still as the run left it; a tag the run added is removed.
// Rows that show one of the files follow it, also below a folder whose name comes back. Refused
// while another task runs. Failures are shown in a tips popup; returns their number.
int Undo(Workspace& ws);

// The runs undo can still reach, newest first (the last run's first); empty while another
// instance holds the journal.
std::vector<PastRun> UndoHistory(Workspace& ws);

// Puts back run `number` (1-based) of UndoHistory as Undo does. Refused, with nothing changed,
// when a later kept run took or changed one of its files (that one must be undone first), when
// there is no such run or while another task runs: -1, and `refusal` says why (the user is
// told as well). Else the number of files that could not be put back.
int UndoPastRun(Workspace& ws, int number, std::string* refusal = nullptr);

}  // namespace velnor
