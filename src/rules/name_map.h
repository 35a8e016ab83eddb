// A list of new names (对照表) read from a file: lines "old<TAB>new", or CSV "old,new" quoted as
// RFC 4180, where old is a name or a full path; or a plain list of new names, one a line, given
// to the ticked rows in list order. The file is UTF-8 (a BOM allowed) or else GB18030.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velnor {

struct NameMapLine {
  std::string old;   // empty in a plain list
  std::string name;  // the new name
  int line = 0;      // 1-based, for messages
};

struct NameMap {
  bool plain = false;
  std::vector<NameMapLine> lines;
};

// Parses the text (internal encoding); false with the reason, which names the line, when a line
// is not of the file's form or gives no new name. Empty lines are passed over.
bool ParseNameMap(std::string_view text, NameMap& map, std::string* why);
// Reads and parses the file; false with the reason when it cannot be read or is malformed.
bool ReadNameMap(const std::string& path, NameMap& map, std::string* why);

}  // namespace velnor
