#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildRegexTab(TabContext&) {
  TabBuilder b(u"分组框正则", QString());
  return b.box();
}

}  // namespace velnor
