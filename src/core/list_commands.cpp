#include "core/list_commands.h"

#include <algorithm>
#include <cstdint>

#include "platform/legacy_text.h"
#include "platform/name_order.h"
#include "platform/raw_names.h"
#include "platform/regex.h"
#include "platform/text.h"
#include "platform/wildcard.h"

namespace velnor {

std::string RowInformationText(const FileList& list, int choice) {
  std::string out;
  for (int r : list.SelectedRows()) {
    const FileRow row = list.Row(r);
    std::string line;
    if (choice == kCopyAllData) {
      for (const std::string& cell : row.cells) {
        if (cell.empty()) continue;
        if (!line.empty()) line += " - ";
        line += cell;
      }
    } else if (choice == kCopyFullPath) {
      line = row.cells[kColFolder] + row.cells[kColName];
    } else if (choice >= 0 && choice < kColumnCount) {
      line = row.cells[choice];
    }
    if (line.empty()) continue;
    if (!out.empty()) out += "\r\n";
    out += line;
  }
  return out;
}

namespace {

// The bytes a size cell stands for ("17 B", "2 MB", "1GB"), as far as its text tells; -1 for a
// row that shows none (a folder).
std::int64_t SizeOfCell(std::string_view text) {
  std::size_t digits = 0;
  std::int64_t value = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
    value = value * 10 + (text[digits++] - '0');
  if (digits == 0) return -1;
  static constexpr std::string_view kUnits[] = {"B", "KB", "MB", "GB", "TB"};
  std::string_view unit = text.substr(digits);
  while (unit.starts_with(' ')) unit.remove_prefix(1);
  for (std::string_view u : kUnits) {
    if (unit == u) return value;
    value *= 1024;
  }
  return -1;
}

// A time cell ("星期三,2008年5月14日9时5分7秒120毫秒") from its year on: the weekday would
// otherwise sort first.
std::string_view InstantOfCell(std::string_view text) {
  const std::size_t comma = text.find(',');
  return comma == std::string_view::npos ? text : text.substr(comma + 1);
}

// Two instants written alike differ only in their numbers: runs of digits compare by value, the
// characters between them by their bytes.
int CompareInstants(std::string_view a, std::string_view b) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t si = i, sj = j;
      while (si < a.size() && a[si] == '0') ++si;
      while (sj < b.size() && b[sj] == '0') ++sj;
      std::size_t ei = si, ej = sj;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      if (int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj)); c != 0)
        return c < 0 ? -1 : 1;
      i = ei, j = ej;
      continue;
    }
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
    if (x != y) return x < y ? -1 : 1;
    ++i, ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool IsTimeColumn(int column) {
  return column == kColCreated || column == kColAccessed || column == kColModified;
}

// Sizes by bytes, times by the instant; 0 where they show the same.
int CompareMeasures(int column, std::string_view a, std::string_view b) {
  if (column == kColSize) {
    const std::int64_t x = SizeOfCell(a), y = SizeOfCell(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return CompareInstants(InstantOfCell(a), InstantOfCell(b));
}

// Rows of equal cells by their full path and identity: a fixed order, so the two directions
// are exact reverses.
bool TieLess(const RowView& x, const RowView& y) {
  const std::string_view folderX = x.Cell(kColFolder), folderY = y.Cell(kColFolder);
  if (folderX != folderY) return folderX < folderY;
  const std::string_view nameX = x.Cell(kColName), nameY = y.Cell(kColName);
  if (nameX != nameY) return nameX < nameY;
  return x.id() < y.id();
}

}  // namespace

void SortByColumn(FileList& list, int column, bool ascending) {
  if (column < 0 || column >= kColumnCount) return;
  if (column == kColSize || IsTimeColumn(column)) {
    auto less = [column](const RowView& x, const RowView& y) {
      const std::string_view a = x.Cell(column), b = y.Cell(column);
      const int c = CompareMeasures(column, a, b);
      if (c != 0) return c < 0;
      if (a != b) return a < b;
      return TieLess(x, y);
    };
    if (ascending)
      list.SortRows(less);
    else
      list.SortRows([&less](const RowView& x, const RowView& y) { return less(y, x); });
    return;
  }
  // Texts in the order names are read, a key made once per row.
  list.OrderRows([column, ascending](const std::vector<RowView>& rows) {
    std::vector<std::uint32_t> order = OrderByName(
        rows.size(), [&rows, column](std::size_t i) { return rows[i].Cell(column); },
        [&rows](std::uint32_t a, std::uint32_t b) { return TieLess(rows[a], rows[b]); });
    if (!ascending) std::reverse(order.begin(), order.end());
    return order;
  });
}

int FindListRow(Workspace& ws, const FindOptions& o, int lastFound) {
  if (o.text.empty()) {
    ws.notices.TrayBalloon("空", "查找源字符串不能为空", BalloonIcon::Warning);
    return 0;
  }
  const int rows = ws.list.RowCount();
  if (rows == 0) {
    ws.notices.TrayBalloon("空", "当前列表框中没有项目", BalloonIcon::Warning);
    return 0;
  }
  if (lastFound > rows || lastFound < 0) lastFound = 0;
  WildcardMatcher wildcard;
  RegexWrapper regex;
  if (o.wildcard)
    wildcard.Create(o.text, o.caseSensitive, o.fuzzy);
  else if (o.regex)
    regex.Create(o.text, !o.caseSensitive, true, true);
  for (int r = lastFound; r < rows; ++r) {
    std::string text;
    if (o.allColumns) {
      for (int c = 0; c < kColumnCount; ++c) text += ws.list.Cell(r, c);
    } else {
      text = ws.list.Cell(r, std::clamp(o.column, 0, kColumnCount - 1));
    }
    // A name not in UTF-8 is found by the text the list shows for it.
    if (HoldsRawBytes(text)) text = ShownText(text);
    bool match;
    if (o.wildcard) {
      match = wildcard.Matches(text);
    } else if (o.regex) {
      match = regex.Execute(text) > 0 && (o.fuzzy || regex.MatchValue(1) == text);
    } else if (o.fuzzy) {
      match = FindText(text, o.text, 0, o.caseSensitive) != kNotFound;
    } else {
      match = text == o.text;
    }
    if (!match) continue;
    ws.notices.ShowTipsPopup("找到项目",
                             "于第 " + std::to_string(r + 1) + " 条找到匹配项目：\r\n\r\n" +
                                 ws.list.Cell(r, kColName) +
                                 "\r\n\r\n在不修改条件的情况下再次查找则定位下一条...",
                             {}, {});
    return r + 1;
  }
  ws.notices.TrayBalloon("找不到", "已经找不到啦\r\n若继续查找或修改查找字符\r\n将从头开始查找。",
                         BalloonIcon::Warning);
  return 0;
}

}  // namespace velnor
