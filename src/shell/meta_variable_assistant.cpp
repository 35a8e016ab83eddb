#include "shell/meta_variable_assistant.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QThreadPool>

#include <algorithm>

#include "metavars/assist_match.h"
#include "metavars/catalogue.h"
#include "shell/qt_text.h"

using namespace Qt::StringLiterals;

namespace velnor {
namespace {

constexpr int kVisibleRows = 8;  // more names scroll

bool IsListKey(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
         key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

const QStringList& MetaVariableEditBoxNames() {
  static const QStringList names = [] {
    QStringList out = {u"编辑框新前缀"_s,       u"编辑框新后缀"_s,    u"编辑框附加的文本"_s,
                       u"编辑框替换标"_s,       u"编辑框插入字符"_s,  u"编辑框标签读出表达式"_s,
                       u"编辑框拼音附加文本"_s, u"编辑框正则_替换"_s, u"编辑框目录路径"_s,
                       u"编辑框元变量测试"_s};
    for (int n = 1; n <= 13; ++n) out << u"编辑框标签%1"_s.arg(n);
    return out;
  }();
  return names;
}

MetaVariableAssistant* InstallMetaVariableAssistant(QWidget* root) {
  auto* assistant = new MetaVariableAssistant(root);
  assistant->AttachByName(root);
  return assistant;
}

MetaVariableAssistant::MetaVariableAssistant(QObject* parent) : QObject(parent) {
  for (const std::string& name : MetaVariableList()) names_ << ToQ(name);
  // The pinyin table behind the initials takes a moment to build: build it now, away from the
  // window thread, so the first "[" the user types answers at once.
  QThreadPool::globalInstance()->start([] { MatchMetaVariableNames({}); });
}

MetaVariableAssistant::~MetaVariableAssistant() { delete list_.data(); }

void MetaVariableAssistant::Attach(QLineEdit* edit) {
  edit->installEventFilter(this);
  auto update = [this, edit] {
    if (edit == edit_ && !inserting_) UpdatePopup();
  };
  // The caret moving by any means (arrow keys, Home, a click) re-reads what precedes it, so a
  // list that is shown always belongs to the "[" before the caret.
  connect(edit, &QLineEdit::textChanged, this, update);
  connect(edit, &QLineEdit::cursorPositionChanged, this, update);
  if (edit->hasFocus()) Bind(edit);
}

int MetaVariableAssistant::AttachByName(QWidget* root) {
  int count = 0;
  for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
    if (!MetaVariableEditBoxNames().contains(edit->objectName())) continue;
    Attach(edit);
    ++count;
  }
  return count;
}

void MetaVariableAssistant::Bind(QLineEdit* edit) {
  if (edit_ != edit) Hide();
  edit_ = edit;
}

void MetaVariableAssistant::Unbind() {
  Hide();
  edit_ = nullptr;
}

void MetaVariableAssistant::Hide() {
  if (list_) list_->hide();
  shown_.clear();
  filterLength_ = 0;
}

QListWidget* MetaVariableAssistant::EnsureList(QWidget* window) {
  if (list_ && list_->parentWidget() == window) return list_;
  if (!list_) {
    list_ = new QListWidget;
    list_->setObjectName(u"元变量输入列表"_s);
    // The edit box keeps the focus; the list only shows and takes clicks.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    // Without the focus the current row would be drawn in the pale inactive colour.
    QPalette palette = list_->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
      palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    list_->setPalette(palette);
    connect(list_, &QListWidget::itemClicked, this, [this] { InsertSelected(); });
  }
  list_->setParent(window);  // hides it
  int widest = 0;
  for (const QString& name : names_)
    widest = std::max(widest, list_->fontMetrics().horizontalAdvance(name));
  list_->setFixedWidth(widest + 2 * list_->frameWidth() +
                       list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
  return list_;
}

void MetaVariableAssistant::UpdatePopup() {
  if (!edit_ || edit_->isReadOnly()) return Hide();
  const int caret = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
  const QString before = edit_->text().left(caret);
  const int bracket = before.lastIndexOf(u'[');
  if (bracket < 0) return Hide();
  const QString filter = before.mid(bracket + 1);
  std::vector<int> picked = MatchMetaVariableNames(FromQ(filter));
  if (picked.empty()) return Hide();

  QListWidget* list = EnsureList(edit_->window());
  if (picked != shown_ || list->isHidden()) {
    list->clear();
    for (int i : picked) list->addItem(names_[i]);
    shown_ = std::move(picked);
  }
  bracket_ = bracket + 1;
  filterLength_ = static_cast<int>(filter.size());
  Place(edit_->fontMetrics().horizontalAdvance(filter));
  list->show();
  list->raise();
}

// Under the edit box, with the names lined up below what was typed after the "["; above the
// box when the window has no room below it.
void MetaVariableAssistant::Place(int filterWidth) {
  QWidget* window = list_->parentWidget();
  const int rows = std::min(list_->count(), kVisibleRows);
  const int height = rows * list_->sizeHintForRow(0) + 2 * list_->frameWidth();
  list_->setFixedHeight(height);

  const QRect caret = edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const int textLeft = caret.center().x() - filterWidth - list_->frameWidth() - 3;
  QPoint at = edit_->mapTo(window, QPoint(textLeft, edit_->height()));
  if (at.y() + height > window->height()) {
    at.setY(std::max(0, edit_->mapTo(window, QPoint(0, 0)).y() - height));
  }
  at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - list_->width())));
  list_->move(at);
}

void MetaVariableAssistant::InsertSelected() {
  if (!edit_ || !list_ || !list_->currentItem()) return;
  const QString name = list_->currentItem()->text();
  const int start = bracket_;
  const int length = filterLength_;
  Hide();
  // The caret moves twice here; neither step is the user's typing.
  inserting_ = true;
  edit_->setSelection(start, length);
  edit_->insert(name + u']');
  inserting_ = false;
}

bool MetaVariableAssistant::OnKeyPress(int key, Qt::KeyboardModifiers modifiers) {
  const int last = list_->count() - 1;
  const int row = list_->currentRow();
  const bool ctrl = modifiers & Qt::ControlModifier;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (row < 0) list_->setCurrentRow(0);
      InsertSelected();
      return true;
    case Qt::Key_Up:
      list_->setCurrentRow(ctrl ? 0 : row <= 0 ? last : row - 1);
      break;
    case Qt::Key_Down:
      list_->setCurrentRow(ctrl ? last : row >= last ? 0 : row + 1);
      break;
    case Qt::Key_Escape:
      Hide();
      return false;  // the key still does what it does in the box
    default:
      return false;
  }
  list_->scrollToItem(list_->currentItem());
  return true;
}

bool MetaVariableAssistant::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (!edit) return false;
  const bool helping = edit == edit_ && list_ && list_->isVisible();
  switch (event->type()) {
    case QEvent::FocusIn:
      Bind(edit);
      break;
    case QEvent::FocusOut:
      if (edit == edit_) Unbind();
      break;
    case QEvent::ShortcutOverride:
      // Keys that work the list must reach it before any shortcut of the window.
      if (helping && IsListKey(static_cast<QKeyEvent*>(event)->key())) event->accept();
      break;
    case QEvent::KeyPress:
      if (helping) {
        auto* key = static_cast<QKeyEvent*>(event);
        return OnKeyPress(key->key(), key->modifiers());
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace velnor
