// Tab 10: Chinese characters to pinyin.
#include "tabs/descriptions.h"

namespace velnor {

TabDescription DescribePinyinTab() {
  TabDescription tab{kTabPinyin, "拼音", "控制_拼音",
                     "转换文件名中的汉字为拼音并按指定格式输出",
                     "分组框拼音", "拼音"};
  TabControls c(tab);
  // Adds the three whole-name, main-name and extension radios in the group "拼音目标", the whole name
  // selected.
  c.NameTargets("拼音");
  c.Radio("拼音大小写", "单选框拼音全部大写", "全部大写")
      .Radio("拼音大小写", "单选框拼音全部小写", "全部小写")
      .Radio("拼音大小写", "单选框拼音全首大写", "全首大写")
      .Radio("拼音大小写", "单选框拼音字首大写", "字首大写", true);
  c.Edit("编辑框拼音间隔符", " ").Edit("编辑框拼音附加文本");
  c.Combo("组合框拼音附于方向", {"取消", "后边", "前头"});
  c.Check("选择框首拼模式", "首拼模式");
  return tab;
}

}  // namespace velnor
