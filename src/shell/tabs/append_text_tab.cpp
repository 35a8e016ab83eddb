#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/text.h"
#include "rules/append_text_rule.h"
#include "shell/qt_text.h"
#include "shell/tabs/panel_tabs.h"
#include "shell/text_input_dialog.h"

namespace velnor {

using namespace Qt::StringLiterals;

namespace {

// Items 2 to 5 of the position box carry a number (a line, or a byte or character position),
// asked for whenever the user picks one of them.
void AskItemValue(QWidget* parent, int item, const QPlainTextEdit* bytesAndChars,
                  QLineEdit* value) {
  TextInputDialog& dialog = TextInputDialog::Instance();
  if (dialog.Show(FromQ(value->text()),
                  AppendItemPrompt(item, FromQLines(bytesAndChars->toPlainText())), std::nullopt,
                  TextInputDialog::kIntegerText, true, parent))
    value->setText(QString::number(ToInteger(dialog.GetText())));
}

}  // namespace

// Reads as a sentence: 在 [position] 的 插入文本：[text] [...].
QGroupBox* BuildAppendTextTab(TabContext& ctx) {
  TabBuilder b(kTabAppendText);
  auto* grid = new QGridLayout(b.box());
  auto* sentence = new QHBoxLayout;
  grid->addLayout(sentence, 0, 0, 1, 3);

  QComboBox* position =
      b.Combo(u"组合框文本追加位置");
  QLineEdit* text = b.Edit(u"编辑框追加的文本", 36);
  auto* editText = new QPushButton(u"..."_s, b.box());
  Name(editText, u"按钮编辑追加文本");
  editText->setFixedWidth(editText->fontMetrics().horizontalAdvance(u"..."_s) + 24);
  sentence->addWidget(b.Label(u"在"_s));
  sentence->addWidget(position);
  sentence->addWidget(b.Label(u"的"_s));
  sentence->addSpacing(8);
  sentence->addWidget(b.Label(u"插入文本："_s));
  sentence->addWidget(text);
  sentence->addWidget(editText);
  sentence->addStretch(1);

  QCheckBox* empty = b.Check(u"选择框清空内容");
  grid->addWidget(empty, 1, 0);
  // Asked in a window of its own, not over the main window.
  QLabel* types =
      b.Link(u"文本文件"_s, [&ws = ctx.ws] { EditTextTypeList(ws, "追加文本", nullptr); });
  Name(types, u"超级链接框追加文本");
  types->setToolTip(u"指定文本文件的类型（后缀）"_s);
  grid->addWidget(types, 1, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(2, 1);

  // Kept out of sight: the explanation that opens the question for a byte or character
  // position, and the number each of the items 2 to 5 carries.
  auto* bytesAndChars = new QPlainTextEdit(b.box());
  Name(bytesAndChars, u"编辑框字节字符");
  bytesAndChars->setReadOnly(true);
  bytesAndChars->hide();
  QLineEdit* itemValues[4];
  for (int item = 2; item <= 5; ++item) {
    itemValues[item - 2] = b.Edit(u"组合框文本追加位置_项值"_s + QString::number(item));
    itemValues[item - 2]->hide();
  }
  // `activated` comes from the user only, so loading a value asks nothing; picking the same
  // item again asks again, to change its number.
  QObject::connect(position, &QComboBox::activated, position,
                   [position, bytesAndChars, itemValues](int item) {
                     if (item >= 2 && item <= 5)
                       AskItemValue(position->window(), item, bytesAndChars, itemValues[item - 2]);
                   });
  // The one-line box keeps the text's line breaks as CR LF, the file's line ends.
  QObject::connect(editText, &QPushButton::clicked, text, [text] {
    TextInputDialog& dialog = TextInputDialog::Instance();
    if (dialog.Show(FromQ(text->text()), "请输入将要于文本文件中特定位置追加的文本：", "编辑",
                    TextInputDialog::kAnyText, true, text->window()))
      text->setText(ToQ(dialog.GetText()));
  });

  // Emptying a file writes no text, so the position and the text are greyed meanwhile.
  auto couple = [empty, position, text, editText] {
    for (QWidget* w : {static_cast<QWidget*>(position), static_cast<QWidget*>(text),
                       static_cast<QWidget*>(editText)})
      w->setEnabled(!empty->isChecked());
  };
  QObject::connect(empty, &QCheckBox::toggled, empty, couple);
  couple();
  return b.box();
}

}  // namespace velnor
