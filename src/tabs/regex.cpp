// Tab 12: a regular expression and its replacement.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeRegexTab() {
  TabDescription tab{kTabRegex, "正则", "控制_正则",
                     "应用高级的正则表达式修改文件名",
                     "分组框正则", "正则表达式"};
  TabControls c(tab);
  c.NameTargets("正则");
  c.Edit("编辑框正则_匹配").Edit("编辑框正则_替换");
  c.Check("选择框正则_全局匹配", "全局匹配")
      .Check("选择框正则_区分大小写", "区分大小写")
      .Check("选择框正则_多行模式", "多行模式");
  return tab;
}

}  // namespace velnor
