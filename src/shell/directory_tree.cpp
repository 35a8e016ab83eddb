#include "shell/directory_tree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

namespace velnor {

DirectoryTree::DirectoryTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  setObjectName(QStringLiteral("目录树"));
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QStringLiteral("/"));
  setModel(model_);
  for (int c = 1; c < model_->columnCount(); ++c) hideColumn(c);
  header()->hide();
  setUniformRowHeights(true);
  setAnimated(false);
  connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (singleClick_) emit readRequested(model_->filePath(index));
  });
  connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!singleClick_) emit readRequested(model_->filePath(index));
  });
  // The folders above one being shown are listed in the background: each that arrives moves the
  // view on until the folder itself is in sight.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    if (pending_.isEmpty() || !(pending_ + QLatin1Char('/')).startsWith(loaded)) return;
    const QModelIndex index = model_->index(pending_);
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    if (model_->filePath(index.parent()) == loaded || loaded == pending_) pending_.clear();
  });
  // The default folder is the user's home.
  ShowFolder(QDir::homePath());
}

QString DirectoryTree::CurrentFolder() const {
  QModelIndex index = currentIndex();
  return index.isValid() ? model_->filePath(index) : QString();
}

void DirectoryTree::ShowFolder(const QString& folder) {
  QModelIndex index = model_->index(folder);
  if (!index.isValid()) return;
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) expand(p);
  setCurrentIndex(index);
  scrollTo(index, QAbstractItemView::PositionAtCenter);
  pending_ = model_->filePath(index);
}

void DirectoryTree::showEvent(QShowEvent* event) {
  QTreeView::showEvent(event);
  // Before the first showing the view had no size to scroll in.
  if (currentIndex().isValid()) scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

}  // namespace velnor
