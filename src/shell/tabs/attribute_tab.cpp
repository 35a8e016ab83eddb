#include <QHBoxLayout>

#include "shell/tabs/panel_tabs.h"

namespace velnor {

using namespace Qt::StringLiterals;

// Each box is one attribute bit; the caption leads with the bit's value, so the ticked boxes
// add up to the attribute value the files get.
QGroupBox* BuildAttributeTab(TabContext&) {
  TabBuilder b(kTabAttributes);
  auto* row = new QHBoxLayout(b.box());
  row->addWidget(b.Check(u"选择框属性只读"));
  row->addWidget(b.Check(u"选择框属性隐藏"));
  row->addWidget(b.Check(u"选择框属性系统"));
  row->addWidget(b.Check(u"选择框属性目录"));
  row->addWidget(b.Check(u"选择框属性存档"));
  row->addStretch(1);
  return b.box();
}

}  // namespace velnor
