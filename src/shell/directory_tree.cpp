#include "shell/directory_tree.h"

#include <QDir>
#include <QHeaderView>

#include "shell/folder_tree_model.h"

namespace velnor {

DirectoryTree::DirectoryTree(QWidget* parent) : QTreeView(parent), model_(new FolderTreeModel(this)) {
  setObjectName(QStringLiteral("目录树"));
  setModel(model_);
  header()->hide();
  setUniformRowHeights(true);
  setAnimated(false);
  connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (singleClick_) emit readRequested(model_->filePath(index));
  });
  connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!singleClick_) emit readRequested(model_->filePath(index));
  });
  // The folders above one being shown are read in the background: each that arrives opens the
  // way on until the folder itself is selected and in sight.
  connect(model_, &FolderTreeModel::folderRead, this, [this] {
    if (!pending_.isEmpty()) OpenTowardsPending();
  });
  expand(model_->index(0, 0));
  // The default folder is the user's home.
  ShowFolder(QDir::homePath());
}

QString DirectoryTree::CurrentFolder() const {
  // A folder being opened is the one chosen, though its row is not there yet.
  if (!pending_.isEmpty()) return pending_;
  QModelIndex index = currentIndex();
  return index.isValid() ? model_->filePath(index) : QString();
}

void DirectoryTree::ShowFolder(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  if (!clean.startsWith(u'/') || !QDir(clean).exists()) return;
  pending_ = clean;
  OpenTowardsPending();
}

void DirectoryTree::OpenTowardsPending() {
  // From the root down: every folder on the way that is read is opened; the first one not yet
  // read is read, and the way goes on when it has been.
  QString path = QStringLiteral("/");
  QModelIndex index = model_->IndexOf(path);
  const QStringList parts = pending_.split(u'/', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    if (!model_->IsRead(index)) {
      model_->fetchMore(index);
      return;
    }
    expand(index);
    path = path.endsWith(u'/') ? path + part : path + u'/' + part;
    const QModelIndex next = model_->IndexOf(path);
    if (!next.isValid()) break;  // not there (hidden, or gone): the nearest folder is shown
    index = next;
  }
  pending_.clear();
  setCurrentIndex(index);
  scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void DirectoryTree::RefreshFolders(const QString& below) { model_->Refresh(below); }

void DirectoryTree::showEvent(QShowEvent* event) {
  QTreeView::showEvent(event);
  // Before the first showing the view had no size to scroll in.
  if (currentIndex().isValid()) scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

}  // namespace velnor
