#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/tabs/name_target_row.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

// Pattern with its three switches, the replacement below it as wide as the tab: replacements
// with group references and meta-variables run long.
QGroupBox* BuildRegexTab(TabContext&) {
  TabBuilder b(kTabRegex);
  auto* page = new QVBoxLayout(b.box());
  page->addWidget(NameTargetRow(b, u"正则", {}, u"外形框9"));

  auto* grid = new QGridLayout;
  grid->addWidget(b.Label(QStringLiteral("匹配：")), 0, 0);
  QLineEdit* pattern = b.Edit(u"编辑框正则_匹配");
  pattern->setMinimumWidth(360);
  grid->addWidget(pattern, 0, 1);
  auto* switches = new QHBoxLayout;
  switches->setSpacing(14);
  switches->addWidget(b.Check(u"选择框正则_区分大小写"));
  switches->addWidget(b.Check(u"选择框正则_多行模式"));
  switches->addWidget(b.Check(u"选择框正则_全局匹配"));
  grid->addLayout(switches, 0, 2);
  grid->addWidget(b.Label(QStringLiteral("替换：")), 1, 0);
  grid->addWidget(b.Edit(u"编辑框正则_替换"), 1, 1, 1, 2);
  page->addLayout(grid);
  page->addStretch(1);
  return b.box();
}

}  // namespace velnor
