// The files of named things kept in the settings folder beside the settings file (rule sets,
// chains): INI in GB18030, one section a name, read whole and written whole through a
// temporary file, so a failure leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ini.h"

namespace velnor {

struct NamedSectionsFile {
  const char* fileName;  // in the settings folder
  const char* kind;      // what one section is ("方案", "方案链"), for the messages
};

// Every section, in file order; none without a settings folder or file. False, with the reason,
// when the file cannot be read.
bool ReadNamedSections(const std::string& configFolder, const NamedSectionsFile& file,
                       std::vector<IniSection>& sections, std::string* why);

// Why `name` cannot name a section (empty, too long, or holding "[", "]" or a line break, or
// spaces at its ends); empty when it can.
std::string SectionNameProblem(const NamedSectionsFile& file, std::string_view name);
// "没有名为“NAME”的方案！" (or of the file's kind).
std::string NoSuchSectionText(const NamedSectionsFile& file, std::string_view name);

// Puts `section` in place of the one of its name, else after the others. False, with the
// reason, when the name or the file does not allow it.
bool PutNamedSection(const std::string& configFolder, const NamedSectionsFile& file,
                     IniSection section, std::string* why);
bool RenameNamedSection(const std::string& configFolder, const NamedSectionsFile& file,
                        std::string_view from, std::string_view to, std::string* why);
bool DeleteNamedSection(const std::string& configFolder, const NamedSectionsFile& file,
                        std::string_view name, std::string* why);

// A value stands on one line of the file, and its spaces at either end would be trimmed there:
// line breaks, tabs, backslashes and those spaces are written as escapes.
std::string EscapedIniValue(std::string_view value);
std::string UnescapedIniValue(std::string_view text);

}  // namespace velnor
