// Tab 7: the files' attributes.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeAttributeTab() {
  TabDescription tab{kTabAttributes, "属性", "控制_属性",
                     "修改文件的属性",
                     "分组框文件属性", "修改文件属性"};
  TabControls c(tab);
  // The labels carry the attribute numbers 1, 2, 4, 16 and 32 in front. Check returns the builder,
  // so the five calls chain.
  c.Check("选择框属性只读", "1.只读")
      .Check("选择框属性隐藏", "2.隐藏")
      .Check("选择框属性系统", "4.系统")
      .Check("选择框属性目录", "16.目录")
      .Check("选择框属性存档", "32.存档");
  return tab;
}

}  // namespace velnor
