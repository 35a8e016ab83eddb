// Tab 15: the switch for placeholders, the list of their names with an explanation of the
// chosen one, and a box to try the typing help in.
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "metavars/catalogue.h"
#include "shell/qt_text.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {
namespace {

constexpr const char* kFormatText =
    "元变量的格式：[元变量名称]，如[父目录]、[系统日]等等。\r\n"
    "在输入元变量时，请先输入“[”符号，然后程序会自动跳出所有元变量列表供您选择，在输入“[”之后，"
    "还可以直接输入元变量的首拼（即每个汉字字符的拼音的第一个字母），这样便可筛选出吻合的元变量快捷输入"
    "了。";

// A text the program keeps out of sight, one entry a line.
QPlainTextEdit* HiddenLines(QGroupBox* box, QStringView name, const std::string& text) {
  auto* edit = new QPlainTextEdit(ToQLines(text), box);
  Name(edit, name);
  edit->setReadOnly(true);
  edit->hide();
  return edit;
}

}  // namespace

QGroupBox* BuildMetaVariableTab(TabContext&) {
  TabBuilder b(kTabMetaVariables);
  QPlainTextEdit* names = HiddenLines(b.box(), u"编辑框元变量列表", MetaVariableListText());
  HiddenLines(b.box(), u"编辑框元变量解释", MetaVariableExplanationText());

  auto* left = new QVBoxLayout;
  left->setSpacing(6);
  auto* enable = new QHBoxLayout;
  enable->addWidget(b.Check(u"选择框启用元变量"));
  QLabel* note = b.Label(QStringLiteral(
      "启用元变量后，所有允许使用元变量的编辑框在被编辑时程序都会在下方的状态条提醒您，而不提醒的则不支持。"));
  note->setWordWrap(true);
  note->setMinimumWidth(520);
  enable->addWidget(note, 1);
  left->addLayout(enable);

  QLabel* hint = b.Label(ToQLines(kFormatText));
  Name(hint, u"标签37");
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hint->setFrameShape(QFrame::StyledPanel);
  hint->setMargin(4);
  left->addWidget(hint, 1);

  auto* tryOut = new QHBoxLayout;
  tryOut->addWidget(b.Label(QStringLiteral("输入试试：")));
  tryOut->addWidget(b.Edit(u"编辑框元变量测试"), 1);
  left->addLayout(tryOut);

  // Filled from the hidden list text, the one place the names are kept for the panel.
  auto* list = new QListWidget(b.box());
  Name(list, u"列表框元变量");
  list->addItems(names->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
  list->setFixedWidth(list->sizeHintForColumn(0) + list->frameWidth() * 2 +
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12);
  // As tall as the text beside it; the list scrolls.
  list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  QObject::connect(list, &QListWidget::currentRowChanged, hint, [hint](int row) {
    if (row >= 0) hint->setText(ToQLines(MetaVariableHint(row)));
  });

  auto* layout = new QHBoxLayout(b.box());
  layout->addLayout(left, 1);
  layout->addWidget(list);
  return b.box();
}

}  // namespace velnor
