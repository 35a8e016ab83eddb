// The list view `列表框`: check boxes, icons, nine columns, multi-selection kept in FileList,
// files and folders dropped from a file manager, and the list's keys.
#pragma once

#include <QTableView>

#include <array>
#include <vector>

#include <string>

namespace velnor {

class FileListModel;

class FileListView : public QTableView {
  Q_OBJECT

 public:
  FileListView(FileListModel* model, QWidget* parent);

  // Shows or hides a column; a hidden column's width is kept for its next showing, so hiding it
  // twice loses nothing.
  void ShowColumn(int column, bool show);
  // Highlights one more row (keeping the others) and scrolls to it.
  // As wide as the widest cell of the rows about the screen, and at least `atLeast` pixels.
  void FitColumn(int column, int atLeast);
  void HighlightRow(int row);

 signals:
  // Local paths of one drop, in the order the file manager gave them.
  void pathsDropped(const std::vector<std::string>& paths);
  void openRequested();
  void deleteRequested();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SyncSelection();
  // After a reset (a sort) the highlight comes back from the rows, which carried it along.
  void RestoreSelection();
  FileListModel* model_;
  std::array<int, 9> savedColumnWidths_{};
};

}  // namespace velnor
