/*
 * Checks the print choices and turns the settings, the ticked list columns and the rows into a
 * table of text cells with widths, row kinds and colours. CheckPrintOptions and CheckPrintColumns
 * each return only the first refused choice, with the page to show. BuildPrintTable works in one
 * pass: columns, the three heading rows, the data rows with their computed cells, the extra row
 * and the remark; then it lays colours over the rows and adds width warnings. It reads an invalid
 * decimal count as 0.
 */
#include "services/print_table.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "services/print_formula.h"

namespace velnor {
namespace {

// Fixed widths in tenths of a millimetre: 10 mm for the serial column, 25 mm for each computed
// column.
constexpr int kSerialWidth = 100;
constexpr int kComputedWidth = 250;
// A list pixel prints as a quarter millimetre.
constexpr double kListWidthScale = 2.5;
// The width one character of header or footer takes, in tenths of a millimetre, as the length
// check counts it.
constexpr int kCharWidth = 17;
constexpr int kBuiltinTitle = ColourNumber(222, 223, 206);
constexpr int kBuiltinData = ColourNumber(239, 239, 222);

// Decimal places typed into a box: an integer from -3 to 3, nothing else.
bool DecimalsValid(const std::string& text, int* value = nullptr) {
  std::string_view t(text);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  bool negative = !t.empty() && (t.front() == '-' || t.front() == '+');
  std::string_view digits = negative ? t.substr(1) : t;
  if (digits.empty() || digits.size() > 2 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  int n = static_cast<int>(ToInteger(t));
  if (n < -3 || n > 3) return false;
  if (value) *value = n;
  return true;
}

// An invalid count reads as 0 places.
int Decimals(const std::string& text) {
  int n = 0;
  DecimalsValid(text, &n);
  return n;
}

// Counts bytes, not characters, so a two-byte character counts twice in the width check.
std::size_t JoinedBytes(const std::vector<std::string>& parts) {
  std::size_t n = 0;
  for (const std::string& p : parts) n += p.size();
  return n;
}

}  // namespace

// Every "|" starts a new part, empty ones included: "a||b" gives "a", "", "b", and "a|" gives "a",
// "".
std::vector<std::string> SplitParts(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    // "|" is ASCII and never the second byte of a two-byte character here, but walk by
    // characters all the same so a stray byte cannot split one.
    std::size_t at = start;
    while (at < text.size() && text[at] != '|') at += CharLengthAt(text, at);
    parts.push_back(text.substr(start, at - start));
    if (at >= text.size()) break;
    start = at + 1;
  }
  return parts;
}

bool FormulaIsValid(const std::string& formula) {
  return !formula.empty() && Formula::Parse(formula).has_value();
}

// A header with three "|" has four parts and is refused.
std::optional<PrintProblem> CheckPrintOptions(const PrintSettings& settings,
                                              const PrintChoices& choices) {
  using F = PrintProblem::Focus;
  if (!DecimalsValid(choices.sumDecimals))
    return PrintProblem{"统计行保留位数的设置范围为-3到3之间！", 2};
  if (!DecimalsValid(choices.computedDecimals))
    return PrintProblem{"新增列保留位数的设置范围为-3到3之间！", 1};
  if (SplitParts(settings.header).size() > 3)
    return PrintProblem{"页眉中设置的“|”不能多于3个！", 0, F::Header};
  if (SplitParts(settings.footer).size() > 3)
    return PrintProblem{"页脚中设置的“|”不能多于3个！", 0, F::Footer};
  return std::nullopt;
}

std::optional<PrintProblem> CheckPrintColumns(const PrintChoices& choices) {
  if (choices.columns.empty()) return PrintProblem{"没有选择要进行打印的列！", 1};
  if (choices.extra == ExtraRow::Sums && choices.sumColumns.empty())
    return PrintProblem{"没有选择要进行统计的列！", 2};
  return std::nullopt;
}

int PrintTable::TotalWidth() const {
  int total = 0;
  for (const PrintColumn& c : columns) total += c.width;
  return total;
}

int PrintTable::DataRowCount() const {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const PrintRow& r) {
    return r.kind == PrintRowKind::Data;
  }));
}

// source.at and the rows' .at throw std::out_of_range for a column index outside the source or a
// row.
PrintTable BuildPrintTable(const PrintSettings& settings, const PrintChoices& choices,
                           const std::vector<PrintSourceColumn>& source,
                           const std::vector<std::vector<std::string>>& rows) {
  PrintTable t;
  // Columns: the serial column, the ticked list columns, the computed columns.
  if (settings.serialColumn) t.columns.push_back({"序号", kSerialWidth, CellAlign::Centre});
  for (int c : choices.columns) {
    const PrintSourceColumn& s = source.at(static_cast<std::size_t>(c));
    // List pixels become tenths of a millimetre, rounded half away from zero: 87 px gives 217.5,
    // so 218.
    t.columns.push_back({s.header, static_cast<int>(std::lround(s.width * kListWidthScale)), s.align});
  }
  std::vector<std::optional<Formula>> formulas;
  for (const ComputedColumn& cc : choices.computed) {
    t.columns.push_back({cc.name, kComputedWidth, CellAlign::Right});
    // A formula that does not parse is kept as empty, so its column still exists and prints blank.
    formulas.push_back(Formula::Parse(cc.formula));
  }
  const std::size_t width = t.columns.size();

  t.rows.push_back({PrintRowKind::Title, {{settings.title}}, true});
  t.headerParts = SplitParts(settings.header);
  t.footerParts = SplitParts(settings.footer);
  PrintRow header{PrintRowKind::Header, {}, true};
  for (const std::string& part : t.headerParts) header.cells.push_back({part});
  t.rows.push_back(header);
  PrintRow heads{PrintRowKind::ColumnHeads, {}, false};
  for (const PrintColumn& c : t.columns) heads.cells.push_back({c.header});
  t.rows.push_back(heads);

  // Data rows; a computed cell reads the cells to its left by their headers.
  const int computedDecimals = Decimals(choices.computedDecimals);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    PrintRow row{PrintRowKind::Data, {}, false};
    if (settings.serialColumn) row.cells.push_back({std::to_string(r + 1)});
    for (int c : choices.columns) row.cells.push_back({rows[r].at(static_cast<std::size_t>(c))});
    for (std::size_t f = 0; f < formulas.size(); ++f) {
      std::string text;
      if (formulas[f]) {
        // Looks only through the cells already pushed for this row, so a formula sees the serial,
        // list and earlier computed columns but not later ones. The first column with that header
        // wins, and an unknown header leaves the cell empty.
        auto reference = [&](const std::string& name) -> std::optional<double> {
          for (std::size_t c = 0; c < row.cells.size(); ++c)
            if (t.columns[c].header == name) return CellNumber(row.cells[c].text);
          return std::nullopt;
        };
        if (std::optional<double> v = formulas[f]->Evaluate(reference))
          text = NumberText(*v, computedDecimals, choices.computedThousands);
      }
      row.cells.push_back({text});
    }
    t.rows.push_back(std::move(row));
  }
  // Data rows start after the title, header and column-heading rows.
  const std::size_t firstData = 3;
  const std::size_t n = rows.size();

  if (choices.extra == ExtraRow::Count) {
    t.rows.push_back({PrintRowKind::Extra, {{" 合计共 " + std::to_string(n) + " 条记录"}}, true});
  } else if (choices.extra == ExtraRow::Sums) {
    // Every cell starts as "-----" and the first as "统计"; when the first column is a summed list
    // column (no serial column), its sum replaces that label.
    PrintRow sums{PrintRowKind::Extra, std::vector<PrintCell>(width, PrintCell{"-----"}), false};
    if (width > 0) sums.cells[0].text = "统计";
    const int decimals = Decimals(choices.sumDecimals);
    for (std::size_t c = 0; c < width; ++c) {
      // The serial column is never summed, even if a list column shares its header.
      if (settings.serialColumn && c == 0) continue;
      const std::string& name = t.columns[c].header;
      if (std::find(choices.sumColumns.begin(), choices.sumColumns.end(), name) ==
          choices.sumColumns.end())
        continue;
      double sum = 0;
      // A cell that does not start with a number adds 0 through CellNumber.
      for (std::size_t r = 0; r < n; ++r) sum += CellNumber(t.rows[firstData + r].cells[c].text);
      sums.cells[c].text = NumberText(sum, decimals, choices.sumThousands);
    }
    t.rows.push_back(std::move(sums));
  }
  if (!settings.remark.empty()) t.rows.push_back({PrintRowKind::Remark, {{settings.remark}}, true});

  // Colours.
  int titleColour = -1;
  // Default leaves every background at -1, and the title, header and remark rows are never
  // coloured under any scheme.
  switch (settings.scheme) {
    case ColourScheme::Default: break;
    case ColourScheme::Builtin: titleColour = kBuiltinTitle; break;
    case ColourScheme::CustomRows: titleColour = settings.rowTitleColour; break;
    case ColourScheme::CustomColumns: titleColour = settings.columnTitleColour; break;
  }
  for (PrintRow& row : t.rows) {
    if (row.kind == PrintRowKind::ColumnHeads || row.kind == PrintRowKind::Extra) {
      for (PrintCell& cell : row.cells) cell.background = titleColour;
    } else if (row.kind == PrintRowKind::Data) {
      // The row's position among the data rows: index 0 is the first printed row and takes the
      // odd-row colour.
      const std::size_t dataIndex = static_cast<std::size_t>(&row - &t.rows[firstData]);
      for (std::size_t c = 0; c < row.cells.size(); ++c) {
        int& bg = row.cells[c].background;
        if (settings.scheme == ColourScheme::Builtin)
          bg = kBuiltinData;
        else if (settings.scheme == ColourScheme::CustomRows)
          bg = dataIndex % 2 == 0 ? settings.oddRowColour : settings.evenRowColour;
        else if (settings.scheme == ColourScheme::CustomColumns)
          bg = c % 2 == 0 ? settings.oddColumnColour : settings.evenColumnColour;
      }
    }
  }

  // Header and footer that will not fit the table's width.
  const std::size_t fits = static_cast<std::size_t>(t.TotalWidth() / kCharWidth);
  // Total width in tenths of a millimetre divided by 17 per character: two columns of 250 give
  // 500/17 = 29, so header parts totalling 30 bytes raise the warning.
  if (JoinedBytes(t.headerParts) > fits) t.warnings.push_back("页眉长度超过了列宽，页眉将会打印不完全！");
  if (JoinedBytes(t.footerParts) > fits) t.warnings.push_back("页脚长度超过了列宽，页脚将会打印不完全！");
  return t;
}

}  // namespace velnor
