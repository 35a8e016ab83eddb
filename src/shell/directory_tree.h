// The directory tree `目录树`: folders only, from the file system root, with the home folder
// selected at start. A single or double click (as the menu item says) asks to read the folder.
#pragma once

#include <QTreeView>

namespace velnor {

class FolderTreeModel;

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
  // Reads again the subfolders of the folders shown under `below` (all when empty): after a run
  // renamed or moved folders there. The tree never re-reads per change on the disk.
  void RefreshFolders(const QString& below = {});
  FolderTreeModel* folderModel() const { return model_; }

 signals:
  void readRequested(const QString& folder);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OpenTowardsPending();

  FolderTreeModel* model_;
  QString pending_;  // the folder being shown while its parents are still being read
  bool singleClick_ = false;
};

}  // namespace velnor
