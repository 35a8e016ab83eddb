// The sixteen tabs of the control panel: their captions, panel buttons and builders.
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
  const char16_t* caption;  // also the panel button's caption; the tab reads "N." + caption
  const char16_t* button;   // objectName of the panel button
  const char16_t* hint;     // the panel button's tooltip
  QGroupBox* (*build)(TabContext&);
};

// In PanelTab order.
extern const std::array<PanelTabInfo, 16> kPanelTabs;

}  // namespace velnor
