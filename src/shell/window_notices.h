// The core's notices shown by the window: balloons and tips in the window's corner, questions
// as message boxes. Callable from any thread: workers' notices are queued to the window thread,
// and a worker's question waits for the user's answer there.
#pragma once

#include <QObject>
#include <QPointer>

#include "core/notices.h"

class QWidget;

namespace velnor {

class Balloon;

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

  Balloon* balloon() const { return balloon_; }
  // When set, questions are answered by it instead of a dialog (tests, unattended runs).
  std::function<MessageAnswer(const std::string& title)> answerQuestions;

 private:
  QPointer<QWidget> window_;
  Balloon* balloon_;
};

}  // namespace velnor
