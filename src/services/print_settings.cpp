/*
 * Reads and writes the print settings as one INI section in the settings folder. One table of keys
 * pairs each key name with a function turning its field into text and one parsing text back, so
 * reading and writing walk the same list in the same order; the colour scheme is kept outside the
 * table as four true/false keys. Reading sets only the keys the file has and leaves the rest of
 * `settings` as passed in, and a value out of range keeps the field's current value.
 */
#include "services/print_settings.h"

#include <utility>
#include <vector>

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace velnor {
namespace {

// The file's words for true and false; on reading, any text other than kTrue counts as false.
constexpr const char* kTrue = "真";
constexpr const char* kFalse = "假";

// One key of the file and the field it keeps, as text both ways.
struct Key {
  const char* name;
  std::string (*get)(const PrintSettings&);
  void (*set)(PrintSettings&, const std::string&);
};

std::string Bool(bool on) { return on ? kTrue : kFalse; }
// A number the file holds, or `fallback` when the text is none.
int Number(const std::string& text, int fallback) {
  return text.find_first_of("0123456789") == std::string::npos ? fallback
                                                               : static_cast<int>(ToInteger(text));
}
// An index outside 0..count-1 keeps the fallback, so a paper of 8 with eight sizes keeps the
// current paper.
int Index(const std::string& text, int fallback, int count) {
  int n = Number(text, fallback);
  return n >= 0 && n < count ? n : fallback;
}
// Colours are 24-bit numbers; a value below zero or above 0xFFFFFF keeps the current colour.
int Colour(const std::string& text, int fallback) {
  int n = Number(text, fallback);
  return n >= 0 && n <= 0xFFFFFF ? n : fallback;
}
// The edit boxes are one line; a line break would end the key early.
std::string OneLine(std::string text) {
  // Applied only when writing: a CR or LF would end the INI value early, so each becomes a space
  // and "a\r\nb" is written as "a  b".
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// Each macro builds one Key from a key name and a field: text fields written on one line, booleans
// as kTrue or kFalse, colours as decimal numbers checked by Colour when read back.
#define TEXT_KEY(key, field)                                              \
  {key, [](const PrintSettings& s) { return OneLine(s.field); },          \
   [](PrintSettings& s, const std::string& v) { s.field = v; }}
#define BOOL_KEY(key, expr)                                                \
  {key, [](const PrintSettings& s) { return Bool(expr); },                 \
   [](PrintSettings& s, const std::string& v) { expr = v == kTrue; }}
#define COLOUR_KEY(key, field)                                            \
  {key, [](const PrintSettings& s) { return std::to_string(s.field); },   \
   [](PrintSettings& s, const std::string& v) { s.field = Colour(v, s.field); }}

// The scheme is kept as four booleans; reading them back follows their order of precedence.
bool Is(const PrintSettings& s, ColourScheme scheme) { return s.scheme == scheme; }

// Built on the first call and kept; its order is the order the keys are written in the file.
const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = {
      TEXT_KEY("标题", title),
      TEXT_KEY("页眉", header),
      TEXT_KEY("页脚", footer),
      TEXT_KEY("备注", remark),
      {"纸张", [](const PrintSettings& s) { return std::to_string(s.paper); },
       [](PrintSettings& s, const std::string& v) { s.paper = Index(v, s.paper, kPaperCount); }},
      {"纸张方向", [](const PrintSettings& s) { return std::string(s.landscape ? "1" : "0"); },
       [](PrintSettings& s, const std::string& v) { s.landscape = v != "0"; }},
      {"页号位置", [](const PrintSettings& s) { return std::to_string(s.pageNumberPosition); },
       [](PrintSettings& s, const std::string& v) {
         s.pageNumberPosition = Index(v, s.pageNumberPosition, kPageNumberPositionCount);
       }},
      TEXT_KEY("字体大小", fontSize),
      TEXT_KEY("每页行数", rowsPerPage),
      BOOL_KEY("增加序号", s.serialColumn),
      BOOL_KEY("居中打印", s.centred),
      COLOUR_KEY("行标", rowTitleColour),
      COLOUR_KEY("奇行", oddRowColour),
      COLOUR_KEY("偶行", evenRowColour),
      COLOUR_KEY("列标", columnTitleColour),
      COLOUR_KEY("奇列", oddColumnColour),
      COLOUR_KEY("偶列", evenColumnColour),
  };
  return keys;
}

#undef TEXT_KEY
#undef BOOL_KEY
#undef COLOUR_KEY

}  // namespace

std::string PrintSettingsPath(const std::string& configFolder) {
  return WithTrailingSeparator(configFolder) + kPrintSettingsFileName;
}

bool ReadPrintSettings(const std::string& configFolder, PrintSettings& settings) {
  const std::string path = PrintSettingsPath(configFolder);
  if (!IsRegularFile(path)) return false;
  // The default "\x01" marks a key the file lacks, so `found` tells a missing key from one stored
  // empty, which still sets its field.
  auto read = [&](const char* key, bool* found = nullptr) {
    std::string v = ReadIniValue(path, kPrintSection, key, "\x01");
    if (found) *found = v != "\x01";
    return v == "\x01" ? std::string() : v;
  };
  for (const Key& key : Keys()) {
    bool found = false;
    std::string value = read(key.name, &found);
    if (found) key.set(settings, value);
  }
  // "默认色" false: the built-in scheme when "自配色" is true, else the custom rows or columns.
  bool found = false;
  // With "默认色" missing the scheme stays as passed; when it is present and false, the first of the
  // other three keys set true decides, and with none true the scheme also stays. This order
  // matters only for a file with more than one set true.
  std::string defaultColour = read("默认色", &found);
  if (found) {
    if (defaultColour == kTrue)
      settings.scheme = ColourScheme::Default;
    else if (read("自配色") == kTrue)
      settings.scheme = ColourScheme::Builtin;
    else if (read("自定义行") == kTrue)
      settings.scheme = ColourScheme::CustomRows;
    else if (read("自定义列") == kTrue)
      settings.scheme = ColourScheme::CustomColumns;
  }
  return true;
}

bool WritePrintSettings(const std::string& configFolder, const PrintSettings& settings) {
  // The whole file is built in memory with CRLF line ends and written in one go, so keys outside
  // this list are not carried over from the old file.
  std::string text = "[" + std::string(kPrintSection) + "]\r\n";
  auto line = [&](const char* key, const std::string& value) {
    text += std::string(key) + "=" + value + "\r\n";
  };
  for (const Key& key : Keys()) line(key.name, key.get(settings));
  // Exactly one of the four is written true, the one matching the scheme, which ReadPrintSettings
  // turns back into the same scheme.
  line("默认色", Bool(Is(settings, ColourScheme::Default)));
  line("自配色", Bool(Is(settings, ColourScheme::Builtin)));
  line("自定义行", Bool(Is(settings, ColourScheme::CustomRows)));
  line("自定义列", Bool(Is(settings, ColourScheme::CustomColumns)));
  // The result of CreateFolder is not checked; only the write's result is returned.
  if (!IsDirectory(configFolder)) CreateFolder(configFolder);
  return WriteFileReplacing(PrintSettingsPath(configFolder), text);
}

}  // namespace velnor
