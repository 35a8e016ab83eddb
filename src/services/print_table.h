// The table a print lays out: title, header parts, column headings, the printed rows with their
// serial and computed columns, a count or sum row and the remark, with their colours. Built
// here as text, so the window only draws it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/print_settings.h"

namespace velnor {

enum class CellAlign { Left, Right, Centre };

// A column of the list as the print sees it.
struct PrintSourceColumn {
  std::string header;
  int width = 0;  // the list's width in pixels
  CellAlign align = CellAlign::Left;
};

struct ComputedColumn {
  std::string name;
  std::string formula;
};

enum class ExtraRow { None, Count, Sums };

// What the settings window holds besides the kept settings.
struct PrintChoices {
  std::vector<int> columns;  // the ticked source columns, in list order
  std::vector<ComputedColumn> computed;
  std::string computedDecimals = "2";
  bool computedThousands = false;
  ExtraRow extra = ExtraRow::None;
  std::vector<std::string> sumColumns;  // names of print or computed columns
  std::string sumDecimals = "2";
  bool sumThousands = false;
  int borderStyle = 1;  // 1-4
};

// A refused choice: the message, the settings page to show (0-2) and the box to focus.
struct PrintProblem {
  enum class Focus { None, Header, Footer };
  std::string message;
  int page = 0;
  Focus focus = Focus::None;
};

// The checks before the settings are saved: decimal places, header and footer parts.
std::optional<PrintProblem> CheckPrintOptions(const PrintSettings& settings,
                                              const PrintChoices& choices);
// The checks after: something to print, and something to sum when sums are asked for.
std::optional<PrintProblem> CheckPrintColumns(const PrintChoices& choices);

// Header or footer text split at "|"; no parts for an empty text.
std::vector<std::string> SplitParts(const std::string& text);
// The window's test of a formula: its bracketed references aside, it must be arithmetic.
bool FormulaIsValid(const std::string& formula);

enum class PrintRowKind { Title, Header, ColumnHeads, Data, Extra, Remark };

struct PrintCell {
  std::string text;
  int background = -1;  // a colour number; -1 for none
};

struct PrintRow {
  PrintRowKind kind;
  std::vector<PrintCell> cells;  // one per column; one only for a merged row
  bool merged = false;
};

struct PrintColumn {
  std::string header;
  int width = 0;  // tenths of a millimetre
  CellAlign align = CellAlign::Left;
};

struct PrintTable {
  std::vector<PrintColumn> columns;
  // Row 1 the title, row 2 the header parts, row 3 the column headings, the data rows, then the
  // extra row and the remark when there are any.
  std::vector<PrintRow> rows;
  std::vector<std::string> headerParts;
  std::vector<std::string> footerParts;
  // Said to the user before the preview, in order.
  std::vector<std::string> warnings;

  int TotalWidth() const;
  int DataRowCount() const;
};

// `rows` holds the printed rows' cells in source-column order.
PrintTable BuildPrintTable(const PrintSettings& settings, const PrintChoices& choices,
                           const std::vector<PrintSourceColumn>& source,
                           const std::vector<std::vector<std::string>>& rows);

}  // namespace velnor
