/*
 * SplitFileName splits the last path component into main name and extension and records whether it
 * held a dot. JoinFileName rebuilds a name around an edited part, and TargetPart picks the part a
 * rule edits.
 */
#include "rules/file_name.h"

#include "platform/fs.h"

namespace velnor {

SplitName SplitFileName(std::string_view name) {
  SplitName out;
  if (name.empty() || name.back() == kPathSeparator) return out;
  out.main = MainNameOfPath(name);
  out.extension = ExtensionOfPath(name);
  auto slash = name.find_last_of(kPathSeparator);
  std::size_t length = slash == std::string_view::npos ? name.size() : name.size() - slash - 1;
  // The dot is inferred from lengths: for "a.b.c" the main name "a.b" (3) is shorter than the
  // component (5), so there was a dot.
  out.dot = out.main.size() != length;
  out.ok = true;
  return out;
}

std::string JoinFileName(int target, std::string_view result, std::string_view oldMain,
                         std::string_view oldExtension, bool oldDot) {
  switch (target) {
    case kTargetMain: {
      std::string out(result);
      if (!oldExtension.empty() || oldDot) out.append(".").append(oldExtension);
      return out;
    }
    case kTargetExtension: {
      std::string out(oldMain);
      // An empty new extension drops the dot too, leaving the main name alone.
      if (!result.empty()) out.append(".").append(result);
      return out;
    }
    default:
      return std::string(result);
  }
}

std::string TargetPart(std::string_view name, int target) {
  if (target == kTargetWhole) return std::string(name);
  SplitName parts = SplitFileName(name);
  return target == kTargetMain ? parts.main : parts.extension;
}

}  // namespace velnor
