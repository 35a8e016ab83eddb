/*
 * Builds the find tool window: a column chooser, a text field, a find button and check boxes for
 * searching all columns, wildcard, regular expression, case-sensitive and fuzzy matching, each
 * with an object name. Options reads the controls into a FindOptions on each call. Both the button
 * and Enter in the text field emit findRequested. The window also keeps the last found row, which
 * the caller reads and sets to continue a search.
 */
#include "shell/find_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/qt_text.h"

namespace velnor {
namespace {

// Creates a check box with its caption and object name, both given as UTF-16 literals.
QCheckBox* Box(QWidget* parent, const char16_t* name, const char16_t* caption) {
  auto* box = new QCheckBox(QString::fromUtf16(caption), parent);
  box->setObjectName(QString::fromUtf16(name));
  return box;
}

}  // namespace

// Qt::Tool makes this a tool window of its parent.
FindWindow::FindWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("查找表项"));
  setWindowTitle(QStringLiteral("查找表项"));
  column_ = new QComboBox(this);
  column_->setObjectName(QStringLiteral("组合框查找指定列"));
  // The combo box index follows the order of kColumnHeaders, and Options returns the column as
  // that index.
  for (const char* header : kColumnHeaders) column_->addItem(ToQ(header));
  allColumns_ = Box(this, u"选择框查找全部列", u"查找全部列");
  wildcard_ = Box(this, u"选择框应用通配符", u"应用通配符");
  regex_ = Box(this, u"选择框应用正则", u"应用正则");
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("编辑框查找字符串"));
  text_->setMinimumWidth(260);
  caseSensitive_ = Box(this, u"选择框区分大小写", u"区分大小写");
  fuzzy_ = Box(this, u"选择框模糊匹配", u"模糊匹配");
  auto* find = new QPushButton(QStringLiteral("查找"), this);
  find->setObjectName(QStringLiteral("按钮查找"));
  find->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("查找指定列："), this), 0, 0);
  grid->addWidget(column_, 0, 1);
  grid->addWidget(allColumns_, 0, 2);
  grid->addWidget(wildcard_, 1, 1);
  grid->addWidget(regex_, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("查找字符串："), this), 2, 0);
  grid->addWidget(text_, 2, 1, 1, 2);
  grid->addWidget(caseSensitive_, 3, 1);
  grid->addWidget(fuzzy_, 3, 2);
  grid->addWidget(find, 4, 2, Qt::AlignRight);
  grid->setColumnStretch(1, 1);

  // The two pattern modes exclude each other.
  connect(wildcard_, &QCheckBox::toggled, this, [this](bool on) { if (on) regex_->setChecked(false); });
  connect(regex_, &QCheckBox::toggled, this, [this](bool on) { if (on) wildcard_->setChecked(false); });
  // Searching all columns greys out the column chooser, but Options still reads its index.
  connect(allColumns_, &QCheckBox::toggled, column_, &QWidget::setDisabled);
  // A new text starts the next search at the top.
  connect(text_, &QLineEdit::textChanged, this, [this] { lastFoundRow_ = 0; });
  connect(find, &QPushButton::clicked, this, &FindWindow::findRequested);
  // Enter in the text field searches the same way as the find button, which is also the default
  // button.
  connect(text_, &QLineEdit::returnPressed, this, &FindWindow::findRequested);
}

FindOptions FindWindow::Options() const {
  FindOptions o;
  o.text = FromQ(text_->text());
  o.column = column_->currentIndex();
  o.allColumns = allColumns_->isChecked();
  o.wildcard = wildcard_->isChecked();
  o.regex = regex_->isChecked();
  o.caseSensitive = caseSensitive_->isChecked();
  o.fuzzy = fuzzy_->isChecked();
  return o;
}

}  // namespace velnor
