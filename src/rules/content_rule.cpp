#include "rules/content_rule.h"

#include <vector>

#include "metavars/meta_variables.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "rules/engine.h"
#include "rules/file_name.h"

namespace velnor {
namespace {

std::string Utf16ToText(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    units += static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  return Utf16ToGb(units);
}

// Lines end at LF or CR LF; a file with k line ends has k + 1 lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// The title as a browser shows it: each run of blanks, tabs and line breaks becomes one blank,
// none at either end. A title written over several lines would otherwise put its line breaks
// into the name. (No GB18030 character has these bytes inside it.)
std::string CollapseWhitespace(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  std::string out;
  out.reserve(text.size());
  bool pending = false;
  for (char c : text) {
    if (blank(c)) {
      pending = !out.empty();
      continue;
    }
    if (pending) out += ' ';
    pending = false;
    out += c;
  }
  return out;
}

std::string TitleOf(const std::string& text) {
  std::size_t open = FindText(text, "<title>", 0, false);
  if (open == kNotFound) return {};
  std::size_t from = open + 7;
  std::size_t close = FindText(text, "</title>", from, false);
  if (close == kNotFound) return {};
  return CollapseWhitespace(std::string_view(text).substr(from, close - from));
}

std::string LineOf(const std::string& text, std::int64_t n, bool skipEmpty) {
  std::vector<std::string_view> lines = SplitLines(text);
  std::int64_t count = static_cast<std::int64_t>(lines.size());
  if (n <= 0) n = 1;
  for (; n <= count; ++n) {
    std::string_view line = lines[static_cast<std::size_t>(n - 1)];
    if (!line.empty() || !skipEmpty) return std::string(line);
  }
  return {};
}

}  // namespace

bool ContentTypeAdmitted(std::string_view name, std::string_view typeList) {
  if (typeList.empty()) return true;
  std::string extension = AsciiLower(SplitFileName(name).extension);
  std::size_t start = 0;
  while (true) {
    std::size_t comma = typeList.find(',', start);
    std::string_view item = typeList.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (AsciiLower(item) == extension) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

namespace {

// The bytes less a UTF-8 sequence the end of a file's head cut short.
std::string_view WithoutCutSequence(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
  }
  return bytes;
}

// Whether a web page says it is UTF-8 (a meta charset in its first kilobytes).
bool DeclaresUtf8(std::string_view bytes) {
  std::string head = AsciiLower(bytes.substr(0, 4096));
  for (std::size_t at = head.find("charset"); at != std::string::npos;
       at = head.find("charset", at + 7)) {
    std::size_t value = head.find_first_not_of(" =\"'", at + 7);
    if (value != std::string::npos && head.compare(value, 5, "utf-8") == 0) return true;
    if (value != std::string::npos && head.compare(value, 4, "utf8") == 0) return true;
  }
  return false;
}

}  // namespace

std::string DecodeTextFile(std::string_view bytes, bool head) {
  if (bytes.starts_with("\xFF\xFE")) return Utf16ToText(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return Utf16ToText(bytes.substr(2), true);
  if (bytes.starts_with("\xEF\xBB\xBF")) return Utf8ToGb(bytes.substr(3));
  const std::string_view text = head ? WithoutCutSequence(bytes) : bytes;
  if (IsValidUtf8(text) || DeclaresUtf8(bytes)) return Utf8ToGb(text);
  return std::string(bytes);
}

std::string ContentRule(std::string_view path, const ContentOptions& o, bool* unreadable) {
  if (unreadable) *unreadable = false;
  if (!ContentTypeAdmitted(FileNameOfPath(path), o.typeList)) return {};
  // ReadWholeFile takes regular files only: a pipe would keep the run waiting for a writer and
  // a device such as /dev/zero would never end.
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    // A folder has no content to name it after; any other row that cannot be read failed.
    if (unreadable) *unreadable = !IsDirectory(path);
    return {};
  }
  std::string text = DecodeTextFile(bytes);
  std::string name = o.titleMode ? TitleOf(text) : LineOf(text, o.lineNumber, o.skipEmpty);
  // A zero byte would end the name on its way to the disk: the name is what comes before it.
  std::size_t zero = name.find('\0');
  if (zero != std::string::npos) name.resize(zero);
  return NameComponentOf(std::move(name));
}

ContentOptions ReadContentOptions(const PanelState& panel, const std::string& configFolder) {
  ContentOptions o;
  o.titleMode = panel.Flag("单选框其他网页标题");
  o.lineNumber = panel.Number("编辑框行数");
  o.skipEmpty = panel.Flag("选择框空则取下一行");
  o.typeList = ReadIniValue(SettingsFilePath(configFolder), "内容更名", "文本类型", "txt");
  return o;
}

namespace {

class ContentTabRule : public TabRule {
 public:
  RuleOutcome Apply(RowContext& row) override {
    bool unreadable = false;
    std::string name =
        ContentRule(row.path, ReadContentOptions(row.Panel(), row.ws.configFolder), &unreadable);
    return unreadable ? UnreadableFileOutcome(row) : RuleOutcome::NewName(std::move(name));
  }
};

}  // namespace

std::unique_ptr<TabRule> MakeContentRule(Workspace&, RunMode) {
  return std::make_unique<ContentTabRule>();
}

}  // namespace velnor
