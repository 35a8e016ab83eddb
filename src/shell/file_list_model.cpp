/*
 * Presents a FileList as a flat table for Qt views without copying its rows: the model keeps only
 * the row count it has announced, an icon cache, the sort marker and the conflict source, and
 * reads every cell from the list on demand. The list's change listener queues a Sync on the window
 * thread. Sync drains the list's pending events and turns appended ranges, single removals and
 * resets into the matching begin/end notifications, then sends one dataChanged for the span of
 * changed cells. Name edits are forwarded by signal, while ticks are written straight back into
 * the list.
 */
#include "shell/file_list_model.h"

#include "shell/window_thread.h"

#include <QApplication>
#include <QColor>
#include <QStyle>

#include "shell/qt_text.h"

namespace velnor {

FileListModel::FileListModel(FileList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
  // Called from any thread when the list goes from unchanged to changed: one queued Sync then
  // collects everything that happened meanwhile.
  list_.SetChangeListener([this] { PostToWindow(this, [this] { Sync(); }); });
  // Picks up rows the list already holds: with no events, the count check in Sync resets the model
  // to the list's full count.
  Sync();
}

// Clears the listener so the list stops calling back into this object once it is gone.
FileListModel::~FileListModel() { list_.SetChangeListener(nullptr); }

int FileListModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has rows, and the count is the one last announced to the views, not
  // the list's current size.
  return parent.isValid() ? 0 : rows_;
}

int FileListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// Icons are cached per icon index and built lazily. The cache grows to fit the index, and a null
// entry is filled from the theme icon the list names, then the generic icon of its group, then the
// style's folder or file icon. For example, "text-plain" falls back to "text-x-generic". A
// negative index gives an empty icon.
QIcon FileListModel::IconAt(int index) const {
  if (index < 0) return {};
  if (index >= static_cast<int>(icons_.size())) icons_.resize(index + 1);
  QIcon& icon = icons_[index];
  if (icon.isNull()) {
    // Icons are made here, on the window thread; the filling only names them.
    const QString name = ToQ(list_.IconName(index));
    const bool folder = name == QLatin1String("folder");
    QIcon fallback = QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon
                                                                : QStyle::SP_FileIcon);
    QString generic = name.section(QLatin1Char('-'), 0, 0) + QStringLiteral("-x-generic");
    icon = QIcon::fromTheme(name, QIcon::fromTheme(generic, fallback));
  }
  return icon;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  // Rows past rows_ are not served even if the list already holds them, so views never see rows
  // they were not told about.
  if (!index.isValid() || index.row() >= rows_) return {};
  const int row = index.row(), column = index.column();
  // Conflict marking applies only to the preview column and only when a conflict source is set; a
  // cell with no reason falls through to the ordinary roles below.
  if (column == kColPreview && conflicts_ &&
      (role == Qt::ForegroundRole || role == Qt::ToolTipRole)) {
    std::string reason = conflicts_->ConflictOf(list_.IdOfRow(row));
    if (!reason.empty()) {
      if (role == Qt::ForegroundRole) return QColor(Qt::red);
      return ToQ(reason);
    }
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::EditRole: {
      const std::string cell = list_.Cell(row, column);
      QString text = ToShownQ(cell);
      // Line breaks become spaces only for display, which keeps each row on one line; edit and
      // tooltip text keep them.
      if (role == Qt::DisplayRole) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
      if (role == Qt::ToolTipRole && column == kColName && HoldsRawBytes(cell))
        text += ToQ("\n（名称不是 UTF-8 编码，按 " +
                    std::string(LegacyEncodingName(ShownEncoding(cell))) +
                    " 推测显示；可用“转换”中的“修复乱码文件名”改正）");
      // An empty tip is returned as an invalid variant rather than an empty string.
      return role == Qt::ToolTipRole && text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::ForegroundRole:
      // A name shown by a guess at its encoding stands out from the names read as they are.
      if (column == kColName && HoldsRawBytes(list_.Cell(row, column)))
        return QColor(0xB3, 0x5C, 0x00);
      return {};
    case Qt::CheckStateRole:
      // The tick is read from the list; the model holds no check state of its own.
      if (column == kColName) return list_.Ticked(row) ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::DecorationRole:
      if (column == kColName) return IconAt(list_.IconIndex(row));
      return {};
    default:
      return {};
  }
}

// Only the name column accepts data. An edit is reported through nameEdited and returns true
// without touching the list. A check state is written to the list as ticked only when it equals
// Qt::Checked. Any other role is refused.
bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != kColName) return false;
  if (role == Qt::EditRole) {
    // The cell changes only when the file was renamed, through the list's own change.
    emit nameEdited(index.row(), value.toString());
    return true;
  }
  if (role != Qt::CheckStateRole) return false;
  list_.SetTicked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
  // Every index accepts drops, the invalid one of empty space included, so paths can be dropped
  // anywhere in the view; only name cells are checkable and editable.
  Qt::ItemFlags f = QAbstractTableModel::flags(index) | Qt::ItemIsDropEnabled;
  if (index.isValid() && index.column() == kColName) f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
  return f;
}

void FileListModel::SetSortMarker(int column, const QString& marker) {
  sortColumn_ = column;
  sortMarker_ = marker;
  // All headers are reported changed because the marker may have moved from one column to another.
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumnCount)
    return QAbstractTableModel::headerData(section, orientation, role);
  QString caption = ToQ(kColumnHeaders[section]);
  // A column of -1 shows no marker on any header.
  if (section == sortColumn_) caption += sortMarker_;
  return caption;
}

Qt::DropActions FileListModel::supportedDropActions() const {
  return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

QStringList FileListModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

// Events are applied in the order they happened, so rows_ stays in step with what each
// notification announced.
void FileListModel::Sync() {
  ListChanges changes = list_.TakeChanges();
  for (const ListEvent& e : changes.events) {
    switch (e.kind) {
      case ListEventKind::Appended:
        if (e.first != rows_ || e.count <= 0) break;  // cannot happen; the next reset mends it
        beginInsertRows({}, rows_, rows_ + e.count - 1);
        rows_ += e.count;
        endInsertRows();
        break;
      case ListEventKind::Removed:
        // A removal names one row; a row outside the known range is skipped and left to the count
        // check below.
        if (e.first < 0 || e.first >= rows_) break;
        beginRemoveRows({}, e.first, e.first);
        --rows_;
        endRemoveRows();
        break;
      case ListEventKind::Reset:
        beginResetModel();
        // A reset takes the list's count as it was when the changes were taken.
        rows_ = changes.rowCount;
        endResetModel();
        break;
    }
  }
  if (rows_ != changes.rowCount) {
    // Only a list changed behind the events' back gets here; reload rather than show wrong rows.
    beginResetModel();
    rows_ = changes.rowCount;
    endResetModel();
  }
  // Changed cells arrive as one span from first to last, clamped to the known rows. For example,
  // first 5 and last 120 over 100 rows become rows 5 to 99. A negative first means no cell
  // changed.
  if (changes.first >= 0 && rows_ > 0) {
    int first = std::min(changes.first, rows_ - 1), last = std::min(changes.last, rows_ - 1);
    emit dataChanged(index(first, 0), index(last, kColumnCount - 1));
  }
}

}  // namespace velnor
