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

 private:
  QPointer<QWidget> window_;
  Balloon* balloon_;
  TipsPopup* popup_ = nullptr;
  QPointer<QSystemTrayIcon> tray_;
};

}  // namespace velnor
