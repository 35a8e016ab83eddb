// The directory tree `目录树`: folders only, from the file system root, with the home folder
// selected at start. A single or double click (as the menu item says) asks to read the folder.
#pragma once

#include <QTreeView>

class QFileSystemModel;

namespace velnor {

class DirectoryTree : public QTreeView {
  Q_OBJECT

 public:
  explicit DirectoryTree(QWidget* parent);

  // The folder selected now (empty when none).
  QString CurrentFolder() const;
  // Selects a folder (the special folders, the command line's path), opening its parents; it
  // does not read it.
  void ShowFolder(const QString& folder);
  void SetSingleClickReads(bool single) { singleClick_ = single; }

 signals:
  void readRequested(const QString& folder);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QFileSystemModel* model_;
  QString pending_;  // the folder being shown while its parents are still being listed
  bool singleClick_ = false;
};

}  // namespace velnor
