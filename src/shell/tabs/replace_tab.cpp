/*
 * Lays out the replace tab. The name-target radios come first. Below them is a sentence of two
 * fixed-width edits for the source text and the replacement. Last is a row with the case box and
 * the count edit.
 */
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/tabs/name_target_row.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

// Reads as: 将其中的 [source] 替换为 [replacement]; case and how many times below.
QGroupBox* BuildReplaceTab(TabContext&) {
  TabBuilder b(kTabReplace);
  auto* page = new QVBoxLayout(b.box());
  // The radio names come from the verb 替换 with the default extension radio, and the frame gets no
  // name.
  page->addWidget(NameTargetRow(b, u"替换"));

  auto* sentence = new QHBoxLayout;
  sentence->addWidget(b.Label(QStringLiteral("将其中的")));
  sentence->addWidget(b.Edit(u"编辑框替换源", 24));
  sentence->addWidget(b.Label(QStringLiteral("替换为")));
  sentence->addWidget(b.Edit(u"编辑框替换标", 24));
  sentence->addStretch(1);
  page->addLayout(sentence);

  auto* count = new QHBoxLayout;
  count->setSpacing(2);
  count->addWidget(b.Check(u"选择框替换区分大小写"));
  count->addWidget(b.Edit(u"编辑框替换次数", 4));
  count->addStretch(1);
  page->addLayout(count);
  page->addStretch(1);
  return b.box();
}

}  // namespace velnor
