// Undo of the changes a run made to files other than renames, read back from the run's journal:
// it works after a restart as well as in the same session.
#pragma once

#include <vector>

#include "core/run_journal.h"
#include "core/workspace.h"

namespace velnor {

// Set a file's attribute bits or its access and write times back and show them in the row with
// this identity (none when no row shows the file); false when the file refused.
bool PutBackAttributes(Workspace& ws, RowId row, const std::string& path, int bits);
bool PutBackTimes(Workspace& ws, RowId row, const std::string& path, const FileTimes& old);

// Puts back each change, last first; rows that show one of the files follow it. A change that
// cannot be put back (the file was changed or moved since) is counted as a failure.
// `journalFolder` holds the journal they come from, and the bytes it kept.
void UndoJournalChanges(Workspace& ws, const std::vector<JournalChange>& changes,
                        const std::string& journalFolder);

}  // namespace velnor
