#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/tabs/name_target_row.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

// The letter case and the separator of the syllables, then the sentence that attaches an
// extra text: 附加 [text] 于转换拼音后结果文本的 [取消 | 后边 | 前头].
QGroupBox* BuildPinyinTab(TabContext&) {
  TabBuilder b(kTabPinyin);
  auto* page = new QVBoxLayout(b.box());
  page->addWidget(NameTargetRow(b, u"拼音", {}, u"外形框5"));

  auto* letters = new QHBoxLayout;
  letters->setSpacing(14);
  letters->addWidget(b.Radio(u"单选框拼音全首大写"));
  letters->addWidget(b.Radio(u"单选框拼音字首大写"));
  letters->addWidget(b.Radio(u"单选框拼音全部大写"));
  letters->addWidget(b.Radio(u"单选框拼音全部小写"));
  letters->addSpacing(10);
  letters->addWidget(b.Check(u"选择框首拼模式"));
  letters->addSpacing(10);
  auto* separator = new QHBoxLayout;
  separator->setSpacing(2);
  separator->addWidget(b.Label(QStringLiteral("拼音间隔符：")));
  separator->addWidget(b.Edit(u"编辑框拼音间隔符", 4));
  letters->addLayout(separator);
  letters->addStretch(1);
  page->addLayout(letters);

  auto* extra = new QHBoxLayout;
  extra->addWidget(b.Label(QStringLiteral("附加")));
  extra->addWidget(b.Edit(u"编辑框拼音附加文本", 20));
  extra->addWidget(b.Label(QStringLiteral("于转换拼音后结果文本的")));
  extra->addWidget(b.Combo(u"组合框拼音附于方向"));
  extra->addStretch(1);
  page->addLayout(extra);
  page->addStretch(1);
  return b.box();
}

}  // namespace velnor
