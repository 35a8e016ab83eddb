// Tab 11: name a text file after one of its lines, or a web page after its title.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rules/rule.h"

namespace velnor {

struct ContentOptions {
  bool titleMode = false;     // else line mode
  std::int64_t lineNumber = 0;  // below 1: the first line
  bool skipEmpty = false;
  std::string typeList = "txt";  // extensions separated by ","; empty admits every file
};

// Whether the list admits the extension of `name` (letter case aside; items are not trimmed).
bool ContentTypeAdmitted(std::string_view name, std::string_view typeList);

// A file's bytes as internal text: UTF-16 with a byte-order mark, UTF-8 when it has a UTF-8
// byte-order mark, is valid UTF-8 or says so (a web page's charset), else GBK. The byte-order
// mark is dropped.
// `head` tells that the bytes are a file's first part, which may end inside a character.
std::string DecodeTextFile(std::string_view bytes, bool head = false);

// The new whole name taken from the content of the file at `path`; empty when there is none.
// `unreadable` (when given) tells whether an admitted file, not a folder, could not be read.
std::string ContentRule(std::string_view path, const ContentOptions& options,
                        bool* unreadable = nullptr);

// The panel's options and the type list of the settings file, read for each row.
ContentOptions ReadContentOptions(const PanelState& panel, const std::string& configFolder);

std::unique_ptr<TabRule> MakeContentRule(Workspace& ws, RunMode mode);

}  // namespace velnor
