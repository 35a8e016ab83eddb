/*
 * Builds the content-rename tab. One radio takes a line of the file's text, with its line number
 * and empty-line skip; another takes a web page's title. A button edits the list of text file
 * types, opened over this tab's window.
 */
#include <QGridLayout>
#include <QPushButton>

#include "shell/tabs/panel_tabs.h"
#include "shell/text_input_dialog.h"

namespace velnor {

using namespace Qt::StringLiterals;

QGroupBox* BuildContentTab(TabContext& ctx) {
  TabBuilder b(kTabContent);
  auto* grid = new QGridLayout(b.box());
  QRadioButton* lineMode = b.Radio(u"单选框其他行文本");
  QLineEdit* lineNumber = b.Edit(u"编辑框行数", 6);
  QCheckBox* skipEmpty = b.Check(u"选择框空则取下一行");
  grid->addWidget(lineMode, 0, 0);
  grid->addWidget(b.Label(u"行号(留空则首行)："_s), 0, 1);
  grid->addWidget(lineNumber, 0, 2);
  grid->addWidget(skipEmpty, 0, 3);
  QRadioButton* titleMode = b.Radio(u"单选框其他网页标题");
  grid->addWidget(titleMode, 1, 0);

  auto* types = new QPushButton(u"指定文本文件类型..."_s, b.box());
  Name(types, u"按钮指定文本文件类型");
  QObject::connect(types, &QPushButton::clicked, types,
                   [types, &ws = ctx.ws] { EditTextTypeList(ws, "内容更名", types->window()); });
  grid->addWidget(types, 2, 0, Qt::AlignLeft);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(3, 1);

  // The line number and the empty-line skip mean nothing for a page's title.
  auto couple = [titleMode, lineNumber, skipEmpty] {
    lineNumber->setEnabled(!titleMode->isChecked());
    skipEmpty->setEnabled(!titleMode->isChecked());
  };
  QObject::connect(titleMode, &QRadioButton::toggled, titleMode, couple);
  // Run once so the greying matches whichever radio is already checked; toggled reports only later
  // changes.
  couple();
  return b.box();
}

}  // namespace velnor
