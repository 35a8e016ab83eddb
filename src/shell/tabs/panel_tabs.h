// The layouts of the sixteen tabs of the control panel; their captions and controls are in the
// tab catalogue (tabs/catalogue.h).
#pragma once

#include <QGroupBox>

#include <array>

#include "shell/tabs/tab_builder.h"

namespace velnor {

QGroupBox* BuildFilterTab(TabContext& ctx);
QGroupBox* BuildIncrementTab(TabContext& ctx);
QGroupBox* BuildReplaceTab(TabContext& ctx);
QGroupBox* BuildDeleteTab(TabContext& ctx);
QGroupBox* BuildConvertTab(TabContext& ctx);
QGroupBox* BuildClearTab(TabContext& ctx);
QGroupBox* BuildInsertTab(TabContext& ctx);
QGroupBox* BuildAttributeTab(TabContext& ctx);
QGroupBox* BuildTimeTab(TabContext& ctx);
QGroupBox* BuildTagTab(TabContext& ctx);
QGroupBox* BuildPinyinTab(TabContext& ctx);
QGroupBox* BuildContentTab(TabContext& ctx);
QGroupBox* BuildRegexTab(TabContext& ctx);
QGroupBox* BuildPathTab(TabContext& ctx);
QGroupBox* BuildAppendTextTab(TabContext& ctx);
QGroupBox* BuildMetaVariableTab(TabContext& ctx);

struct PanelTabInfo {
  QGroupBox* (*build)(TabContext&);
};

// In PanelTab order.
extern const std::array<PanelTabInfo, 16> kPanelTabs;

}  // namespace velnor
