// Export of the list to a text file and import of such a file.
#pragma once

#include <string>

#include "core/workspace.h"

namespace velnor {

// Reads a list file into the list; false with a reason when the file cannot be read.
bool ImportList(Workspace& ws, const std::string& file, std::string* why = nullptr);
// Writes the list with the export settings of the settings folder.
bool ExportList(Workspace& ws, const std::string& file, std::string* why = nullptr);

}  // namespace velnor
