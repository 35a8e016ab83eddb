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

int WindowNotices::ShowMessageBox(const std::string& text, int style, const std::string& title) {
  if (answerQuestions) return answerQuestions(title);
  const QString t = ToQ(title), x = ToQLines(text);
  auto ask = [this, t, x, style]() -> int {
    QMessageBox box(window_);
    box.setWindowTitle(t);
    box.setText(x);
    const int icon = style & 0x70;
    box.setIcon(icon == kIconError      ? QMessageBox::Critical
                : icon == kIconQuestion ? QMessageBox::Question
                : icon == kIconWarning  ? QMessageBox::Warning
                : icon == kIconInfo     ? QMessageBox::Information
                                        : QMessageBox::NoIcon);
    const int buttons = style & 0x0F;
    if (buttons == kButtonsYesNo) {
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    } else if (buttons == kButtonsOkCancel) {
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    } else {
      box.setStandardButtons(QMessageBox::Ok);
    }
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    switch (box.exec()) {
      case QMessageBox::Yes: return kAnswerYes;
      case QMessageBox::No: return kAnswerNo;
      case QMessageBox::Cancel: return kAnswerCancel;
      default: return kAnswerOk;
    }
  };
  if (OnWindowThread(this)) return ask();
  int answer = kAnswerCancel;
  QMetaObject::invokeMethod(this, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
  return answer;
}

}  // namespace velnor
