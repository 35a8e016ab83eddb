// "撤销历史": the runs undo can still reach, newest first (when, the tab, how many files, the
// folder), and a button that undoes the chosen one. The journals are read and the undo runs on
// a worker; a refusal names the later run to undo first.
#pragma once

#include <QDialog>

#include <vector>

#include "core/run_history.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace velnor {

class TaskRunner;
struct Workspace;

class UndoHistoryWindow : public QDialog {
  Q_OBJECT

 public:
  UndoHistoryWindow(QWidget* parent, Workspace& ws, TaskRunner& runner);

  // Reads the history again (on a worker) and shows it.
  void Refresh();
  const std::vector<PastRun>& runs() const { return runs_; }

 signals:
  // The list shows the history as it is now.
  void refreshed();
  // An undo of a past run has ended (files may have been renamed).
  void undone();

 private:
  void Show(std::vector<PastRun> runs);
  void UndoChosen();

  Workspace& ws_;
  TaskRunner& runner_;
  QTreeWidget* list_;
  QLabel* note_;
  QPushButton* undo_;
  std::vector<PastRun> runs_;
};

}  // namespace velnor
