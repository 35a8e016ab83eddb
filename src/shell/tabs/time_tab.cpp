#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildTimeTab(TabContext&) {
  TabBuilder b(u"分组框文件时间", QString());
  return b.box();
}

}  // namespace velnor
