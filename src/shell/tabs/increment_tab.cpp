#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildIncrementTab(TabContext&) {
  TabBuilder b(u"分组框设置递增", QString());
  return b.box();
}

}  // namespace velnor
