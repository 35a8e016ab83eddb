#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildContentTab(TabContext&) {
  TabBuilder b(u"分组框内容", QString());
  return b.box();
}

}  // namespace velnor
