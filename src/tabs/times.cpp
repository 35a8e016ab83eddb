// Tab 8: the files' times, in three blocks; a block's values preview only while it is ticked.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeTimeTab() {
  TabDescription tab{kTabTimes, "时间", "控制_时间",
                     "修改文件名的创建时间、访问时间和修改时间",
                     "分组框文件时间", "修改文件时间"};
  TabControls c(tab);
  for (const char* block : {"创建", "访问", "修改"}) {
    const std::string b(block);
    const std::string enable = "选择框修改" + b + "时间";
    c.Check(enable, "修改" + b + "时间");
    c.Date("日期框" + b + "时间_日期").PreviewWhenTicked(enable);
    for (const char* part : {"_小时", "_分钟", "_秒", "_毫秒"})
      c.Edit("编辑框" + b + "时间" + part).PreviewWhenTicked(enable);
    c.Check("选择框" + b + "时间_不改日期", "不修改日期").PreviewWhenTicked(enable);
  }
  return tab;
}

}  // namespace velnor
