#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildAttributeTab(TabContext&) {
  TabBuilder b(u"分组框文件属性", QString());
  return b.box();
}

}  // namespace velnor
