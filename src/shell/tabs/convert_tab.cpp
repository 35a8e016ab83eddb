#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildConvertTab(TabContext&) {
  TabBuilder b(u"分组框转换", QString());
  return b.box();
}

}  // namespace velnor
