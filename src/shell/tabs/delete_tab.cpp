#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "shell/tabs/name_target_row.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

// Reads as one sentence: 将 [字符串 | 特定位置] [target] 的 [direction]; the options that refine
// the search and the replacement text follow.
QGroupBox* BuildDeleteTab(TabContext&) {
  TabBuilder b(kTabDelete);
  auto* page = new QVBoxLayout(b.box());
  page->addWidget(NameTargetRow(b, u"删除"));

  auto* sentence = new QHBoxLayout;
  sentence->addWidget(b.Label(QStringLiteral("将")));
  auto* kind = new QVBoxLayout;
  kind->setSpacing(0);
  QRadioButton* byString = b.Radio(u"单选框删除目标字符串");
  QRadioButton* byPosition = b.Radio(u"单选框删除目标位置");
  kind->addWidget(byString);
  kind->addWidget(byPosition);
  sentence->addLayout(kind);
  QLineEdit* source = b.Edit(u"编辑框删除源", 20);
  sentence->addWidget(source);
  sentence->addWidget(b.Label(QStringLiteral("的")));
  sentence->addWidget(b.Combo(u"组合框删除方向"));
  sentence->addStretch(1);
  page->addLayout(sentence);

  auto* options = new QGridLayout;
  options->setHorizontalSpacing(18);
  options->addWidget(b.Check(u"选择框逆向寻找"), 0, 0);
  options->addWidget(b.Check(u"选择框保留目标字符串"), 0, 1);
  options->addWidget(b.Check(u"选择框目标字符串区分大小写"), 0, 2);
  options->addWidget(b.Check(u"选择框目标位置按字节"), 0, 3);
  options->setColumnStretch(4, 1);
  page->addLayout(options);

  auto* replacement = new QHBoxLayout;
  replacement->addWidget(b.Label(QStringLiteral("删除部分代替为：")));
  replacement->addWidget(b.Edit(u"编辑框代替文本", 20));
  replacement->addStretch(1);
  page->addLayout(replacement);
  page->addStretch(1);

  // A position is a plain count: centred, digits only. A target string is free text. The
  // group's signal is used because it still arrives when the radio's own signals are blocked
  // while a stored value is loaded into it.
  auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), source);
  auto applyKind = [source, byPosition, digits] {
    const bool position = byPosition->isChecked();
    source->setAlignment(position ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    source->setValidator(position ? digits : nullptr);
  };
  QObject::connect(byPosition->group(), &QButtonGroup::buttonToggled, source, applyKind);
  applyKind();
  return b.box();
}

}  // namespace velnor
