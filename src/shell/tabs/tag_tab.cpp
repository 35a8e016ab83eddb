#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildTagTab(TabContext&) {
  TabBuilder b(u"分组框标签", QString());
  return b.box();
}

}  // namespace velnor
