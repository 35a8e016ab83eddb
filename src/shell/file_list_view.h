// The list view `列表框`: check boxes, icons, nine columns, multi-selection kept in FileList,
// files and folders dropped from a file manager, and the list's keys.
#pragma once

#include <QTableView>

#include <vector>

#include <string>

namespace velnor {

class FileListModel;

class FileListView : public QTableView {
  Q_OBJECT

 public:
  FileListView(FileListModel* model, QWidget* parent);

 signals:
  // Local paths of one drop, in the order the file manager gave them.
  void pathsDropped(const std::vector<std::string>& paths);
  void openRequested();
  void deleteRequested();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SyncSelection();
  FileListModel* model_;
};

}  // namespace velnor
