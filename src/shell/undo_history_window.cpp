/*
 * A dialog that lists the past rename runs undo can still reach and undoes the selected one.
 * Refresh reads the history through the task runner and posts the result back to the window
 * thread. There Show fills the table and emits refreshed. UndoChosen runs UndoPastRun off the
 * window thread with the chosen row's 1-based number, then emits undone and refreshes. Each posted
 * callback holds the dialog through a QPointer, so if the dialog was deleted meanwhile the
 * callback does nothing.
 */
#include "shell/undo_history_window.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "rules/undo.h"
#include "shell/qt_text.h"
#include "shell/task_runner.h"
#include "shell/window_thread.h"

namespace velnor {

UndoHistoryWindow::UndoHistoryWindow(QWidget* parent, Workspace& ws, TaskRunner& runner)
    : QDialog(parent), ws_(ws), runner_(runner) {
  setObjectName(QStringLiteral("撤销历史"));
  setWindowTitle(QStringLiteral("撤销历史"));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("列表撤销历史"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("更名类型"),
                          QStringLiteral("文件数"), QStringLiteral("文件夹")});
  list_->header()->setStretchLastSection(true);
  note_ = new QLabel(QStringLiteral("最新的更名在最前。撤销较早的一次更名前，须先撤销之后改动过同一文件的更名。"),
                     this);
  note_->setObjectName(QStringLiteral("标签撤销历史说明"));
  note_->setWordWrap(true);
  undo_ = new QPushButton(QStringLiteral("撤销所选更名"), this);
  undo_->setObjectName(QStringLiteral("按钮撤销所选更名"));
  // The button stays off until a row is selected; the selection handler below keeps it in step.
  undo_->setEnabled(false);
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("按钮关闭"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(undo_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(note_);
  layout->addLayout(buttons);
  resize(640, 360);

  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { undo_->setEnabled(!list_->selectedItems().isEmpty()); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { UndoChosen(); });
  connect(undo_, &QPushButton::clicked, this, &UndoHistoryWindow::UndoChosen);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void UndoHistoryWindow::Refresh() {
  QPointer<UndoHistoryWindow> self(this);
  // The workspace reference is copied to a local so the worker lambda captures the workspace and
  // not `this`.
  Workspace& ws = ws_;
  runner_.Start([self, &ws] {
    std::vector<PastRun> runs = UndoHistory(ws);
    // The lambda is mutable so the captured runs can be moved once more, into Show.
    PostToWindow(qApp, [self, runs = std::move(runs)]() mutable {
      if (self) self->Show(std::move(runs));
    });
  });
}

void UndoHistoryWindow::Show(std::vector<PastRun> runs) {
  runs_ = std::move(runs);
  list_->clear();
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const PastRun& r = runs_[i];
    auto* item = new QTreeWidgetItem(list_);
    // Row numbers start at 1, so the newest run shows as 1. UndoChosen relies on this numbering.
    item->setText(0, QString::number(i + 1));
    item->setText(1, ToQ(PastRunTimeText(r)));
    item->setText(2, ToQ(PastRunTitle(r)));
    item->setText(3, QString::number(r.changed));
    item->setText(4, ToShownQ(r.folder));
  }
  // The first four columns fit their contents plus 12 pixels. The folder column stretches over the
  // rest because the last section stretches.
  for (int c = 0; c < 4; ++c) {
    list_->resizeColumnToContents(c);
    list_->setColumnWidth(c, list_->columnWidth(c) + 12);
  }
  // clear() dropped the selection, so the button goes off until the user picks a row again.
  undo_->setEnabled(!list_->selectedItems().isEmpty());
  emit refreshed();
}

void UndoHistoryWindow::UndoChosen() {
  const QList<QTreeWidgetItem*> chosen = list_->selectedItems();
  if (chosen.isEmpty()) return;
  // The number is the row's position plus one; for example, the third row gives 3, the same as its
  // shown 序号.
  const int number = list_->indexOfTopLevelItem(chosen.front()) + 1;
  // The button is disabled so a second click cannot start another undo while this one runs.
  undo_->setEnabled(false);
  QPointer<UndoHistoryWindow> self(this);
  Workspace& ws = ws_;
  // A refusal reaches the user as a notice, like every undo's outcome.
  runner_.Start([self, &ws, number] {
    UndoPastRun(ws, number);
    PostToWindow(qApp, [self] {
      if (!self) return;
      emit self->undone();
      // The history is read again, so the list shows the runs as they stand after the undo.
      self->Refresh();
    });
  });
}

}  // namespace velnor
