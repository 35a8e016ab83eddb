#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildFilterTab(TabContext&) {
  TabBuilder b(u"分组框拖放控制", QString());
  return b.box();
}

}  // namespace velnor
