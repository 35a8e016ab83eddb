#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildClearTab(TabContext&) {
  TabBuilder b(u"分组框清除", QString());
  return b.box();
}

}  // namespace velnor
