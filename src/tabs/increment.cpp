// Tab 1: numbering, and new main names and extensions.
#include "tabs/descriptions.h"

namespace velnor {

// The tab's controls are listed in call order, and that order is the one the options store keeps.
TabDescription DescribeIncrementTab() {
  TabDescription tab{kTabIncrement, "递增", "控制_递增",
                     "以递增为主，兼具其他增强功能，修改文件名的前缀和后缀",
                     "分组框设置递增", ""};
  TabControls c(tab);
  // These four edits take their first texts from these arguments; the two edits added further down
  // start empty.
  c.Edit("编辑框数字起始值", "1")
      .Edit("编辑框数字间隔值", "1")
      .Edit("编辑框数字位数", "1")
      .Edit("编辑框附加的文本", "、");
  c.Check("选择框递增左边", "左边递增（否则右边）", true)
      .Check("选择框递增字母", "递增字母(否则数字)")
      .Check("选择框递增大写", "递增文本到大写（否则小写）")
      .Check("选择框数位相等", "若数字递增则强制位数相等")
      .Check("选择框数字到金额", "数字大写时到金额（否则常规）")
      .Check("选择框数字到繁体", "数字大写时到繁体(否则简体)")
      .Check("选择框附加于左边", "附加于左边");
  c.Edit("编辑框新前缀").Edit("编辑框新后缀");
  // In each radio group only the radio passed true starts as "真"; the others are stored as "假", so
  // the first radio of each group is selected.
  c.Radio("递增主名", "单选框前缀不变", "主名保持不变", true)
      .Radio("递增主名", "单选框前缀统一", "前缀统一命名：")
      .Radio("递增主名", "单选框原前缀递增", "在原主名的基础上递增重命名")
      .Radio("递增主名", "单选框新前缀递增", "在新主名的基础上递增重命名");
  c.Radio("递增扩展名", "单选框后缀不变", "扩展名保持不变", true)
      .Radio("递增扩展名", "单选框后缀统一", "扩展名统一命名：")
      .Radio("递增扩展名", "单选框原后缀递增", "在原扩展名的基础上递增重命名")
      .Radio("递增扩展名", "单选框新后缀递增", "在新扩展名的基础上递增重命名");
  // Numbering is judged by its preview.
  tab.showsPreviewColumn = true;
  return tab;
}

}  // namespace velnor
