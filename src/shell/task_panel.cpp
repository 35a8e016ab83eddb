/*
 * A framed panel with a caption, an endless busy bar, a checkable pause button and a stop button;
 * it starts hidden. Toggling pause relabels the panel through ShowPaused and forwards
 * pauseToggled. Stop forwards stopClicked. Each show resets the panel to running.
 */
#include "shell/task_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QToolButton>

namespace velnor {

TaskPanel::TaskPanel(const QString& kind, const QString& caption, QWidget* parent)
    : QFrame(parent) {
  setObjectName(QStringLiteral("面板") + kind);
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  label_ = new QLabel(caption, this);
  caption_ = caption;
  busy_ = new QProgressBar(this);
  busy_->setObjectName(QStringLiteral("图片框") + kind);
  busy_->setRange(0, 0);  // an endless busy animation
  busy_->setTextVisible(false);
  busy_->setMinimumWidth(180);
  pause_ = new QToolButton(this);
  pause_->setObjectName(QStringLiteral("超级按钮") + kind + QStringLiteral("暂停"));
  pause_->setText(QStringLiteral("暂停"));
  pause_->setCheckable(true);
  stop_ = new QToolButton(this);
  stop_->setObjectName(QStringLiteral("超级按钮") + kind + QStringLiteral("停止"));
  stop_->setText(QStringLiteral("停止"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(label_, 0, 0, 1, 3);
  grid->addWidget(busy_, 1, 0);
  grid->addWidget(pause_, 1, 1);
  grid->addWidget(stop_, 1, 2);
  // Programmatic toggles also land here unless signals are blocked, as showEvent does for its
  // reset.
  connect(pause_, &QToolButton::toggled, this, [this](bool paused) {
    ShowPaused(paused);
    emit pauseToggled(paused);
  });
  connect(stop_, &QToolButton::clicked, this, &TaskPanel::stopClicked);
  adjustSize();
  hide();
}

void TaskPanel::ShowPaused(bool paused) {
  // A held task looks held: the animation stands, the caption says so, the button offers to go on.
  label_->setText(paused ? caption_ + QStringLiteral("（已暂停）") : caption_);
  // A real range of 0 to 1 halts the endless animation; 0 to 0 starts it again.
  busy_->setRange(0, paused ? 1 : 0);
  pause_->setText(paused ? QStringLiteral("继续") : QStringLiteral("暂停"));
}

void TaskPanel::showEvent(QShowEvent* event) {
  // Each task starts running, whatever the last one was left at.
  if (pause_->isChecked()) {
    // The blocker keeps the reset from emitting pauseToggled. ShowPaused is then called directly
    // below to relabel.
    const QSignalBlocker quiet(pause_);
    pause_->setChecked(false);
  }
  ShowPaused(false);
  QFrame::showEvent(event);
}

}  // namespace velnor
