#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildPathTab(TabContext&) {
  TabBuilder b(u"分组框路径", QString());
  return b.box();
}

}  // namespace velnor
