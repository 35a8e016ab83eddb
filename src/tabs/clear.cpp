// Tab 5: clear kinds of characters.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeClearTab() {
  TabDescription tab{kTabClear, "清除", "控制_清除",
                     "对文件名中半角和全角的数字、字母、符号和所有字符进行清除",
                     "分组框清除", "清除"};
  TabControls c(tab);
  c.NameTargets("清除");
  // One check box per kind of character. It is named 选择框清除 plus the kind and labelled 清除 plus the
  // kind, for example 选择框清除半角字母 with the label 清除半角字母.
  for (const char* kind : {"半角字母", "大写字母", "半角数字", "半角字符", "全角字母", "全角字符",
                           "全角符号", "小写字母", "半角符号", "全角数字"})
    c.Check(std::string("选择框清除") + kind, std::string("清除") + kind);
  return tab;
}

}  // namespace velnor
