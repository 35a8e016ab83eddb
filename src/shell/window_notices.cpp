/*
 * Shows the core's notices on the window thread. Balloon and tip texts are converted to QString on
 * the calling thread and then queued with PostToWindow. A balloon goes to the tray icon when it is
 * visible and supports messages; otherwise it goes to the Balloon in the window's corner. The tips
 * popup is created on first use, set above the balloon and tied to the sounds. Message boxes run
 * directly on the window thread and through AskOnWindow's blocking call from other threads, and
 * they answer Cancel once the window is closing.
 */
#include "shell/window_notices.h"

#include "shell/window_thread.h"

#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "platform/text.h"
#include "shell/balloon.h"
#include "shell/qt_text.h"
#include "shell/site_links.h"
#include "shell/sounds.h"
#include "shell/tips_popup.h"

namespace velnor {
namespace {

bool OnWindowThread(QObject* o) { return QThread::currentThread() == o->thread(); }

// The fields of a tray notice hold 63 and 255 bytes of text.
constexpr std::size_t kBalloonTitleBytes = 63;
// Titles and texts are cut to these byte counts before they are converted.
constexpr std::size_t kBalloonTextBytes = 255;

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    // Any other icon kind shows no icon.
    default: return QMessageBox::NoIcon;
  }
}

// Maps the core's balloon icon to the tray's. An error becomes Critical, and any other kind shows
// no icon.
QSystemTrayIcon::MessageIcon TrayIcon(BalloonIcon icon) {
  switch (icon) {
    case BalloonIcon::Information: return QSystemTrayIcon::Information;
    case BalloonIcon::Warning: return QSystemTrayIcon::Warning;
    case BalloonIcon::Error: return QSystemTrayIcon::Critical;
    default: return QSystemTrayIcon::NoIcon;
  }
}

}  // namespace

WindowNotices::WindowNotices(QWidget* window)
    : QObject(window), window_(window), balloon_(new Balloon(window)) {}

void WindowNotices::SetTrayIcon(QSystemTrayIcon* tray) { tray_ = tray; }

void WindowNotices::TrayBalloon(const std::string& title, const std::string& text,
                                BalloonIcon icon) {
  // The conversion happens on the caller's thread, so only QStrings reach the queued lambda.
  QString t = ToQ(CutToBytes(title, kBalloonTitleBytes));
  QString x = ToQLines(CutToBytes(text, kBalloonTextBytes));
  PostToWindow(this, [this, t, x, icon] {
    // Both paths show the notice for 10000 ms. The corner balloon receives the icon as its enum's
    // integer value.
    if (tray_ && tray_->isVisible() && QSystemTrayIcon::supportsMessages())
      tray_->showMessage(t, x, TrayIcon(icon), 10000);
    else
      balloon_->ShowNotice(t, x, static_cast<int>(icon), 10000);
  });
}

void WindowNotices::HideTrayBalloon() {
  // The balloon is the context, so the hide is dropped if the balloon is gone before it runs.
  PostToWindow(balloon_, [b = balloon_] { b->hide(); });
}

TipsPopup* WindowNotices::EnsurePopup() {
  // Once the window is gone no popup is made, and the result can be null, so callers must check
  // it.
  if (!popup_ && window_) {
    popup_ = new TipsPopup(window_);
    popup_->releasePageUrl = ReleasePageUrl();
    popup_->StandAbove(balloon_);
    connect(popup_, &TipsPopup::popupStarted, this, [] { Sounds::Instance().Play(Sound::Popup); });
    connect(popup_, &TipsPopup::textClicked, this, [] { Sounds::Instance().Play(Sound::Click); });
  }
  return popup_;
}

void WindowNotices::ShowTipsPopup(const std::string& title, const std::string& text,
                                  const std::string& link, std::function<void()> action) {
  QString t = ToQ(title), x = ToQLines(text), l = ToQ(link);
  PostToWindow(this, [this, t, x, l, action = std::move(action)] {
    // A null popup, with no window left, drops the tip.
    if (TipsPopup* popup = EnsurePopup()) popup->Show(t, x, l, action);
  });
}

MessageAnswer WindowNotices::ShowMessageBox(const std::string& text, MessageStyle style,
                                            const std::string& title) {
  auto ask = [this, text, style, title]() -> MessageAnswer {
    // When a hook is set it replaces the dialog entirely, and the button style is not used.
    if (answerQuestions) return answerQuestions(title, text);
    QMessageBox box(window_);
    box.setWindowTitle(ToQ(title));
    box.setText(ToQLines(text));
    box.setIcon(BoxIcon(style.icon));
    switch (style.buttons) {
      case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
      case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
      default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // A window kept on top would hide the box: it steps down while the box is open.
    QWindow* handle = window_ ? window_->windowHandle() : nullptr;
    // Whether the window was on top is recorded first, so only a flag cleared here is set back.
    const bool lifted = handle && (handle->flags() & Qt::WindowStaysOnTopHint);
    if (lifted) handle->setFlag(Qt::WindowStaysOnTopHint, false);
    const int chosen = box.exec();
    if (lifted && handle) handle->setFlag(Qt::WindowStaysOnTopHint, true);
    switch (chosen) {
      case QMessageBox::Yes: return MessageAnswer::Yes;
      case QMessageBox::No: return MessageAnswer::No;
      case QMessageBox::Cancel: return MessageAnswer::Cancel;
      // Any other result, Ok included, becomes Ok.
      default: return MessageAnswer::Ok;
    }
  };
  // While closing, the user is not asked and the answer is Cancel.
  if (closing()) return MessageAnswer::Cancel;
  // On the window thread the call runs directly, because a blocking queued call to its own thread
  // would deadlock.
  if (OnWindowThread(this)) return ask();
  // A worker blocks here until the user answers, and gets Cancel if closing starts before the call
  // runs.
  return AskOnWindow<MessageAnswer>(ask, MessageAnswer::Cancel);
}

}  // namespace velnor
