// Tab 15: placeholders and their test box.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeMetaVariableTab() {
  TabDescription tab{kTabMetaVariables, "元变量", "控制_元变量",
                     "首创中文元变量和首拼智能输入",
                     "分组框元变量", "元变量"};
  TabControls c(tab);
  c.Check("选择框启用元变量", "启用元变量", true);
  c.Edit("编辑框元变量测试");
  return tab;
}

}  // namespace velnor
