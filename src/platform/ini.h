// The settings file: INI layout, GB18030 text, read and written one value at a time.
#pragma once

#include <string>
#include <string_view>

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

// The settings file inside a settings folder.
std::string SettingsFilePath(std::string_view configFolder);

}  // namespace velnor
