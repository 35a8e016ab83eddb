#include "shell/tabs/panel_tabs.h"

namespace velnor {

QGroupBox* BuildAppendTextTab(TabContext&) {
  TabBuilder b(u"分组框追加文本", QString());
  return b.box();
}

}  // namespace velnor
