#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildDeleteTab(TabContext&) {
  TabBuilder b(u"分组框删除", QString());
  return b.box();
}

}  // namespace velnor
