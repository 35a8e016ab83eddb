// The settings file: INI layout, GB18030 text, read and written one value at a time.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velnor {

inline constexpr const char* kSettingsFileName = "批量更名Velnor.ini";

// Reads [section] key from the INI file at `path`; `fallback` when the file, section or key is
// absent.
std::string ReadIniValue(std::string_view path, std::string_view section, std::string_view key,
                         std::string_view fallback = {});
// Writes one value, creating the file, section or key as needed; other lines stay as they are.
// The file is replaced whole through a temporary file, so a failure leaves it intact.
bool WriteIniValue(std::string_view path, std::string_view section, std::string_view key,
                   std::string_view value);

// A whole INI file as sections of keys and values, in file order (values as they stand, trimmed).
struct IniSection {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;
};
// False when the file exists but cannot be read; an absent file has no sections.
bool ReadIniSections(std::string_view path, std::vector<IniSection>& sections);
// Writes the file anew with these sections (CR LF lines), through a temporary file, creating the
// folder when needed.
bool WriteIniSections(std::string_view path, const std::vector<IniSection>& sections);

// The settings file inside a settings folder.
std::string SettingsFilePath(std::string_view configFolder);

}  // namespace velnor
