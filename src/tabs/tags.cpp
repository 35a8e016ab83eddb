// Tab 9: MP3 tags, read into names, written, converted or copied between versions.
#include "tabs/descriptions.h"

namespace velnor {

// The list is built on the first call and the same vector is returned to every caller afterwards.
const std::vector<std::string>& TagFieldNames() {
  static const std::vector<std::string> names = {"歌名", "演唱", "原创", "作曲", "专辑",
                                                 "年代", "注释", "歌词", "音轨", "流派",
                                                 "链接", "版权", "编码"};
  return names;
}

TabDescription DescribeTagTab() {
  TabDescription tab{kTabTags, "标签", "控制_标签",
                     "MP3的ID3标签，支持四大子功能：读出标签、写入标签、转换标签、复制标签",
                     "分组框标签", "MP3标签"};
  TabControls c(tab);
  // Three radio groups follow: the operation, the tag version and the copy direction; the copy
  // group is the only one with no radio selected at start.
  c.Radio("标签操作", "单选框标签读出", "标签读出", true)
      .Radio("标签操作", "单选框标签写入", "标签写入")
      .Radio("标签操作", "单选框标签转换", "标签转换")
      .Radio("标签操作", "单选框标签复制", "标签复制");
  c.Radio("标签版本", "单选框版本1", "MP3_ID3v1").Radio("标签版本", "单选框版本2", "MP3_ID3v2", true);
  c.Radio("标签复制", "单选框版本1到版本2", "ID3v1复制到ID3v2")
      .Radio("标签复制", "单选框版本2到版本1", "ID3v2复制到ID3v1")
      .Radio("标签复制", "单选框交换标签", "ID3v1和ID3v2标签交换")
      .Radio("标签复制", "单选框互补标签", "ID3v1和ID3v2标签互补");
  c.Edit("编辑框标签读出表达式").Edit("编辑框头连接符1").Edit("编辑框尾连接符1");
  c.Check("选择框交换标签版本", "版本间动态智能互补");
  // These combo boxes take the same item lists as the convert tab, so an index means the same
  // conversion in both.
  c.Combo("组合框数字到汉字1", ConvertItems(ConvertCombo::Digits))
      .Combo("组合框字母大小写1", ConvertItems(ConvertCombo::Letters))
      .Combo("组合框汉字大小写1", ConvertItems(ConvertCombo::Chinese))
      .Combo("组合框内码转换1", ConvertItems(ConvertCombo::Encoding));
  // Each field gets a box captioned with its name and "：", then its edit, both numbered from 1:
  // field 1 gives "选择框标签1" captioned "歌名：" and "编辑框标签1".
  for (int n = 1; n <= 13; ++n) {
    c.Check("选择框标签" + std::to_string(n), TagFieldNames()[n - 1] + "：");
    c.Edit("编辑框标签" + std::to_string(n));
  }
  return tab;
}

}  // namespace velnor
