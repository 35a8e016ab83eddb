#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildMetaVariableTab(TabContext&) {
  TabBuilder b(u"分组框元变量", QString());
  return b.box();
}

}  // namespace velnor
