// Main name and extension of a file name, and how rules join their result back.
#pragma once

#include <string>
#include <string_view>

namespace velnor {

// Which part of the name a rule edits.
enum NameTarget : int { kTargetWhole = 0, kTargetMain = 1, kTargetExtension = 2 };

struct SplitName {
  std::string main;
  std::string extension;
  bool ok = false;
  bool dot = false;  // the name has a "." (a Linux name may end with one)
};

// 'a.b.c' -> 'a.b' + 'c'; 'abc' -> 'abc' + ''; '.ini' -> '' + 'ini'. Text up to the last
// separator is dropped first; empty text or text ending with a separator fails.
SplitName SplitFileName(std::string_view name);

// target 0: the result; 1: result + "." + old extension (if any); 2: old main name, then "."
// only when the result is not empty, then the result. `oldDot` keeps the final "." of a name
// like 'a.' when only its main name changes, so such a name is not renamed by accident.
std::string JoinFileName(int target, std::string_view result, std::string_view oldMain,
                         std::string_view oldExtension, bool oldDot = false);

// The part of `name` that `target` names.
std::string TargetPart(std::string_view name, int target);

// Applies `edit` to the target part of `name` and joins the result back.
template <class Edit>
std::string EditTarget(std::string_view name, int target, Edit&& edit) {
  if (target == kTargetWhole) return edit(std::string(name));
  SplitName parts = SplitFileName(name);
  std::string part = target == kTargetMain ? parts.main : parts.extension;
  return JoinFileName(target, edit(part), parts.main, parts.extension, parts.dot);
}

}  // namespace velnor
