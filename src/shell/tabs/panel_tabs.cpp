#include "shell/tabs/panel_tabs.h"

namespace velnor {

const std::array<PanelTabInfo, 16> kPanelTabs = {{
    {u"过滤", u"控制_过滤", u"开启强大的过滤系统，对输入过程执行过滤", BuildFilterTab},
    {u"递增", u"控制_递增", u"以递增为主，兼具其他增强功能，修改文件名的前缀和后缀", BuildIncrementTab},
    {u"替换", u"控制_替换", u"将文件名中的指定字符串替换为新字符串", BuildReplaceTab},
    {u"删除", u"控制_删除", u"复合型，能根据文件名中某字符串或特定位置删除其两边字符串或将两边字符串调换", BuildDeleteTab},
    {u"转换", u"控制_转换", u"转换文件名中的数字、字母、繁简、内码等的", BuildConvertTab},
    {u"清除", u"控制_清除", u"对文件名中半角和全角的数字、字母、符号和所有字符进行清除", BuildClearTab},
    {u"插入", u"控制_插入", u"在文件名中的任何位置和任意方向插入任意字符", BuildInsertTab},
    {u"属性", u"控制_属性", u"修改文件的属性", BuildAttributeTab},
    {u"时间", u"控制_时间", u"修改文件名的创建时间、访问时间和修改时间", BuildTimeTab},
    {u"标签", u"控制_标签", u"MP3的ID3标签，支持四大子功能：读出标签、写入标签、转换标签、复制标签", BuildTagTab},
    {u"拼音", u"控制_拼音", u"转换文件名中的汉字为拼音并按指定格式输出", BuildPinyinTab},
    {u"内容", u"控制_内容", u"提取文本文件的指定行和网页文件的标题修改文件名", BuildContentTab},
    {u"正则", u"控制_正则", u"应用高级的正则表达式修改文件名", BuildRegexTab},
    {u"路径", u"控制_路径", u"更改文件的目录路径", BuildPathTab},
    {u"文本", u"控制_文本", u"在文本文件的特定位置追加新文本", BuildAppendTextTab},
    {u"元变量", u"控制_元变量", u"首创中文元变量和首拼智能输入", BuildMetaVariableTab},
}};

}  // namespace velnor
