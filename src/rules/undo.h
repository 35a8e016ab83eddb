// Puts back what the last execute run changed.
#pragma once

#include "core/workspace.h"

namespace velnor {

// Replays the first non-empty kind of the record (names, attributes, times, tags) from its last
// entry back to its first, then empties the whole record. The tags are one kind: every ID3v1
// and ID3v2 tag the run changed is put back, and a tag the run added is removed. Entries whose
// row is gone are skipped; rows below a folder whose name comes back follow it. Refused while
// another task runs. Failures are shown in a tips popup; returns their number.
int Undo(Workspace& ws);

}  // namespace velnor
