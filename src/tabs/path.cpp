// Tab 13: move, copy or link files to a folder made from a template.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribePathTab() {
  TabDescription tab{kTabPath, "路径", "控制_路径",
                     "更改文件的目录路径",
                     "分组框路径", "变更文件的路径"};
  TabControls c(tab);
  // The separator of this platform stands where the template joins folders.
  c.Edit("编辑框目录路径", "[父目录]/[主名]");
  c.Combo("组合框目录操作", {"移动文件", "复制文件", "创建链接"});
  return tab;
}

}  // namespace velnor
