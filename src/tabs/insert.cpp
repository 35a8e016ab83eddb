// Tab 6: insert a text at a position.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeInsertTab() {
  TabDescription tab{kTabInsert, "插入", "控制_插入",
                     "在文件名中的任何位置和任意方向插入任意字符",
                     "分组框插入", "插入"};
  TabControls c(tab);
  c.NameTargets("插入");
  c.Edit("编辑框插入位置").Edit("编辑框插入字符");
  c.Combo("组合框按字符", {"个字符处插入", "位字节处插入"})
      .Combo("组合框插入方向", {"从左边算起", "从右边算起"});
  c.Check("选择框越位不插", "越位则不插入");
  return tab;
}

}  // namespace velnor
