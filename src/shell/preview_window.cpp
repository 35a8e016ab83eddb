#include "shell/preview_window.h"

#include <QEvent>

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace velnor {

PreviewWindow::PreviewWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("窗口预览"));
  // Shown at every change of the current row: it must not take the focus from the list.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  resize(400, 300);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("选择夹预览"));
  picture_ = new QLabel;
  picture_->setObjectName(QStringLiteral("图片框预览"));
  picture_->setAlignment(Qt::AlignCenter);
  // The picture follows the window's size, never the other way round.
  picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  picture_->setMinimumSize(1, 1);
  picture_->installEventFilter(this);
  edit_ = new QPlainTextEdit;
  edit_->setObjectName(QStringLiteral("编辑框预览"));
  edit_->setReadOnly(true);
  edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  edit_->viewport()->installEventFilter(this);
  pages_->addTab(picture_, QStringLiteral("图像"));
  pages_->addTab(edit_, QStringLiteral("文本"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);
}

void PreviewWindow::ShowPage(const QString& title, QWidget* page) {
  pages_->setCurrentWidget(page);
  setWindowTitle(title);
  if (isVisible()) return;
  // A window manager (or platform) that activates it anyway gets the activation handed back:
  // the arrow keys through the list must go on working.
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  const bool ownerActive = owner && owner->isActiveWindow();
  if (ownerActive) shownAt_.start();
  show();
}

bool PreviewWindow::event(QEvent* event) {
  // The activation may come some time after the show, as the window system's event.
  constexpr qint64 kShowActivationMs = 1000;
  if (event->type() == QEvent::WindowActivate && shownAt_.isValid() &&
      shownAt_.elapsed() < kShowActivationMs && parentWidget()) {
    shownAt_.invalidate();
    QWidget* owner = parentWidget()->window();
    QMetaObject::invokeMethod(owner, [owner] { owner->activateWindow(); }, Qt::QueuedConnection);
  }
  return QWidget::event(event);
}

void PreviewWindow::ShowImage(const QString& title, const QImage& image) {
  image_ = image;
  FitPicture();
  ShowPage(title, picture_);
}

void PreviewWindow::ShowText(const QString& title, const QString& text, bool noContent) {
  image_ = QImage();
  picture_->clear();
  QFont font = edit_->font();
  font.setPointSize(noContent ? 50 : 9);
  edit_->setFont(font);
  edit_->setPlainText(text);
  ShowPage(title, edit_);
}

void PreviewWindow::HideAndClear() {
  hide();
  image_ = QImage();
  picture_->clear();
  edit_->clear();
}

// A picture larger than the page is shrunk to fit it; a smaller one keeps its own size.
void PreviewWindow::FitPicture() {
  if (image_.isNull()) {
    picture_->clear();
    return;
  }
  const QSize room = picture_->contentsRect().size();
  QImage shown = image_;
  if (image_.width() > room.width() || image_.height() > room.height())
    shown = image_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  picture_->setPixmap(QPixmap::fromImage(shown));
}

// The picture, and the text with Ctrl held, move the window as its title bar would.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool onPicture = watched == picture_;
  if (onPicture && event->type() == QEvent::Resize) FitPicture();
  if (!onPicture && watched != edit_->viewport()) return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() != Qt::LeftButton) break;
      if (!onPicture && !(mouse->modifiers() & Qt::ControlModifier)) break;
      if (windowHandle() && windowHandle()->startSystemMove()) return true;
      // Where the window system does not move windows for us, follow the mouse ourselves.
      dragging_ = true;
      dragOffset_ = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
      return true;
    case QEvent::MouseMove:
      if (!dragging_) break;
      move(mouse->globalPosition().toPoint() - dragOffset_);
      return true;
    case QEvent::MouseButtonRelease:
      if (!dragging_) break;
      dragging_ = false;
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velnor
