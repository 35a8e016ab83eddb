// Which placeholder names a few characters typed after "[" stand for, so the typing help can
// offer them.
#pragma once

#include <string_view>
#include <vector>

namespace velnor {

// The indexes into MetaVariableList() of the names that `filter` (internal text, what follows
// the "[") picks, in list order. Character j of the filter must match character j of the name,
// both in lower case: a letter a-z typed against a character that is no such letter matches
// that character's pinyin initial ("xt" picks 系统年); anything else must be the same
// character. An empty filter picks every name; a filter longer than a name never picks it.
std::vector<int> MatchMetaVariableNames(std::string_view filter);

}  // namespace velnor
