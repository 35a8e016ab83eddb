/*
 * Writes velnor-cli's --json output. JsonString turns text into an escaped JSON literal, and
 * JsonLines writes each object as one line. Rows, objects and stats go to the stream at once,
 * while notices wait in `notices_` until FlushNotices writes them all after.
 */
#include "app/cli_json.h"

#include <cstdio>

namespace velnor {

std::string JsonString(std::string_view utf8) {
  std::string s = "\"";
  // Bytes are read as unsigned, so UTF-8 bytes of 0x80 and above are copied unchanged rather than
  // caught by the control-character test.
  for (unsigned char c : utf8) {
    switch (c) {
      case '"':
        s += "\\\"";
        break;
      case '\\':
        s += "\\\\";
        break;
      case '\n':
        s += "\\n";
        break;
      case '\r':
        s += "\\r";
        break;
      case '\t':
        s += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          s += escape;
        } else {
          s += static_cast<char>(c);
        }
    }
  }
  return s + "\"";
}

void JsonLines::Row(bool ticked, const std::vector<std::pair<std::string, std::string>>& cells) {
  std::string line = ticked ? "{\"tick\":1" : "{\"tick\":0";
  for (const auto& [column, cell] : cells) line += "," + JsonString(column) + ":" + JsonString(cell);
  out_ << line << "}\n";
}

void JsonLines::Object(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string line = "{";
  for (const auto& [key, value] : members) {
    // A comma goes before every member but the first; the first is recognised because the line
    // still holds only "{".
    if (line.size() > 1) line += ',';
    // The value is inserted as given, without escaping, so callers pass ready JSON.
    line += JsonString(key) + ":" + value;
  }
  out_ << line << "}\n";
}

void JsonLines::Stats(const std::string& text, int failures) {
  out_ << "{\"stats\":{\"text\":" << JsonString(text) << ",\"failures\":" << failures << "}}\n";
}

void JsonLines::Notice(const std::string& kind, const std::string& title,
                       const std::string& text) {
  notices_.push_back("{\"notice\":" + JsonString(kind) + ",\"title\":" + JsonString(title) +
                     ",\"text\":" + JsonString(text) + "}");
}

void JsonLines::FlushNotices() {
  for (const std::string& line : notices_) out_ << line << '\n';
  // Clearing the list keeps a second flush from repeating notices.
  notices_.clear();
  out_.flush();
}

}  // namespace velnor
