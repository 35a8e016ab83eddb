// Tab 11: names from a text file's line or a web page's title.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeContentTab() {
  TabDescription tab{kTabContent, "内容", "控制_内容",
                     "提取文本文件的指定行和网页文件的标题修改文件名",
                     "分组框内容", "内容"};
  TabControls c(tab);
  c.Radio("内容来源", "单选框其他行文本", "以第 N 行文本更改文本文件名", true)
      .Radio("内容来源", "单选框其他网页标题", "以网页标题更改网页文件名");
  c.Edit("编辑框行数");
  c.Check("选择框空则取下一行", "若指定行空则取下一行");
  return tab;
}

}  // namespace velnor
