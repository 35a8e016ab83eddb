#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildPinyinTab(TabContext&) {
  TabBuilder b(u"分组框拼音", QString());
  return b.box();
}

}  // namespace velnor
