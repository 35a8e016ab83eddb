// Tab 4: numbers, letter case, traditional and simplified characters, encodings.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeConvertTab() {
  TabDescription tab{kTabConvert, "转换", "控制_转换",
                     "转换文件名中的数字、字母、繁简、内码等的",
                     "分组框转换", "转换"};
  TabControls c(tab);
  c.NameTargets("转换", "单选框转换写扩展名");
  // The five combo boxes take their items from ConvertItems, one kind each, and Combo returns the
  // builder so the calls chain.
  c.Combo("组合框数字到汉字", ConvertItems(ConvertCombo::Digits))
      .Combo("组合框字母大小写", ConvertItems(ConvertCombo::Letters))
      .Combo("组合框汉字大小写", ConvertItems(ConvertCombo::Chinese))
      .Combo("组合框内码转换", ConvertItems(ConvertCombo::Encoding))
      .Combo("组合框乱码编码", ConvertItems(ConvertCombo::Garbled));
  // Two edit boxes, 头连接符 and 尾连接符, added in one chained call.
  c.Edit("编辑框头连接符").Edit("编辑框尾连接符");
  return tab;
}

}  // namespace velnor
