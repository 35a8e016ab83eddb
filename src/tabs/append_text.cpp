// Tab 14: append a text inside text files.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribeAppendTextTab() {
  TabDescription tab{kTabAppendText, "文本", "控制_文本",
                     "在文本文件的特定位置追加新文本",
                     "分组框追加文本", "追加文本"};
  TabControls c(tab);
  c.Combo("组合框文本追加位置",
          {"头部", "尾部", "指定行开头", "指定行结尾", "指定位置(字节)", "指定位置(字符)"});
  c.Edit("编辑框追加的文本");
  // Read-only: the explanation that opens the question for a byte or character position.
  c.Edit("编辑框字节字符",
         "首先我们需要知道的是，字节和字符的区别。\r\n"
         "字节是依据字符的存储尺寸而言的，一般半角字符都是按字节计算的，一个半角字符等于 1 字节，"
         "如英文的a、b、c和阿拉伯数字1、2、3，而汉字和一些特殊符号都是全角字符，一个全角字符等于 2 "
         "字节；\r\n"
         "而字符则是依据字符的纯粹数量而言的，有多少个字符就有多少个字符长度，不管是全角还是半角，"
         "英文还是中文，抑或其他字符。");
  // The number each of the items 2 to 5 of 组合框文本追加位置 carries.
  for (int item = 2; item <= 5; ++item) c.Edit("组合框文本追加位置_项值" + std::to_string(item), "0");
  c.Check("选择框清空内容", "清空内容");
  tab.noPreview = "追加文本不允许预览！";
  return tab;
}

}  // namespace velnor
