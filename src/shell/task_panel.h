// The reading panel and the run panel shown over the list while a task runs: a busy animation,
// a pause toggle and a stop button.
#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QToolButton;

namespace velnor {

class TaskPanel : public QFrame {
  Q_OBJECT

 public:
  // `kind` is "读入" or "更名": the names are 图片框<kind>, 超级按钮<kind>暂停, 超级按钮<kind>停止.
  TaskPanel(const QString& kind, const QString& caption, QWidget* parent);
  QToolButton* pauseButton() const { return pause_; }
  QToolButton* stopButton() const { return stop_; }

 signals:
  void pauseToggled(bool paused);
  void stopClicked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPaused(bool paused);

  QLabel* label_;
  QString caption_;
  QProgressBar* busy_;
  QToolButton* pause_;
  QToolButton* stop_;
};

}  // namespace velnor
