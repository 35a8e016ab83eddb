#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildInsertTab(TabContext&) {
  TabBuilder b(u"分组框插入", QString());
  return b.box();
}

}  // namespace velnor
