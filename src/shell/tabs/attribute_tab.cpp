#include <QHBoxLayout>

#include "shell/tabs/panel_tabs.h"

namespace velnor {

using namespace Qt::StringLiterals;

// Each box is one attribute bit; the caption leads with the bit's value, so the ticked boxes
// add up to the attribute value the files get.
QGroupBox* BuildAttributeTab(TabContext&) {
  TabBuilder b(u"分组框文件属性", u"修改文件属性"_s);
  auto* row = new QHBoxLayout(b.box());
  row->addWidget(b.Check(u"选择框属性只读", u"1.只读"_s));
  row->addWidget(b.Check(u"选择框属性隐藏", u"2.隐藏"_s));
  row->addWidget(b.Check(u"选择框属性系统", u"4.系统"_s));
  row->addWidget(b.Check(u"选择框属性目录", u"16.目录"_s));
  row->addWidget(b.Check(u"选择框属性存档", u"32.存档"_s));
  row->addStretch(1);
  return b.box();
}

}  // namespace velnor
