// Tab 2: replace one text with another.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeReplaceTab() {
  TabDescription tab{kTabReplace, "替换", "控制_替换",
                     "将文件名中的指定字符串替换为新字符串",
                     "分组框替换", "替换"};
  TabControls c(tab);
  c.NameTargets("替换");
  c.Edit("编辑框替换源").Edit("编辑框替换标").Edit("编辑框替换次数");
  c.Check("选择框替换区分大小写", "区分大小写   替换次数(小1替换全部)：");
  return tab;
}

}  // namespace velnor
