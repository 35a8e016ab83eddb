/*
 * Reads and writes INI settings as whole files. Every parser here splits on LF and trims spaces,
 * tabs and a trailing CR, so CR LF and LF files read the same. The readers only scan. The writers
 * build the full new text, create missing folders, and hand it to WriteFileReplacing. Only
 * WriteIniValue serializes its callers, and it keeps every line it does not replace byte for byte.
 */
#include "platform/ini.h"

#include <mutex>
#include <vector>

#include "platform/fs.h"

namespace velnor {
namespace {

// The CR is stripped only at the back, which is where a CR LF file leaves it once Lines has split
// on LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // A final newline yields no empty last line; "a\n\nb" gives three lines, the middle one empty.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsSection(std::string_view line, std::string_view* name) {
  line = Trim(line);
  // At least "[]" is needed, and "[]" itself is a section with an empty name.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  *name = Trim(line.substr(1, line.size() - 2));
  return true;
}

bool IsKey(std::string_view line, std::string_view key, std::string_view* value) {
  auto eq = line.find('=');
  // Only the first '=' splits, so a value may hold '='; the key is compared trimmed, so " k =v"
  // matches "k".
  if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != key) return false;
  *value = Trim(line.substr(eq + 1));
  return true;
}

void CreateFolders(const std::string& folder) {
  // Each prefix ending at a separator or at the end is created in turn, parents first: for "/a/b"
  // that is "/a", then "/a/b".
  if (folder.empty() || PathExists(folder)) return;
  // The settings folder and any missing parents.
  for (std::size_t i = 1; i <= folder.size(); ++i)
    if (i == folder.size() || folder[i] == kPathSeparator)
      if (std::string partial = folder.substr(0, i); !PathExists(partial)) CreateFolder(partial);
}

}  // namespace

bool ReadIniSections(std::string_view path, std::vector<IniSection>& sections) {
  sections.clear();
  std::string text;
  // An absent file reads as success with no sections; one that exists but cannot be read is the
  // only failure.
  if (!ReadWholeFile(path, text)) return !PathExists(path);
  for (std::string_view line : Lines(text)) {
    std::string_view name;
    if (IsSection(line, &name)) {
      sections.push_back({std::string(name), {}});
      continue;
    }
    const std::size_t eq = line.find('=');
    // Keys before the first section header and lines without '=' are dropped.
    if (sections.empty() || eq == std::string_view::npos) continue;
    sections.back().values.emplace_back(std::string(Trim(line.substr(0, eq))),
                                        std::string(Trim(line.substr(eq + 1))));
  }
  return true;
}

bool WriteIniSections(std::string_view path, const std::vector<IniSection>& sections) {
  std::string out;
  for (const IniSection& section : sections) {
    out += "[" + section.name + "]\r\n";
    for (const auto& [key, value] : section.values) out += key + "=" + value + "\r\n";
  }
  CreateFolders(FolderOfPath(path));
  return WriteFileReplacing(path, out);
}

std::string SettingsFilePath(std::string_view configFolder) {
  return WithTrailingSeparator(configFolder) + kSettingsFileName;
}

std::string ReadIniValue(std::string_view path, std::string_view section, std::string_view key,
                         std::string_view fallback) {
  std::string text;
  if (!ReadWholeFile(path, text)) return std::string(fallback);
  bool inSection = false;
  for (std::string_view line : Lines(text)) {
    std::string_view name, value;
    if (IsSection(line, &name)) {
      // A later header of the same name turns the search back on, so a repeated section is
      // searched too; the first matching key wins.
      inSection = name == section;
    } else if (inSection && IsKey(line, key, &value)) {
      return std::string(value);
    }
  }
  return std::string(fallback);
}

bool WriteIniValue(std::string_view path, std::string_view section, std::string_view key,
                   std::string_view value) {
  // Each write reads the whole file and replaces it: two at once (the window and a worker)
  // would each drop the other's key.
  static std::mutex writeMutex;
  std::lock_guard lock(writeMutex);
  std::string text;
  // A settings file that exists but cannot be read would be replaced by this one key.
  if (!ReadWholeFile(path, text) && PathExists(path)) return false;
  std::vector<std::string_view> lines = Lines(text);
  // The entry carries the CR because emit adds only the LF, matching the CR LF lines around it.
  std::string entry = std::string(key) + "=" + std::string(value) + "\r";
  std::string out;
  bool inSection = false, sectionSeen = false, written = false;
  auto emit = [&](std::string_view line) { out.append(line).push_back('\n'); };
  for (std::string_view line : lines) {
    std::string_view name, old;
    if (IsSection(line, &name)) {
      // The key was not in the section, so it goes at the section's end, before the next header:
      // "[A]\r\nx=1\r\n[B]\r\n" with A y=2 becomes "[A]\r\nx=1\r\ny=2\r\n[B]\r\n".
      if (inSection && !written) emit(entry), written = true;
      inSection = name == section;
      sectionSeen = sectionSeen || inSection;
    } else if (inSection && !written && IsKey(line, key, &old)) {
      emit(entry);
      written = true;
      continue;
    }
    emit(line);
  }
  // Either the section was last in the file, so the entry ends it, or it was absent, so a header
  // is added first.
  if (!written) {
    if (!sectionSeen) emit("[" + std::string(section) + "]\r");
    emit(entry);
  }
  CreateFolders(FolderOfPath(path));
  return WriteFileReplacing(path, out);
}

}  // namespace velnor
