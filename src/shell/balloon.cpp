/*
 * A framed, pale yellow notice widget with an icon, a bold title and wrapped plain text.
 * ShowNotice fills and sizes it, places it in its parent's bottom-right corner, and starts a
 * single-shot timer that hides it again.
 */
#include "shell/balloon.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace velnor {

Balloon::Balloon(QWidget* parent)
    : QFrame(parent), icon_(new QLabel), title_(new QLabel), text_(new QLabel) {
  setObjectName(QStringLiteral("气球提示"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral(
      "#气球提示 { background: #fffbe6; border: 1px solid #c9b458; border-radius: 6px; }"));
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 8, 10, 8);
  grid->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(title_, 0, 1);
  grid->addWidget(text_, 1, 1);
  hide_.setSingleShot(true);
  connect(&hide_, &QTimer::timeout, this, &QWidget::hide);
  hide();
}

void Balloon::ShowNotice(const QString& title, const QString& text, int icon, int milliseconds) {
  // Indexed by `icon`: values 1 to 3 pick a picture, while 0 hides the icon label, so entry 0 is
  // never shown.
  static constexpr QStyle::StandardPixmap kIcons[] = {
      QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxInformation,
      QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical};
  icon_->setVisible(icon > 0);
  if (icon > 0 && icon < 4) icon_->setPixmap(style()->standardIcon(kIcons[icon]).pixmap(32, 32));
  title_->setText(title);
  text_->setText(text);
  setMaximumWidth(380);
  text_->setMaximumWidth(330);
  // Sized before Place, which reads the final width and height.
  adjustSize();
  Place();
  show();
  raise();
  // Restarting the single-shot timer gives a replacing notice its full time.
  hide_.start(milliseconds);
}

// Empty while hidden, so a timed-out notice reads as none.
QString Balloon::title() const { return isVisible() ? title_->text() : QString(); }
QString Balloon::text() const { return isVisible() ? text_->text() : QString(); }

void Balloon::Place() {
  QWidget* p = parentWidget();
  if (!p) return;
  move(p->width() - width() - 12, p->height() - height() - 12);
}

void Balloon::mousePressEvent(QMouseEvent*) { hide(); }

}  // namespace velnor
