#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/tabs/name_target_row.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

// The four conversions in the order they are applied, each with its "no conversion" item
// first; the connectors of the reference form sit beside the code conversion they serve.
QGroupBox* BuildConvertTab(TabContext&) {
  TabBuilder b(kTabConvert);
  auto* page = new QVBoxLayout(b.box());
  page->addWidget(NameTargetRow(b, u"转换", u"单选框转换写扩展名"));

  auto* modes = new QGridLayout;
  modes->setHorizontalSpacing(12);
  modes->addWidget(b.Combo(u"组合框数字到汉字"), 0, 0);
  modes->addWidget(b.Combo(u"组合框字母大小写"), 0, 1);
  modes->addWidget(b.Combo(u"组合框汉字大小写"), 0, 2);
  modes->addWidget(b.Combo(u"组合框内码转换"), 1, 0);

  auto* connectors = new QFrame(b.box());
  Name(connectors, u"外形框连接符");
  connectors->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(connectors);
  row->setContentsMargins(8, 2, 8, 2);
  row->addWidget(b.Label(QStringLiteral("连接符  头：")));
  row->addWidget(b.Edit(u"编辑框头连接符", 5));
  row->addSpacing(8);
  row->addWidget(b.Label(QStringLiteral("尾：")));
  row->addWidget(b.Edit(u"编辑框尾连接符", 5));
  row->addStretch(1);
  modes->addWidget(connectors, 1, 1, 1, 2);
  // The encoding the repair of garbled names reads them in, where telling it apart fails.
  auto* garbled = new QHBoxLayout;
  garbled->addWidget(b.Label(QStringLiteral("乱码原编码：")));
  garbled->addWidget(b.Combo(u"组合框乱码编码"));
  garbled->addStretch(1);
  modes->addLayout(garbled, 2, 0);
  modes->setColumnStretch(3, 1);
  page->addLayout(modes);
  page->addStretch(1);
  return b.box();
}

}  // namespace velnor
