// Journalling a tag write before it is made: the old tag bytes go into the run's journal.
#pragma once

#include <string>

#include "core/change_journal.h"

namespace velnor {

// False when what undo needs could not be kept: the write must then not be made.
bool JournalId3v1Write(ChangeJournal& journal, const std::string& path);
bool JournalId3v2Write(ChangeJournal& journal, const std::string& path);

}  // namespace velnor
