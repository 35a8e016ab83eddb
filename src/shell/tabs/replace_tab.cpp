#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildReplaceTab(TabContext&) {
  TabBuilder b(u"分组框替换", QString());
  return b.box();
}

}  // namespace velnor
