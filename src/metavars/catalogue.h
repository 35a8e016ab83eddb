// The placeholder names offered to the user, their explanations, and the path helper the
// placeholders need.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velnor {

// The names of the MetaVariableList, in the order the list shows them (no brackets): the 56
// of paths, file, clock and file times, then the 17 of what a photo, recording or video says
// about itself (MediaPlaceholders()).
const std::vector<std::string>& MetaVariableList();
// The list as the hidden edit box holds it: one name a line, CR LF separated.
std::string MetaVariableListText();

// One explanation line for each of the first 15 names.
const std::vector<std::string>& MetaVariableExplanations();
std::string MetaVariableExplanationText();  // CR LF separated
// What the label shows for the name at `index` (0-based) of the list: its explanation line for
// the first 15 names and for the facts of a file, "返回" followed by the name for the others,
// empty out of range.
std::string MetaVariableHint(int index);

// The path without its last part: a trailing separator is ignored first; empty when no
// separator remains. '/a/b/c.txt' -> '/a/b', '/a/b/' -> '/a', '/x.txt' -> ''.
std::string ParentFolderOfPath(std::string_view path);

}  // namespace velnor
