/*
 * Keeps files of named INI sections by reading the whole file, changing the section list in memory
 * and writing the whole list back. PutNamedSection, RenameNamedSection and DeleteNamedSection each
 * do this read-modify-write, so concurrent writers would overwrite each other's work. Without a
 * settings folder, a read succeeds with no sections but every write fails. Names are checked by
 * SectionNameProblem before a put or a rename. The escape pair turns a value into a single line
 * whose end spaces survive trimming, and back again.
 */
#include "services/named_sections.h"

#include <algorithm>

#include "platform/fs.h"

namespace velnor {

namespace {

// Counted in bytes, so a GB18030 name holds fewer characters than this.
constexpr std::size_t kLongestName = 64;

std::string PathOf(const std::string& configFolder, const NamedSectionsFile& file) {
  return WithTrailingSeparator(configFolder) + file.fileName;
}

bool WriteNamedSections(const std::string& configFolder, const NamedSectionsFile& file,
                        const std::vector<IniSection>& sections, std::string* why) {
  // An empty settings folder counts as a write failure, with the same message as a failed write.
  if (!configFolder.empty() && WriteIniSections(PathOf(configFolder, file), sections)) return true;
  if (why) *why = "无法写入" + std::string(file.kind) + "文件：" + PathOf(configFolder, file);
  return false;
}

std::vector<IniSection>::iterator Named(std::vector<IniSection>& sections, std::string_view name) {
  // Returns the first section bearing the name.
  return std::find_if(sections.begin(), sections.end(),
                      [name](const IniSection& s) { return s.name == name; });
}

// The file's sections and where `name` stands among them; false, with the reason, when the file
// cannot be read or holds no such section.
bool SectionsWith(const std::string& configFolder, const NamedSectionsFile& file,
                  std::string_view name, std::vector<IniSection>& sections, std::size_t& at,
                  std::string* why) {
  // On failure `sections` is left empty (ReadNamedSections clears it first) and `at` unset.
  if (!ReadNamedSections(configFolder, file, sections, why)) return false;
  auto it = Named(sections, name);
  if (it == sections.end()) {
    if (why) *why = NoSuchSectionText(file, name);
    return false;
  }
  at = static_cast<std::size_t>(it - sections.begin());
  return true;
}

}  // namespace

bool ReadNamedSections(const std::string& configFolder, const NamedSectionsFile& file,
                       std::vector<IniSection>& sections, std::string* why) {
  sections.clear();
  // No settings folder means no sections, which is not an error.
  if (configFolder.empty()) return true;
  if (ReadIniSections(PathOf(configFolder, file), sections)) return true;
  if (why) *why = "无法读取" + std::string(file.kind) + "文件：" + PathOf(configFolder, file);
  return false;
}

std::string SectionNameProblem(const NamedSectionsFile& file, std::string_view name) {
  const std::string kind = file.kind;
  // Emptiness is tested first, so the front() and back() calls below never see an empty name.
  if (name.empty()) return kind + "名称不能为空！";
  if (name.size() > kLongestName) return kind + "名称太长（最多 64 个字节）！";
  if (name.find_first_of("[]\r\n") != std::string_view::npos || name.front() == ' ' ||
      name.back() == ' ')
    return kind + "名称不能包含“[”、“]”或换行，也不能以空格开头或结尾！";
  return {};
}

std::string NoSuchSectionText(const NamedSectionsFile& file, std::string_view name) {
  return "没有名为“" + std::string(name) + "”的" + file.kind + "！";
}

bool PutNamedSection(const std::string& configFolder, const NamedSectionsFile& file,
                     IniSection section, std::string* why) {
  if (std::string problem = SectionNameProblem(file, section.name); !problem.empty()) {
    if (why) *why = problem;
    return false;
  }
  std::vector<IniSection> sections;
  if (!ReadNamedSections(configFolder, file, sections, why)) return false;
  // Replacing in place keeps a section's position in the file; a new name goes at the end.
  if (auto it = Named(sections, section.name); it != sections.end())
    *it = std::move(section);
  else
    sections.push_back(std::move(section));
  return WriteNamedSections(configFolder, file, sections, why);
}

bool RenameNamedSection(const std::string& configFolder, const NamedSectionsFile& file,
                        std::string_view from, std::string_view to, std::string* why) {
  // Only the new name is checked; the old one need only exist.
  if (std::string problem = SectionNameProblem(file, to); !problem.empty()) {
    if (why) *why = problem;
    return false;
  }
  std::vector<IniSection> sections;
  std::size_t at;
  if (!SectionsWith(configFolder, file, from, sections, at, why)) return false;
  // Renaming a section to its own name is allowed and just rewrites the file; any other name
  // already in use is refused.
  if (from != to && Named(sections, to) != sections.end()) {
    if (why) *why = "已有名为“" + std::string(to) + "”的" + file.kind + "！";
    return false;
  }
  sections[at].name = std::string(to);
  return WriteNamedSections(configFolder, file, sections, why);
}

bool DeleteNamedSection(const std::string& configFolder, const NamedSectionsFile& file,
                        std::string_view name, std::string* why) {
  std::vector<IniSection> sections;
  std::size_t at;
  if (!SectionsWith(configFolder, file, name, sections, at, why)) return false;
  // The other sections keep their order.
  sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(at));
  return WriteNamedSections(configFolder, file, sections, why);
}

std::string EscapedIniValue(std::string_view value) {
  // When the value begins or ends with a space, every space in it becomes "\s", interior ones too:
  // " a b" is written "\sa\sb", while "a b" stays as it is.
  const bool spacesAtEnds = !value.empty() && (value.front() == ' ' || value.back() == ' ');
  std::string out;
  for (char c : value) {
    switch (c) {
      // Backslashes are doubled so that an escape written by this function can never be confused
      // with a backslash from the value.
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case ' ': out += spacesAtEnds ? "\\s" : " "; break;
      default: out += c;
    }
  }
  return out;
}

std::string UnescapedIniValue(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      // An unknown escape yields its second character, so "\\" gives a single backslash and "\q"
      // gives "q".
      default: out += text[i];
    }
  }
  return out;
}

}  // namespace velnor
