// The animated tips popup: a panel that grows out of the main window's bottom-right corner, shows
// a title and a text for a reading time that grows with the text, and shrinks away again. It is an
// overlay child of the window, so it never takes the keyboard focus and needs no window manager.
// Everything runs on timers of the window thread: a new popup or a hide simply changes the state
// the next timer tick acts on.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QUrl;

namespace velnor {

// Size in pixels of a popup text block: 6 pixels per GBK byte of a line, 12 pixels per line.
// Lines end at CR LF (or a lone LF). With `wrap`, a line wider than `maxWidth` counts as as many
// lines as it needs and the width is capped at `maxWidth`.
QSize MeasurePopupText(const QString& text, int maxWidth, bool wrap);

class TipsPopup : public QWidget {
  Q_OBJECT

 public:
  explicit TipsPopup(QWidget* parent);

  // Starts a popup with the next effect, replacing whatever popup is showing or animating.
  // `link` (a URL, or a local path) is opened and `action` run when the text is clicked.
  void Show(const QString& title, const QString& text, const QString& link = {},
            std::function<void()> action = {});
  // Slides the popup out with its current effect.
  void Hide();

  int effect() const { return effect_; }
  bool animating() const { return phase_ == Phase::Showing || phase_ == Phase::Hiding; }
  QString title() const;  // what the labels show: empty while the panel moves
  QString text() const;

  // Multiply the waits: `animation` the step delay, `reading` the reading time and the delay
  // between a click and the hide; 0 makes them immediate. Tests make popups fast with them.
  void SetTimeScale(double animation, double reading) {
    animationScale_ = animation;
    readingScale_ = reading;
  }

  // Milliseconds between animation steps; outside 1 to 100 it is 10.
  int stepDelay = 10;

  // Where the occasional update hint points.
  QString releasePageUrl = QStringLiteral("https://velnor.example.org/releases");
  // Drawn once per popup, 1 to 50; a 20 shows the update hint after the popup has gone.
  std::function<int()> randomDraw;
  // Opens a clicked link; replaceable so tests never start a browser.
  std::function<void(const QUrl&)> openUrl;

 signals:
  void popupStarted();  // the window plays the popup sound
  void textClicked();   // the window plays the click sound

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
 public:
  // A notice at the same corner (the balloon): while it shows, the popup stands above it.
  void StandAbove(QWidget* below);
  // The window a cut text's click opens: all of it, to scroll, select and copy (null before).
  QWidget* wholeTextWindow() const { return whole_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Phase { Idle, Showing, Reading, Hiding };

  void Start(const QString& title, const QString& text, const QString& link,
             std::function<void()> action, bool mayDrawHint);
  void BeginAnimation(Phase phase);
  void Step();
  void FinishShowing();
  void FinishHiding();
  void ApplyState();
  // Where the popup's bottom edge stands: above the window's corner, or above the balloon.
  int Bottom() const;
  void SetAlpha(int alpha);
  void SetTextColor(bool hot);
  void ClickText();
  static int Scaled(double milliseconds, double scale);
  bool Clickable() const { return !link_.isEmpty() || action_; }
  void ShowWholeText(const QString& title, const QString& text);
  QPointer<QWidget> below_;
  QPointer<QWidget> whole_;

  QLabel* title_;
  QLabel* close_;
  QLabel* background_;
  QLabel* text_;

  QString shownTitle_, shownText_, link_;
  std::function<void()> action_;
  bool cut_ = false;          // the text was cut to fit the window; its full form is the tooltip
  bool hintPending_ = false;  // the update hint follows once this popup has gone

  Phase phase_ = Phase::Idle;
  int effect_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;  // f and g
  int width_ = 0, height_ = 0;              // the current size of the growing dimensions
  int stepX_ = 1, stepY_ = 1;               // v and w
  int alpha_ = 255;
  double animationScale_ = 1.0, readingScale_ = 1.0;

  QTimer step_;
  QTimer reading_;
  QTimer clickHide_;
};

}  // namespace velnor
