#include "shell/file_list_view.h"

#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QUrl>

#include <algorithm>

#include "shell/file_list_model.h"
#include "platform/fs.h"
#include "shell/qt_text.h"

namespace velnor {

namespace {

// The list's rows are refreshed while a name is edited in place (a preview, a run in the
// background): what the user has typed is not put back to the row's text by a refresh.
class NameEditDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && line->isModified()) return;
    QStyledItemDelegate::setEditorData(editor, index);
  }
};

}  // namespace

FileListView::FileListView(FileListModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
  setObjectName(QStringLiteral("列表框"));
  setModel(model);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setShowGrid(false);
  setWordWrap(false);
  setAlternatingRowColors(true);
  // Tab moves on to the next part of the window (tree, strip, panel), not from cell to cell.
  setTabKeyNavigation(false);
  // A name is renamed in place with F2 or a click on the highlighted name.
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setItemDelegate(new NameEditDelegate(this));
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DropOnly);
  setContextMenuPolicy(Qt::CustomContextMenu);
  verticalHeader()->hide();
  // Every row has one line: the view need not measure 100,000 rows.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setDefaultSectionSize(120);
  setColumnWidth(0, 240);
  setColumnWidth(1, 240);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { SyncSelection(); });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { SyncSelection(); });
  connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit openRequested(); });
  connect(model_, &QAbstractItemModel::modelReset, this, &FileListView::RestoreSelection);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSortIndicatorShown(false);
}

void FileListView::ShowColumn(int column, bool show) {
  if (column < 0 || column >= static_cast<int>(savedColumnWidths_.size())) return;
  if (show == !isColumnHidden(column)) return;
  if (show) {
    setColumnHidden(column, false);
    if (savedColumnWidths_[column] > 0) setColumnWidth(column, savedColumnWidths_[column]);
  } else {
    savedColumnWidths_[column] = columnWidth(column);
    setColumnHidden(column, true);
  }
}

void FileListView::FitColumn(int column, int atLeast) {
  setColumnWidth(column, std::max(atLeast, sizeHintForColumn(column)));
}

void FileListView::HighlightRow(int row) {
  const QModelIndex index = model_->index(row, 0);
  if (!index.isValid()) return;
  selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  scrollTo(index);
}

void FileListView::RestoreSelection() {
  const FileList& list = model_->list();
  QItemSelection selection;
  int first = -1, last = -1;
  auto flush = [&] {
    if (first >= 0)
      selection.select(model_->index(first, 0), model_->index(last, model_->columnCount() - 1));
  };
  for (int r : list.SelectedRows()) {
    if (first >= 0 && r == last + 1) {
      last = r;
      continue;
    }
    flush();
    first = last = r;
  }
  flush();
  const int current = list.CurrentRow();
  if (!selection.isEmpty()) selectionModel()->select(selection, QItemSelectionModel::Select);
  if (current >= 0 && current < model_->rowCount())
    selectionModel()->setCurrentIndex(model_->index(current, 0), QItemSelectionModel::NoUpdate);
}

void FileListView::SyncSelection() {
  // One call for the whole selection, however many rows it holds.
  std::vector<std::pair<int, int>> ranges;
  for (const QItemSelectionRange& r : selectionModel()->selection())
    ranges.emplace_back(r.top(), r.bottom());
  model_->list().SetSelection(ranges, currentIndex().isValid() ? currentIndex().row() : -1);
}

void FileListView::focusInEvent(QFocusEvent* event) {
  // The view would make its first row current on any focus: focus that comes as a side effect
  // (a panel closing under the caret, a window becoming active) must not pick a row and open
  // its preview. Tab and a mouse click still do what they do.
  const Qt::FocusReason reason = event->reason();
  const bool chosen = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
  if (chosen || currentIndex().isValid()) {
    QTableView::focusInEvent(event);
    return;
  }
  {
    const QSignalBlocker quiet(selectionModel());
    QTableView::focusInEvent(event);
    selectionModel()->clearCurrentIndex();
  }
  viewport()->update();
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void FileListView::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) {
      // The path's own bytes, percent-decoded rather than read as UTF-8: a name in another
      // encoding arrives as the disk has it.
      const QByteArray bytes =
          QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
      paths.push_back(FromDiskPath(std::string_view(bytes.constData(),
                                                    static_cast<std::size_t>(bytes.size()))));
    }
  event->acceptProposedAction();
  if (!paths.empty()) emit pathsDropped(paths);
}

void FileListView::keyPressEvent(QKeyEvent* event) {
  // Ctrl+A/S/D act only with Ctrl alone.
  if (event->modifiers() == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_A: selectAll(); return;
      case Qt::Key_S: clearSelection(); return;
      case Qt::Key_D: {
        QItemSelection all(model_->index(0, 0),
                           model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
        selectionModel()->select(all, QItemSelectionModel::Toggle);
        return;
      }
      default: break;
    }
  }
  if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) {
    if (event->key() == Qt::Key_A || event->key() == Qt::Key_S || event->key() == Qt::Key_D)
      return;
  }
  if (event->modifiers() == Qt::NoModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // The Enter that ends a rename in place comes on from its editor: it only ends the edit.
      if (state() != QAbstractItemView::EditingState) emit openRequested();
      return;
    }
    if (event->key() == Qt::Key_Delete) {
      if (currentIndex().isValid()) emit deleteRequested();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

}  // namespace velnor
