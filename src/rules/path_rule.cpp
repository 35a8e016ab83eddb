#include "rules/path_rule.h"

#include "core/file_operations.h"
#include "metavars/meta_variables.h"
#include "platform/shell.h"

namespace velnor {

namespace {

class PathRule : public TabRule {
 public:
  RuleOutcome Apply(RowContext& row) override { return RuleOutcome::Handled(PathOperation(row)); }
};

}  // namespace

std::string TargetFolderFor(const std::string& folderTemplate, const std::string& path) {
  std::string folder = ExpandMetaVariables(folderTemplate, path);
  // Nothing is no folder (a lone separator would be the root here).
  if (folder.empty()) return {};
  if (folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

int PathOperation(RowContext& row) {
  Workspace& ws = row.ws;
  std::string target = TargetFolderFor(ws.panel.Get("编辑框目录路径"), row.path);
  if (!IsAbsolutePath(target)) {
    row.SetCell(kColPreview, "无效的目录格式，无法预览或更名");
    if (row.mode == RunMode::Preview) return 1;
    // A run that moved nothing must not end as if it had: the row failed.
    row.counters.AddProcessed();
    row.counters.AddFailure("【" + row.name + "】的目标目录【" + target +
                            "】无效（须为以“/”开头的完整路径）");
    return 0;
  }
  row.counters.AddProcessed();
  if (row.mode == RunMode::Preview) {
    row.SetCell(kColPreview, target);
    return 1;
  }
  // A folder never goes into itself (the initial template asks exactly that of a folder row),
  // and no folder is made inside it for the attempt.
  auto operation = ws.panel.Number("组合框目录操作");
  bool intoItself = operation != kPathLink && IsInsideFolder(target, row.path);
  if (!intoItself && !EnsureDirectory(target)) {
    row.counters.AddFailure("无法创建目录【" + target + "】");
    return 0;
  }
  switch (operation) {
    case kPathCopy:
      if (intoItself || !CopyPath(row.path, target + row.DiskName())) {
        row.counters.AddFailure("【" + row.name + "】复制到【" + target + "】");
        return 0;
      }
      // The row now stands for the copy.
      row.SetCell(kColFolder, target);
      return 1;
    case kPathLink: {
      std::string link = ShortcutPathFor(target + MainNameOfPath(row.DiskName()));
      if (!ws.changes.Before(change_kind::kLink, {link, row.path})) return 0;
      bool ok = CreateShortcut(link, row.path);
      ws.changes.After(ok);
      if (!ok) {
        row.counters.AddFailure("【" + row.name + "】链接到【" + target + "】");
        return 0;
      }
      return 1;
    }
    default:
      if (!intoItself && !ws.changes.Before(change_kind::kMove, {row.path, target + row.DiskName()}))
        return 0;
      bool ok = !intoItself && MovePath(row.path, target + row.DiskName());
      if (!intoItself) ws.changes.After(ok);
      if (!ok) {
        row.counters.AddFailure("【" + row.name + "】移动到【" + target + "】");
        return 0;
      }
      FollowMovedRow(ws, row.id, row.path, target);
      // A move across disks leaves a copy: the row stands for that file now.
      ws.list.SetIdentityOfRow(row.id, IdentityOf(target + row.DiskName()));
      return 1;
  }
}

std::unique_ptr<TabRule> MakePathRule(Workspace&, RunMode) { return std::make_unique<PathRule>(); }

}  // namespace velnor
