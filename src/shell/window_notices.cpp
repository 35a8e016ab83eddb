#include "shell/window_notices.h"

#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include "shell/balloon.h"
#include "shell/qt_text.h"

namespace velnor {
namespace {

bool OnWindowThread(QObject* o) { return QThread::currentThread() == o->thread(); }

}  // namespace

WindowNotices::WindowNotices(QWidget* window)
    : QObject(window), window_(window), balloon_(new Balloon(window)) {}

void WindowNotices::TrayBalloon(const std::string& title, const std::string& text,
                                BalloonIcon icon) {
  QString t = ToQ(title), x = ToQLines(text);
  QMetaObject::invokeMethod(this, [this, t, x, icon] {
    balloon_->ShowNotice(t, x, static_cast<int>(icon), {}, {}, 10000);
  }, Qt::QueuedConnection);
}

void WindowNotices::HideTrayBalloon() {
  QMetaObject::invokeMethod(balloon_, &QWidget::hide, Qt::QueuedConnection);
}

void WindowNotices::ShowTipsPopup(const std::string& title, const std::string& text,
                                  const std::string& link, std::function<void()> action) {
  QString t = ToQ(title), x = ToQLines(text), l = ToQ(link);
  QMetaObject::invokeMethod(this, [this, t, x, l, action = std::move(action)] {
    balloon_->ShowNotice(t, x, 0, l, action, 15000);
  }, Qt::QueuedConnection);
}

MessageAnswer WindowNotices::ShowMessageBox(const std::string& text, MessageStyle style,
                                            const std::string& title) {
  if (answerQuestions) return answerQuestions(title);
  const QString t = ToQ(title), x = ToQLines(text);
  auto ask = [this, t, x, style]() -> MessageAnswer {
    QMessageBox box(window_);
    box.setWindowTitle(t);
    box.setText(x);
    switch (style.icon) {
      case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
      case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
      case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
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
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    switch (box.exec()) {
      case QMessageBox::Yes: return MessageAnswer::Yes;
      case QMessageBox::No: return MessageAnswer::No;
      case QMessageBox::Cancel: return MessageAnswer::Cancel;
      default: return MessageAnswer::Ok;
    }
  };
  if (OnWindowThread(this)) return ask();
  MessageAnswer answer = MessageAnswer::Cancel;
  QMetaObject::invokeMethod(this, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
  return answer;
}

}  // namespace velnor
