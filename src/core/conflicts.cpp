#include "core/conflicts.h"

#include <climits>
#include <unordered_map>
#include <unordered_set>

#include "platform/fs.h"

namespace velnor {

std::string InvalidNameReason(const std::string& folder, const std::string& newName) {
  if (newName.empty()) return "新名称为空";
  // GB18030 uses these bytes for nothing but the characters themselves, so a byte scan holds.
  for (char c : newName)
    if ((c >= 0x01 && c <= 0x1F) || c == 0x7F) return "新名称含有换行符等控制字符";
  if (newName.find(kPathSeparator) != std::string::npos) return "新名称不能含有“/”";
  if (newName == "." || newName == "..") return "新名称不能是“.”或“..”";
  // The system's limits count the bytes of the name as it is stored on disk.
  if (ToDiskPath(newName).size() > NAME_MAX) return "新名称超过 255 字节";
  if (ToDiskPath(folder).size() + ToDiskPath(newName).size() >= PATH_MAX)
    return "新路径超过系统允许的长度";
  return {};
}

std::vector<NameConflict> FindNameConflicts(const RenamePlan& plan) {
  std::vector<NameConflict> conflicts;
  std::vector<std::string> reasons(plan.size());
  // Paths the plan empties: a file standing there now leaves before its place is taken.
  std::unordered_set<std::string> leaving;
  leaving.reserve(plan.size());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const PlannedRename& p = plan[i];
    if (p.newName == p.oldName) continue;
    reasons[i] = InvalidNameReason(p.folder, p.newName);
    if (reasons[i].empty()) leaving.insert(p.folder + p.oldName);
  }
  std::unordered_map<std::string, std::size_t> firstFor;
  firstFor.reserve(plan.size());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const PlannedRename& p = plan[i];
    if (p.newName == p.oldName) continue;
    if (reasons[i].empty()) {
      std::string target = p.folder + p.newName;
      auto [it, first] = firstFor.emplace(target, i);
      if (!first) {
        reasons[i] = "与【" + plan[it->second].oldName + "】的新名称相同";
      } else if (!leaving.contains(target) && PathExists(target)) {
        reasons[i] = "已存在同名的文件或文件夹";
      }
    }
    if (!reasons[i].empty()) conflicts.push_back({p.id, p.oldName, std::move(reasons[i])});
  }
  return conflicts;
}

}  // namespace velnor
