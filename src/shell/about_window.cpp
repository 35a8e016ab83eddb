/*
 * Builds a fixed-size, non-modal about dialog: a word-wrapped statement at the top, and a 48-pixel
 * Glyph child that a 10 ms timer walks across the area below it. resizeEvent lays out the
 * statement and sets firstRow_, the top of that area, which Step and paintEvent both use. The
 * timer runs only between showEvent and hideEvent. A left click on the glyph calls OpenBlog, which
 * hands blogUrl_ to the replaceable opener_.
 */
#include "shell/about_window.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "shell/app_icon.h"

namespace velnor {
namespace {

constexpr int kMargin = 14;
constexpr int kPicture = 48;

// The program's glyph, which opens the blog when clicked.
class Glyph : public QWidget {
 public:
  Glyph(QWidget* parent, std::function<void()> clicked)
      : QWidget(parent), clicked_(std::move(clicked)) {
    setObjectName(QStringLiteral("图片框关于"));
    setFixedSize(kPicture, kPicture);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("访问Velnor工作室的博客"));
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PaintAppGlyph(p, kPicture);
  }

  // Only the left button opens the blog; other buttons do nothing.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) clicked_();
  }

 private:
  std::function<void()> clicked_;
};

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("窗体关于"));
  setWindowTitle(QStringLiteral("关于批量更名Velnor"));
  setModal(false);
  setFixedSize(480, 360);

  statement_ = new QLabel(this);
  statement_->setObjectName(QStringLiteral("标签声明"));
  statement_->setWordWrap(true);
  statement_->setTextFormat(Qt::RichText);
  statement_->setText(QStringLiteral(
      "<p><b>批量更名Velnor</b> 是一款批量更改文件名的工具：把成百上千个文件读入列表，"
      "按替换、删除、插入、编号、拼音、标签等规则一次改好，改错了还能撤销上一次更名，"
      "把文件名还原。</p>"
      "<p>本软件是免费的自由软件，由 <b>Velnor工作室</b> 制作，欢迎使用和转发。</p>"
      "<p style='color:#8a4b00'>声明：更名会直接改动磁盘上的文件名。正式更名之前，"
      "请先用“预览效果”看清每一个新名称；因使用本软件造成的任何损失，作者不承担责任。</p>"));
  opener_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  picture_ = new Glyph(this, [this] { OpenBlog(); });

  timer_ = new QTimer(this);
  timer_->setInterval(10);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, &AboutWindow::Step);
  // Called with null to lay out the statement and set firstRow_ before the picture is placed; the
  // null event skips the base handler.
  resizeEvent(nullptr);
  picture_->move(0, firstRow_);
}

QPoint AboutWindow::picturePos() const { return picture_->pos(); }

void AboutWindow::Step() {
  QPoint at = picture_->pos() + QPoint(1, 0);
  // Example: in the 480-wide window, a picture at x 432 moves to 433. Its right edge, 481, passes
  // 480, so it wraps to x 0 one row lower.
  if (at.x() + kPicture > width()) at = QPoint(0, at.y() + kPicture);
  if (at.y() + kPicture > height()) at.setY(firstRow_);
  picture_->move(at);
}

void AboutWindow::OpenBlog() {
  if (opener_) opener_(blogUrl_);
}

void AboutWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  timer_->start();
}

void AboutWindow::hideEvent(QHideEvent* event) {
  timer_->stop();
  QDialog::hideEvent(event);
}

// The picture's playground: a pale sky under a thin rule, so the empty space reads as intended.
void AboutWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  QLinearGradient sky(0, firstRow_, 0, height());
  sky.setColorAt(0, QColor(0xf5, 0xf9, 0xff));
  sky.setColorAt(1, QColor(0xdc, 0xe9, 0xf8));
  p.fillRect(QRect(0, firstRow_, width(), height() - firstRow_), sky);
  p.setPen(QColor(0xb8, 0xcf, 0xec));
  p.drawLine(0, firstRow_, width(), firstRow_);
}

void AboutWindow::resizeEvent(QResizeEvent* event) {
  if (event) QDialog::resizeEvent(event);
  const int textWidth = width() - 2 * kMargin;
  statement_->setGeometry(kMargin, kMargin, textWidth, statement_->heightForWidth(textWidth));
  // One pixel below the statement, plus half the margin, which is 7 pixels.
  firstRow_ = statement_->geometry().bottom() + 1 + kMargin / 2;
  // Keeps the picture from overlapping the statement after the text is laid out again.
  if (picture_->y() < firstRow_) picture_->move(picture_->x(), firstRow_);
}

}  // namespace velnor
