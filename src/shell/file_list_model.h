// The list view's model: a view of FileList that owns no row data. It follows the list's change
// events (appended ranges, removed rows, resets, changed cells) in batches on the window thread,
// so 100,000 rows arrive without a reset per row and without freezing the window.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

#include "core/file_list.h"
#include "core/preview_conflicts.h"

namespace velnor {

class FileListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  FileListModel(FileList& list, QObject* parent = nullptr);
  ~FileListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::DropActions supportedDropActions() const override;
  QStringList mimeTypes() const override;

  FileList& list() { return list_; }
  // Where the preview's conflicts are kept (the workspace's): a conflicted preview
  // cell is shown in red with the reason as its tip. Without it no cell is marked.
  void SetConflictSource(const PreviewConflicts* conflicts) { conflicts_ = conflicts; }
  // The sort marker ("↑" or "↓") after one header; the others show their plain captions.
  void SetSortMarker(int column, const QString& marker);

 signals:
  // The user typed a new name into a name cell; the window renames the file.
  void nameEdited(int row, const QString& name);

 public slots:
  // Takes the list's changes and tells the views; runs on the window thread.
  void Sync();

 private:
  QIcon IconAt(int index) const;

  FileList& list_;
  int rows_ = 0;
  int sortColumn_ = -1;
  QString sortMarker_;  // the rows the views know of; the list may be ahead until the next Sync
  mutable std::vector<QIcon> icons_;
  const PreviewConflicts* conflicts_ = nullptr;
};

}  // namespace velnor
