// Undo of the changes a run made to files other than renames, read back from the run's journal:
// it works after a restart as well as in the same session.
#pragma once

#include <vector>

#include "core/run_journal.h"
#include "core/workspace.h"

namespace velnor {

// Puts back each change, last first; rows that show one of the files follow it. A change that
// cannot be put back (the file was changed or moved since) is counted as a failure.
void UndoJournalChanges(Workspace& ws, const std::vector<JournalChange>& changes);

}  // namespace velnor
