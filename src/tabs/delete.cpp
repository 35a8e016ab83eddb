// Tab 3: delete around a text or a position, or swap the two sides.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeDeleteTab() {
  TabDescription tab{kTabDelete, "删除", "控制_删除",
                     "复合型，能根据文件名中某字符串或特定位置删除其两边字符串或将两边字符串调换",
                     "分组框删除", "删除"};
  TabControls c(tab);
  c.NameTargets("删除");
  c.Radio("删除方式", "单选框删除目标字符串", "字符串", true)
      .Radio("删除方式", "单选框删除目标位置", "特定位置");
  c.Edit("编辑框删除源").Edit("编辑框代替文本");
  c.Combo("组合框删除方向", {"左边字符串删除", "右边字符串删除", "两边字符串调转"});
  c.Check("选择框逆向寻找", "逆向寻找目标")
      .Check("选择框目标位置按字节", "位置按字节(默认按字符)")
      .Check("选择框保留目标字符串", "保留字符串")
      .Check("选择框目标字符串区分大小写", "字符串区分大小写");
  return tab;
}

}  // namespace velnor
