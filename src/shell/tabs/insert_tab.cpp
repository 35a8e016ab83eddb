#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/tabs/name_target_row.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

// Reads as one sentence: [从左边算起] 在第 [n] [个字符处插入] [text], then the skip option.
QGroupBox* BuildInsertTab(TabContext&) {
  TabBuilder b(kTabInsert);
  auto* page = new QVBoxLayout(b.box());
  page->addWidget(NameTargetRow(b, u"插入"));

  auto* sentence = new QHBoxLayout;
  sentence->addWidget(
      b.Combo(u"组合框插入方向"));
  sentence->addWidget(b.Label(QStringLiteral("在第")));
  sentence->addWidget(b.Edit(u"编辑框插入位置", 4));
  sentence->addWidget(
      b.Combo(u"组合框按字符"));
  sentence->addWidget(b.Edit(u"编辑框插入字符", 24));
  sentence->addStretch(1);
  page->addLayout(sentence);

  page->addWidget(b.Check(u"选择框越位不插"));
  page->addStretch(1);
  return b.box();
}

}  // namespace velnor
