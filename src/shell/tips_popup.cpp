/*
 * A notification panel pinned to the bottom-right corner of its parent widget, sized by a byte
 * measure of its text rather than by a font. Start measures and trims the text, picks the next of
 * seven show effects and hands over to BeginAnimation. Each step_ tick then grows or shrinks the
 * panel, or fades it, and ApplyState places it. FinishShowing fills the labels and starts a
 * reading timer scaled to the byte count; when that runs out, Hide plays the effect backwards, and
 * FinishHiding may then start a pending update hint. Event filters on the labels, the parent and
 * an optional widget below drive clicks, hover colours and re-placement.
 */
#include "shell/tips_popup.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include "shell/companion_window.h"
#include "shell/qt_text.h"

namespace velnor {
namespace {

constexpr int kBarHeight = 30;      // title and close labels
constexpr int kCloseWidth = 30;
constexpr int kLineHeight = 12;     // pixels per text line, as measured
constexpr int kPixelsPerByte = 6;
constexpr int kAnchorMargin = 30;   // the popup's bottom edge sits this far above the parent's
// Reading time before readingScale_: for example 40 bytes stay 5000 ms.
constexpr double kReadingMsPerByte = 125;
constexpr int kClickHideMs = 100;

const QColor kTextBlue(0x1f, 0x5f, 0xbf);
const QColor kTextRed(0xd2, 0x32, 0x32);

// Only CR LF pairs are folded, so splitting on '\n' then yields each line once; a lone CR stays in
// the text.
QString Unified(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return lines;
}

// The byte length of the text as FromQ renders it; every width measure here is this count times
// kPixelsPerByte.
qint64 GbBytes(const QString& text) { return static_cast<qint64>(FromQ(text).size()); }

// Bytes of a text as the program keeps it, every line break a CR LF.
qint64 GbBytesCrLf(const QString& text) {
  // For text whose line breaks are single '\n', each break adds the CR byte: "ab\ncd" counts 5 + 1
  // = 6.
  return GbBytes(text) + Unified(text).count(QLatin1Char('\n'));
}

// The text label paints its own lines: the popup is sized by a byte measure, not by a font, so
// the label picks the largest font (12 pixels down to 9) whose wrapped lines fit the measured
// box, and spaces the lines as far as the box allows. A text cut to fit ends with an ellipsis.
class PopupText : public QLabel {
 public:
  using QLabel::QLabel;
  QColor color = kTextBlue;

 protected:
  // rows is the number of 12-pixel rows the label holds, at least 1: a label 60 high gives 5. Font
  // sizes are tried from 12 pixels down to 9; when none fits, the 9-pixel lines are used.
  void paintEvent(QPaintEvent*) override {
    if (text().isEmpty() || width() <= 0) return;
    const int rows = std::max(1, height() / kLineHeight);
    QFont font = this->font();
    QStringList lines;
    int pitch = kLineHeight;
    for (int pixels = 12; pixels >= 9; --pixels) {
      font.setPixelSize(pixels);
      lines = Lines(font, QTextOption::WrapAtWordBoundaryOrAnywhere);
      // Breaking anywhere packs each line fuller than breaking at words, so it is tried only when
      // word wrapping needs too many rows.
      if (lines.size() > rows) lines = Lines(font, QTextOption::WrapAnywhere);
      const int natural = QFontMetrics(font).height();
      // The pitch is the font's natural height, shrunk to the room each line has, but never below
      // 12: height 60, 3 lines and natural 15 give min(15, 20) = 15.
      pitch = std::max(kLineHeight, std::min<int>(natural, height() / std::max<int>(1, lines.size())));
      // Lines that fit, and rows tall enough that descenders do not run into the next line.
      if (lines.size() <= rows && natural <= pitch + 1) break;
    }
    const QFontMetrics metrics(font);
    const int shown = std::min<int>(rows, lines.size());
    // The baseline sits the descent above the row's bottom, so descenders end inside their own
    // row.
    const int baseline = pitch - metrics.descent();
    const QString ellipsis(QChar(0x2026));
    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(color);
    for (int i = 0; i < shown; ++i) {
      QString line = lines[i];
      // On the last drawn row, when lines remain, the ellipsis is appended if it fits. Otherwise
      // elidedText cuts the line from the right, and the line still ends in an ellipsis.
      if (i == shown - 1 && lines.size() > shown) {
        line = metrics.horizontalAdvance(line + ellipsis) <= width()
                   ? line + ellipsis
                   : metrics.elidedText(line + ellipsis + ellipsis, Qt::ElideRight, width());
      }
      painter.drawText(QPointF(0, i * pitch + baseline), line);
    }
  }

 private:
  // Each '\n' paragraph is laid out at the label's width. An empty paragraph is kept as one empty
  // line, so blank lines still take a row.
  QStringList Lines(const QFont& font, QTextOption::WrapMode mode) const {
    QStringList lines;
    QTextOption option;
    option.setWrapMode(mode);
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
      if (paragraph.isEmpty()) {
        lines << QString();
        continue;
      }
      QTextLayout layout(paragraph, font);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        lines << paragraph.mid(line.textStart(), line.textLength());
      }
      layout.endLayout();
    }
    return lines;
  }
};

// A strict parse with a scheme of two or more letters is treated as a URL. Anything else, a
// one-letter scheme such as a drive letter included, is made an absolute local path, relative to
// the current directory.
QUrl LinkUrl(const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  if (url.isValid() && url.scheme().size() > 1) return url;
  return QUrl::fromLocalFile(QFileInfo(link).absoluteFilePath());
}

// Which dimensions an effect grows, and by how many steps per tick.
struct Motion {
  bool growsWidth, growsHeight;
  int factor;           // 2 when growing from the centre
  bool centreX, centreY;
};

// Effects 1 to 3 grow leftwards and upwards from the bottom-right corner, one step per tick.
// Effects 4 to 6 grow around the final box's centre, two steps per tick. Any other value grows
// nothing, and effect 7 only fades.
Motion MotionOf(int effect) {
  switch (effect) {
    case 1: return {true, true, 1, false, false};
    case 2: return {false, true, 1, false, false};
    case 3: return {true, false, 1, false, false};
    case 4: return {true, true, 2, true, true};
    case 5: return {false, true, 2, false, true};
    case 6: return {true, false, 2, true, false};
    default: return {false, false, 1, false, false};  // 7 fades in place
  }
}

}  // namespace

// A line of n bytes is n × 6 pixels wide; when wrapped, it takes (width − 1) / maxWidth extra
// lines. With maxWidth 300, a 110-byte line is 660 pixels, which gives 1 + 2 = 3 lines, a height
// of 36 and a width clamped to 300. Empty text is one line: 0 × 12.
QSize MeasurePopupText(const QString& text, int maxWidth, bool wrap) {
  if (maxWidth <= 0) wrap = false;  // nothing could ever fit: count the lines as they stand
  qint64 widest = 0, lines = 0;
  for (const QString& line : Unified(text).split(QLatin1Char('\n'))) {
    const qint64 width = GbBytes(line) * kPixelsPerByte;
    ++lines;
    if (wrap && width > maxWidth) lines += (width - 1) / maxWidth;
    widest = std::max(widest, width);
  }
  if (wrap && widest > maxWidth) widest = maxWidth;
  return QSize(static_cast<int>(std::min<qint64>(widest, INT_MAX)),
               static_cast<int>(std::min<qint64>(lines * kLineHeight, INT_MAX)));
}

// The parent must not be null: it is dereferenced here and used as the placement area throughout.
TipsPopup::TipsPopup(QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(this)),
      close_(new QLabel(QStringLiteral("×"), this)),
      background_(new QLabel(this)),
      text_(new PopupText(this)) {
  setObjectName(QStringLiteral("窗体提示"));
  title_->setObjectName(QStringLiteral("标签标题"));
  close_->setObjectName(QStringLiteral("标签关闭"));
  background_->setObjectName(QStringLiteral("标签垫底"));
  text_->setObjectName(QStringLiteral("标签文本"));
  setFocusPolicy(Qt::NoFocus);
  // Showing the panel leaves keyboard focus with the window it covers.
  setAttribute(Qt::WA_ShowWithoutActivating);

  const QString bar = QStringLiteral(
      "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3f7fc, stop:1 #dfe9f5);"
      "border: 1px solid #98afc9; border-bottom-color: #c8d6e6;");
  title_->setStyleSheet(bar + QStringLiteral("border-right: none; color: #1d3550; padding-left: 9px;"));
  close_->setStyleSheet(QStringLiteral("QLabel {") + bar +
                        QStringLiteral("border-left: none; color: #687d94; } QLabel:hover { color: #d23c3c; }"));
  background_->setStyleSheet(
      QStringLiteral("background: #fbfdff; border: 1px solid #98afc9; border-top: none;"));
  QFont titleFont = title_->font();
  titleFont.setPixelSize(13);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  QFont closeFont = close_->font();
  closeFont.setPixelSize(18);
  close_->setFont(closeFont);
  close_->setAlignment(Qt::AlignCenter);
  close_->setAttribute(Qt::WA_Hover);
  close_->setCursor(Qt::PointingHandCursor);
  close_->setToolTip(QStringLiteral("关闭"));
  text_->setTextFormat(Qt::PlainText);
  text_->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
  // The painted text stays above background_, which covers the same area.
  text_->raise();
  for (QLabel* label : {title_, close_, background_, text_}) {
    label->setFocusPolicy(Qt::NoFocus);
    label->installEventFilter(this);
  }
  parent->installEventFilter(this);

  // The default draw returns 1 to 50. Start sets the update hint pending when it returns 20, on
  // average once in fifty popups.
  randomDraw = [] { return QRandomGenerator::global()->bounded(1, 51); };
  openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

  // step_ repeats for the animation; reading_ and clickHide_ each fire once and both end in Hide.
  connect(&step_, &QTimer::timeout, this, &TipsPopup::Step);
  reading_.setSingleShot(true);
  connect(&reading_, &QTimer::timeout, this, &TipsPopup::Hide);
  clickHide_.setSingleShot(true);
  connect(&clickHide_, &QTimer::timeout, this, &TipsPopup::Hide);
  hide();
}

QString TipsPopup::title() const { return title_->text(); }
QString TipsPopup::text() const { return text_->text(); }

void TipsPopup::Show(const QString& title, const QString& text, const QString& link,
                     std::function<void()> action) {
  // Only popups started here may draw the update hint; the hint itself is started with false, so
  // it never draws another.
  Start(title, text, link, std::move(action), true);
}

void TipsPopup::Start(const QString& title, const QString& text, const QString& link,
                      std::function<void()> action, bool mayDrawHint) {
  // Whatever runs stops here: the new popup takes over the panel in its current place.
  step_.stop();
  reading_.stop();
  clickHide_.stop();
  hintPending_ = false;

  shownTitle_ = title;
  shownText_ = Unified(text);
  link_ = link;
  action_ = std::move(action);
  text_->setCursor(Clickable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  SetTextColor(false);

  const QWidget* area = parentWidget();
  // The text gets at most half of the parent's width.
  const int maxWidth = area->width() / 2;
  QSize measured = MeasurePopupText(shownText_, maxWidth, true);
  int textHeight = measured.height();
  // A text taller than the window is cut, so the popup never rises above the window's top: its
  // first lines show, and a click opens all of it where it can be read and copied.
  const int fit = std::max(2, (Bottom() - 50) / kLineHeight);
  cut_ = textHeight > fit * kLineHeight;
  text_->setToolTip(QString());
  // A text that is already clickable keeps its own click; only the others are cut and given the
  // click that shows everything.
  if (cut_ && !Clickable()) {
    const QString whole = shownText_, wholeTitle = title;
    QStringList lines = shownText_.split(QLatin1Char('\n'));
    const QString more = QStringLiteral(">>> 点击查看全部（共 %1 行）").arg(lines.size());
    // The line count in the notice is the total before any removal. Lines are dropped from the end
    // until the text fits or one line is left.
    do {
      lines.removeLast();
      shownText_ = lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + more;
      measured = MeasurePopupText(shownText_, maxWidth, true);
    } while (lines.size() > 1 && measured.height() > fit * kLineHeight);
    textHeight = measured.height();
    action_ = [this, wholeTitle, whole] { ShowWholeText(wholeTitle, whole); };
    text_->setCursor(Qt::PointingHandCursor);
  }
  // A single line can still wrap past the limit; its height is clipped, and the tooltip carries
  // the shown text.
  if (textHeight > fit * kLineHeight) {
    textHeight = fit * kLineHeight;
    text_->setToolTip(shownText_);
  }
  // A short text under a long title would cut the title: the panel is at least as wide as it.
  const int titleWidth = title_->fontMetrics().horizontalAdvance(title) + 20 + kCloseWidth;
  // The measured width plus 20 of padding, widened to the title's width, with the close box, up to
  // maxWidth + 20. For example, a 120-pixel text and a 250-pixel title give 250.
  targetWidth_ = std::max(measured.width() + 20, std::min(titleWidth, maxWidth + 20));
  targetHeight_ = textHeight + 50;

  const int f = targetWidth_, g = targetHeight_;
  // Both sides of 10 or more grow in ten steps: 250 × 86 gives steps of 25 and 8. Otherwise the
  // smaller side steps by 1 and the larger by their ratio.
  if (f >= 10 && g >= 10) {
    stepX_ = f / 10;
    stepY_ = g / 10;
  } else if (g < f) {
    stepY_ = 1;
    stepX_ = f / std::max(1, g);
  } else {
    stepX_ = 1;
    stepY_ = g / std::max(1, f);
  }

  // Effects cycle 1 to 7; a value out of that range restarts at 1.
  effect_ = effect_ + 1 > 7 || effect_ + 1 < 1 ? 1 : effect_ + 1;
  emit popupStarted();
  if (mayDrawHint && randomDraw && randomDraw() == 20) hintPending_ = true;
  BeginAnimation(Phase::Showing);
}

void TipsPopup::Hide() {
  clickHide_.stop();
  reading_.stop();
  // Hiding starts from the current size, so a popup closed while still growing shrinks from there.
  // While hiding or idle, only the timers stop.
  if (phase_ == Phase::Showing || phase_ == Phase::Reading) BeginAnimation(Phase::Hiding);
}

void TipsPopup::BeginAnimation(Phase phase) {
  phase_ = phase;
  title_->clear();
  // The labels stay empty while the size changes, and the text returns only in FinishShowing.
  text_->clear();
  if (phase == Phase::Showing) {
    const Motion m = MotionOf(effect_);
    width_ = m.growsWidth ? 0 : targetWidth_;
    height_ = m.growsHeight ? 0 : targetHeight_;
    SetAlpha(effect_ == 7 ? 0 : 255);
  }
  ApplyState();
  show();
  raise();
  // A step delay outside 1..100 falls back to 10 ms before scaling.
  const int delay = stepDelay >= 1 && stepDelay <= 100 ? stepDelay : 10;
  step_.start(Scaled(delay, animationScale_));
}

void TipsPopup::Step() {
  const bool showing = phase_ == Phase::Showing;
  bool done;
  if (effect_ == 7) {
    // The fade changes alpha by 1 per tick, so it takes 255 ticks. Effect 7 grows nothing, so the
    // size is already final and needs no ApplyState.
    SetAlpha(std::clamp(alpha_ + (showing ? 1 : -1), 0, 255));
    done = showing ? alpha_ >= 255 : alpha_ <= 0;
  } else {
    const Motion m = MotionOf(effect_);
    const int dx = stepX_ * m.factor, dy = stepY_ * m.factor;
    if (showing) {
      if (m.growsWidth) width_ = std::min(width_ + dx, targetWidth_);
      if (m.growsHeight) height_ = std::min(height_ + dy, targetHeight_);
      // Showing ends when both sides reach their targets. Hiding ends as soon as either side
      // reaches zero.
      done = width_ >= targetWidth_ && height_ >= targetHeight_;
    } else {
      if (m.growsWidth) width_ = std::max(width_ - dx, 0);
      if (m.growsHeight) height_ = std::max(height_ - dy, 0);
      done = width_ <= 0 || height_ <= 0;
    }
    ApplyState();
  }
  if (!done) return;
  step_.stop();
  if (showing)
    FinishShowing();
  else
    FinishHiding();
}

void TipsPopup::FinishShowing() {
  width_ = targetWidth_;
  height_ = targetHeight_;
  SetAlpha(255);
  ApplyState();
  title_->setText(shownTitle_);
  text_->setText(shownText_);
  phase_ = Phase::Reading;
  // For example, a 10-byte title and 30 bytes of text with one break give 41 bytes, which is 5125
  // ms before scaling.
  const qint64 bytes = GbBytesCrLf(shownTitle_) + GbBytesCrLf(shownText_);
  reading_.start(Scaled(bytes * kReadingMsPerByte, readingScale_));
}

void TipsPopup::FinishHiding() {
  hide();
  SetAlpha(255);
  phase_ = Phase::Idle;
  // The update hint waits until the popup it was drawn for has gone, so it never cuts its
  // reading time short.
  if (!hintPending_) return;
  hintPending_ = false;
  // Started with no action and with mayDrawHint false, so the hint cannot queue another hint.
  Start(QStringLiteral("更新提示"),
        QStringLiteral("由于本软件的更新换代比较频繁，因此如果您想获得最新版的更完美体验，"
                       "敬请随时关注软件最新版发布页。\r\n\r\n >>> 点击进入查看更新"),
        releasePageUrl, {}, false);
}

int TipsPopup::Bottom() const {
  // Thirty pixels above the parent's bottom, or 8 above the top of a visible widget below,
  // whichever is higher.
  int bottom = parentWidget()->height() - kAnchorMargin;
  if (below_ && below_->isVisible()) bottom = std::min(bottom, below_->y() - 8);
  return bottom;
}

void TipsPopup::StandAbove(QWidget* below) {
  below_ = below;
  // The filter lets that widget's show, hide, move and resize re-place a visible popup.
  if (below) below->installEventFilter(this);
}

void TipsPopup::ShowWholeText(const QString& title, const QString& text) {
  if (!whole_) {
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("窗口全部内容"));
    // Closing only hides the dialog, so whole_ stays usable and the dialog is reused for later
    // texts.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* edit = new QPlainTextEdit(dialog);
    edit->setObjectName(QStringLiteral("编辑框全部内容"));
    edit->setReadOnly(true);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    auto* copy = buttons->addButton(QStringLiteral("全部复制"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, dialog,
            [edit] { QGuiApplication::clipboard()->setText(edit->toPlainText()); });
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dialog->resize(560, 420);
    whole_ = dialog;
  }
  whole_->setWindowTitle(title);
  // The dialog holds exactly one plain text edit, so findChild finds the one made above.
  whole_->findChild<QPlainTextEdit*>()->setPlainText(text);
  ShowCompanion(whole_, this);
}

void TipsPopup::ApplyState() {
  const QWidget* area = parentWidget();
  const int W = area->width(), B = Bottom();
  const int f = targetWidth_, g = targetHeight_;
  const Motion m = MotionOf(effect_);
  // The right edge stays at W and the bottom at B. Centred effects keep the final box's centre
  // fixed: with W 800, a final width of 250 and a current width of 100, left is 625 and the centre
  // stays at 675. A side that is full, or that does not grow, sits at its final place.
  int left = W - width_, top = B - height_;
  if (m.centreX && width_ < f) left = W - f / 2 - width_ / 2;
  if (!m.growsWidth || width_ >= f) left = W - f;
  if (m.centreY && height_ < g) top = B - g / 2 - height_ / 2;
  if (!m.growsHeight || height_ >= g) top = B - g;
  setGeometry(left, top, width_, height_);
}

void TipsPopup::SetAlpha(int alpha) {
  alpha_ = alpha;
  if (alpha >= 255) {
    // Fully opaque panels paint directly; an effect would render them through a pixmap.
    if (graphicsEffect()) setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
  }
  effect->setOpacity(alpha / 255.0);
}

void TipsPopup::SetTextColor(bool hot) {
  // text_ is always made as a PopupText in the constructor, so this cast holds.
  auto* text = static_cast<PopupText*>(text_);
  const QColor color = hot ? kTextRed : kTextBlue;
  if (text->color == color) return;
  text->color = color;
  text->update();
}

void TipsPopup::ClickText() {
  emit textClicked();
  // Copies are taken first because the action may start another popup, and Start replaces link_
  // and action_, the callable being run included.
  const QString link = link_;
  const std::function<void()> action = action_;
  // Started first, so a popup the action shows is not hidden by this one's click.
  clickHide_.start(Scaled(kClickHideMs, readingScale_));
  if (action) action();
  if (!link.isEmpty() && openUrl) openUrl(LinkUrl(link));
}

int TipsPopup::Scaled(double milliseconds, double scale) {
  // Negative or overflowing products are clamped to 0 and INT_MAX.
  return static_cast<int>(std::clamp(milliseconds * scale, 0.0, double(INT_MAX)));
}

void TipsPopup::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  // The title fills the bar except for the 30-pixel close box on the right; the text sits 10
  // pixels inside the body.
  title_->setGeometry(0, 0, std::max(0, w - kCloseWidth), kBarHeight);
  close_->setGeometry(w - kCloseWidth, 0, kCloseWidth, kBarHeight);
  background_->setGeometry(0, kBarHeight, w, std::max(0, h - kBarHeight));
  text_->setGeometry(10, kBarHeight + 10, std::max(0, w - 20), std::max(0, h - kBarHeight - 20));
}

bool TipsPopup::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == parentWidget()) {
    // Only a visible popup is re-placed. Events are never consumed, so the parent still gets them.
    if (type == QEvent::Resize && isVisible()) ApplyState();
    return false;
  }
  if (watched == below_) {
    const bool moved = type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move ||
                       type == QEvent::Resize;
    if (moved && isVisible()) ApplyState();
    return false;
  }
  // Hovering turns the text red only when a click would do something; leaving the text, or
  // entering the background around it, turns it blue again.
  if (watched == text_ && type == QEvent::Enter) SetTextColor(Clickable());
  if ((watched == text_ && type == QEvent::Leave) || (watched == background_ && type == QEvent::Enter))
    SetTextColor(false);
  if (type == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    auto* label = static_cast<QWidget*>(watched);
    // A release outside the label, after dragging away, counts as no click.
    if (!label->rect().contains(at)) return false;
    if (watched == close_) {
      Hide();
      return true;
    }
    if (watched == text_ && Clickable()) {
      ClickText();
      return true;
    }
  }
  return false;
}

}  // namespace velnor
