// The core's notices shown by the window: balloons at the tray icon (in the window's corner where
// the desktop has no tray), tips in the animated popup, questions as message boxes. Callable from
// any thread: workers' notices are queued to the window thread, and a worker's question waits
// for the user's answer there.
#pragma once

#include <QObject>
#include <QPointer>

#include "core/notices.h"

class QSystemTrayIcon;
class QWidget;

namespace velnor {

class Balloon;
class TipsPopup;

class WindowNotices : public QObject, public Notices {
  Q_OBJECT

 public:
  explicit WindowNotices(QWidget* window);

  void TrayBalloon(const std::string& title, const std::string& text, BalloonIcon icon) override;
  void HideTrayBalloon() override;
  void ShowTipsPopup(const std::string& title, const std::string& text, const std::string& link,
                     std::function<void()> action) override;
  MessageAnswer ShowMessageBox(const std::string& text, MessageStyle style,
                               const std::string& title) override;

  // Balloons go to this icon from now on, where the desktop shows its messages.
  void SetTrayIcon(QSystemTrayIcon* tray);
  Balloon* balloon() const { return balloon_; }
  // The popup, made on first use.
  TipsPopup* EnsurePopup();
  // When set, questions are answered by it instead of a dialog (tests, unattended runs). It is
  // called on the window thread, as the dialog would be.
  std::function<MessageAnswer(const std::string& title, const std::string& text)> answerQuestions;

  // The window is closing: from now on every question is answered "cancel" at once, also one
  // a worker asked already and still waits for. Runs a blocking call to the window thread
  // asked for: `call` gives its result when the window is not closing.
  void Close() { closing_ = true; }
  bool closing() const { return closing_; }
  template <class Result>
  Result AskOnWindow(std::function<Result()> call, Result whenClosing) {
    if (closing_) return whenClosing;
    Result result = whenClosing;
    QMetaObject::invokeMethod(
        this, [&] { if (!closing_) result = call(); }, Qt::BlockingQueuedConnection);
    return result;
  }

 private:
  QPointer<QWidget> window_;
  Balloon* balloon_;
  TipsPopup* popup_ = nullptr;
  QPointer<QSystemTrayIcon> tray_;
  std::atomic<bool> closing_{false};
};

}  // namespace velnor
