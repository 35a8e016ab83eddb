/*
 * A dialog that edits one computed column: its name and a formula, with a combo box that appends
 * column references to the formula. It deletes itself on close and is modal to its parent window.
 * Accept checks the input and hands the column to the `accepted` callback before closing, but only
 * when all checks pass. Each failure shows a warning box and leaves the dialog open.
 */
#include "shell/computed_column_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/notices.h"
#include "shell/qt_text.h"

namespace velnor {

// `existing` holds the names already in use; `originalName_` lets a changed column keep its own
// name.
ComputedColumnWindow::ComputedColumnWindow(QWidget* parent, Notices& notices,
                                           const QStringList& printColumns,
                                           std::vector<std::string> existing, bool changing,
                                           const ComputedColumn& column,
                                           std::function<void(const ComputedColumn&)> accepted)
    : QDialog(parent),
      notices_(notices),
      existing_(std::move(existing)),
      changing_(changing),
      originalName_(column.name),
      accepted_(std::move(accepted)) {
  const QString title = changing ? QStringLiteral("修改公式设置") : QStringLiteral("公式设置");
  setObjectName(title);
  setWindowTitle(title);
  // Closing deletes the dialog, so every opening builds a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::WindowModal);

  name_ = new QLineEdit(ToQ(column.name));
  name_->setObjectName(QStringLiteral("新增列名"));
  formula_ = new QLineEdit(ToQ(column.formula));
  formula_->setObjectName(QStringLiteral("公式"));
  formula_->setMinimumWidth(320);
  columns_ = new QComboBox;
  columns_->setObjectName(QStringLiteral("列内容"));
  columns_->addItems(printColumns);
  columns_->setCurrentIndex(-1);
  // Choosing a column writes its reference, even when it is chosen again.
  connect(columns_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    // The reference is appended at the end of the formula, not at the cursor; choosing 第一列 turns
    // "12*" into "12*[第一列]".
    formula_->setText(formula_->text() + u'[' + columns_->itemText(index) + u']');
    formula_->setFocus();
    formula_->setCursorPosition(int(formula_->text().size()));
  });

  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QStringLiteral("新增列名:")), 0, 0);
  form->addWidget(name_, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("相关计算列:")), 1, 0);
  form->addWidget(columns_, 1, 1);
  form->addWidget(new QLabel(QStringLiteral("公式:")), 2, 0);
  form->addWidget(formula_, 2, 1);
  auto* operators = new QLabel(QStringLiteral("运算符号说明:“+”、“-”、“*”、“/”、括号嵌套。"));
  auto* example = new QLabel(QStringLiteral("公式样式:[第一列]*12(52+13)/(14-3)-[第三列]"));
  for (QLabel* l : {operators, example}) l->setStyleSheet(QStringLiteral("color: #555;"));

  auto* ok = new QPushButton(QStringLiteral("确定"));
  ok->setObjectName(QStringLiteral("确定"));
  // Enter in either line edit runs Accept through the default button; Cancel is kept from becoming
  // the default when it has focus.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"));
  cancel->setObjectName(QStringLiteral("取消"));
  cancel->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(operators);
  layout->addWidget(example);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  name_->setFocus();
}

bool ComputedColumnWindow::Accept() {
  // The two windows word their boxes' titles differently.
  const char* errorTitle = changing_ ? "错误" : "提示";
  const char* clashTitle = changing_ ? "警告" : "错误";
  const MessageStyle style{MessageButtons::Ok, MessageIcon::Warning};
  ComputedColumn column{FromQ(name_->text()), FromQ(formula_->text())};
  // Checks run in order: empty fields, then formula syntax, then a name clash. The first failure
  // stops with its box.
  if (column.name.empty() || column.formula.empty()) {
    notices_.ShowMessageBox("自定义列标题或者公式填写错误！", style, errorTitle);
    return false;
  }
  if (!FormulaIsValid(column.formula)) {
    notices_.ShowMessageBox("公式设置有误！", style, errorTitle);
    formula_->setFocus();
    return false;
  }
  // Example: changing column "A" while keeping its name skips the clash test, even though "A" is
  // in existing_. A new column named "A" is refused.
  const bool renamed = !changing_ || column.name != originalName_;
  if (renamed && std::find(existing_.begin(), existing_.end(), column.name) != existing_.end()) {
    notices_.ShowMessageBox("存在同名列！", style, clashTitle);
    return false;
  }
  // The callback runs before close, which deletes the dialog, so the window is still alive while
  // it runs.
  if (accepted_) accepted_(column);
  close();
  return true;
}

}  // namespace velnor
