/*
 * Reads a list file into a NameMap. ReadNameMap loads the bytes and drops a UTF-8 BOM. Text that
 * is valid UTF-8 goes through Utf8ToGb; other bytes pass as they are. ParseNameMap then picks one
 * form for the whole text: any tab makes every line tab-split, else any comma makes it CSV read
 * record by record through CsvRecord, else each line is one new name. Empty records are skipped,
 * and the first malformed record stops the parse with a message naming the line it began on.
 */
#include "rules/name_map.h"

#include "platform/fs.h"
#include "platform/text.h"

namespace velnor {

namespace {

// The fields of one CSV record starting at `pos`, which moves past it; false when a quote is
// left open or text follows a closing quote.
bool CsvRecord(std::string_view text, std::size_t& pos, std::vector<std::string>& fields,
               int& lines) {
  // One empty field to start with, so an empty line yields [""], which the caller passes over.
  fields.assign(1, {});
  bool quoted = false, afterQuote = false;
  while (pos < text.size()) {
    const char c = text[pos++];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote. A newline stays in the field but still
      // moves the line count, so later records are numbered right.
      if (c == '"' && pos < text.size() && text[pos] == '"') {
        fields.back() += '"';
        ++pos;
      } else if (c == '"') {
        quoted = false;
        afterQuote = true;
      } else {
        if (c == '\n') ++lines;
        fields.back() += c;
      }
    } else if (c == ',') {
      fields.emplace_back();
      afterQuote = false;
    } else if (c == '\n') {
      ++lines;
      break;
    } else if (c == '\r' && (pos == text.size() || text[pos] == '\n')) {
      // A CR is dropped only before LF or at the text's end; a lone CR elsewhere stays in the
      // field.
      continue;
    } else if (c == '"' && fields.back().empty() && !afterQuote) {
      // A quote opens quoting only at a field's start: in a"b it is a plain character.
      quoted = true;
    } else if (afterQuote) {
      // After a closing quote only a comma or a line end may follow, so "a"b is refused.
      return false;
    } else {
      fields.back() += c;
    }
  }
  return !quoted;
}

std::string LineMessage(int line, const std::string& what) {
  return "对照表第 " + std::to_string(line) + " 行" + what;
}

}  // namespace

bool ParseNameMap(std::string_view text, NameMap& map, std::string* why) {
  map = {};
  // Tabs make it a table of two columns; else commas a CSV; else one new name a line.
  const bool tabs = text.find('\t') != std::string_view::npos;
  const bool csv = !tabs && text.find(',') != std::string_view::npos;
  map.plain = !tabs && !csv;
  int line = 1;
  std::vector<std::string> fields;
  for (std::size_t pos = 0; pos < text.size();) {
    // A quoted CSV field may span lines, so messages name the line where the record began.
    const int first = line;
    if (tabs || map.plain) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view record = text.substr(pos, end - pos);
      if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
      // On the last line pos lands one past the end, which ends the loop.
      pos = end + 1;
      ++line;
      fields.clear();
      for (std::size_t start = 0;;) {
        std::size_t tab = record.find('\t', start);
        // When no tab is found, substr clamps the npos length to the rest of the record.
        fields.emplace_back(record.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
      }
    } else if (!CsvRecord(text, pos, fields, line)) {
      if (why) *why = LineMessage(first, "的引号不成对 (unbalanced quotes)");
      return false;
    }
    if (fields.size() == 1 && fields[0].empty()) continue;  // an empty line
    if (map.plain) {
      map.lines.push_back({{}, fields[0], first});
      continue;
    }
    // "a\tb\tc" gives three fields and is refused, as is a lone "a".
    if (fields.size() != 2) {
      if (why) *why = LineMessage(first, "不是“原名称" + std::string(tabs ? "<TAB>" : ",") +
                                             "新名称”两列 (expected two columns)");
      return false;
    }
    if (fields[0].empty() || fields[1].empty()) {
      if (why) *why = LineMessage(first, "缺少原名称或新名称 (empty name)");
      return false;
    }
    map.lines.push_back({fields[0], fields[1], first});
  }
  return true;
}

bool ReadNameMap(const std::string& path, NameMap& map, std::string* why) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    if (why) *why = "无法读取对照表：" + path;
    return false;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return ParseNameMap(IsValidUtf8(bytes) ? Utf8ToGb(bytes) : bytes, map, why);
}

}  // namespace velnor
