// Export of the list to a text file and import of such a file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/workspace.h"

namespace velnor {

// Section and keys of the export settings in the settings file.
inline constexpr const char* kExportSection = "导出";
inline constexpr const char* kExportItemsKey = "导出项目";
inline constexpr const char* kExportColumnsKey = "导出列";
inline constexpr const char* kExportFullPath = "完整路径";

enum class ExportItems { All = 0, Selected = 1, Ticked = 2 };

struct ExportSettings {
  ExportItems items = ExportItems::All;
  // "完整路径", or a line template in which "#1" to "#9" stand for the columns 0 to 8.
  std::string columns = kExportFullPath;
};

// The settings as the settings file of `configFolder` holds them (absent keys: all rows, full
// paths).
ExportSettings ReadExportSettings(const std::string& configFolder);
// Stores the choices of the export settings window and tells the user they were saved.
bool ApplyExportSettings(Workspace& ws, const ExportSettings& settings);

// One row's line: its full path, or the template filled in one pass, so a column's text is
// never searched for "#k" again (a name holding "#9" stays as it is).
std::string ExportLine(const std::array<std::string, 9>& cells, const std::string& columns);
// The whole export text of the list: qualifying rows from the top, "\r\n" between lines.
std::string ExportText(const Workspace& ws, const ExportSettings& settings);

// Writes the list with the export settings of the settings folder, replacing the file whole.
// False (with the reason) when the list is empty or the file cannot be written; the user is
// told either way.
bool ExportList(Workspace& ws, const std::string& file, std::string* why = nullptr);

// The existing absolute paths of a list file, in file order. The file may be GBK/GB18030 (as
// the export writes it) or UTF-8 with or without a byte-order mark; lines end in CR LF or LF.
std::vector<std::string> ReadImportPaths(const std::string& file);

// Reads a list file into the list (the input filter applies, "导入列表前清空" decides whether
// the list is cleared). False with a reason when the file holds no existing path or another
// task runs; the list is then unchanged.
bool ImportList(Workspace& ws, const std::string& file, std::string* why = nullptr);

}  // namespace velnor
