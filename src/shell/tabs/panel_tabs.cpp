/*
 * Binds each of the sixteen control-panel tabs to the function that builds its group box.
 */
#include "shell/tabs/panel_tabs.h"

namespace velnor {

// Index i holds tab i's builder, so inserting or moving an entry shifts every later tab.
const std::array<PanelTabInfo, 16> kPanelTabs = {{
    {BuildFilterTab},    {BuildIncrementTab},  {BuildReplaceTab},   {BuildDeleteTab},
    {BuildConvertTab},   {BuildClearTab},      {BuildInsertTab},    {BuildAttributeTab},
    {BuildTimeTab},      {BuildTagTab},        {BuildPinyinTab},    {BuildContentTab},
    {BuildRegexTab},     {BuildPathTab},       {BuildAppendTextTab}, {BuildMetaVariableTab},
}};

}  // namespace velnor
