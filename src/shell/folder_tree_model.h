// The folders of the directory tree, from the file system root: folders only, each folder's
// subfolders read on a worker when it is first opened (a folder of 100,000 files and three
// folders costs three rows and one walk of its entries, never a row or a stat per file), and read
// again only when asked (after a run renamed inside it), never per change on the disk.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QString>

#include <memory>
#include <vector>

namespace velnor {

class FolderTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit FolderTreeModel(QObject* parent = nullptr);
  ~FolderTreeModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The folder's full path ("/" for the root).
  QString filePath(const QModelIndex& index) const;
  // The row of a folder whose parents are all read (invalid otherwise, or when it is not there).
  QModelIndex IndexOf(const QString& path) const;
  // Whether the folder's subfolders have been read.
  bool IsRead(const QModelIndex& index) const;
  // Reads again, on the worker, the subfolders of every folder read so far that is under
  // `below` (all of them when empty): rows come and go, nothing else is touched.
  void Refresh(const QString& below = {});

 signals:
  // A folder's subfolders have arrived (the first time or again).
  void folderRead(const QString& path);

 private:
  struct Node;
  Node* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOfNode(const Node* node) const;
  Node* FindNode(const QString& path) const;
  void Read(Node* node);
  void Apply(const QString& path, std::vector<QString> names);

  std::unique_ptr<Node> root_;  // invisible; its one child is "/"
  QIcon folderIcon_;
};

}  // namespace velnor
