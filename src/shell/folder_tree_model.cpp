/*
 * Holds a lazily read tree of folders under an invisible root whose single child is "/". Each Node
 * owns its children and knows its parent and its row, which index and parent use through the
 * index's internal pointer. Opening a folder calls fetchMore, which reads its subfolders on a
 * thread-pool worker. The result is posted back to the window thread and merged by Apply, which
 * finds the node again by path, so a node removed meanwhile is skipped. Refresh rereads folders
 * already read, and folderRead reports each arrival.
 */
#include "shell/folder_tree_model.h"

#include "shell/window_thread.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <string>

#include "platform/fs.h"
#include "platform/name_order.h"
#include "shell/qt_text.h"

namespace velnor {

struct FolderTreeModel::Node {
  QString name;
  QString path;
  Node* parent = nullptr;
  // The node's position among its parent's children; it must be renumbered after each insert or
  // removal, since index and parent report it.
  int row = 0;
  std::vector<std::unique_ptr<Node>> children;
  bool read = false;     // its subfolders are known
  bool reading = false;  // a worker is reading them
};

namespace {

// Joins without doubling a slash: "/" and "a" give "/a", while "/usr" and "a" give "/usr/a".
QString ChildPath(const QString& parent, const QString& name) {
  return parent.endsWith(u'/') ? parent + name : parent + u'/' + name;
}

// The folders to show, in the order the list shows names: hidden folders stay hidden, as in a
// file manager.
std::vector<QString> ShownInOrder(const std::vector<std::string>& found) {
  std::vector<std::string_view> shown;
  shown.reserve(found.size());
  for (const std::string& name : found)
    if (!name.starts_with('.')) shown.push_back(name);
  std::vector<QString> names;
  names.reserve(shown.size());
  // OrderByName returns positions into shown in display order, which are mapped back to the names.
  for (std::uint32_t i : OrderByName(shown.size(), [&shown](std::size_t k) { return shown[k]; }))
    names.push_back(ToQ(shown[i]));
  return names;
}

}  // namespace

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {
  // The invisible root counts as read, so it never fetches and always reports its one child.
  root_->read = true;
  auto top = std::make_unique<Node>();
  top->name = top->path = QStringLiteral("/");
  top->parent = root_.get();
  root_->children.push_back(std::move(top));
  // One folder icon is shared by every row.
  folderIcon_ = QFileIconProvider().icon(QFileIconProvider::Folder);
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::NodeOf(const QModelIndex& index) const {
  // An invalid index stands for the invisible root, so the top-level rows are the root's children.
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex FolderTreeModel::IndexOfNode(const Node* node) const {
  // The root has no index of its own, so the parent of "/" is the invalid index.
  if (!node || node == root_.get()) return {};
  return createIndex(node->row, 0, const_cast<Node*>(node));
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const Node* node = NodeOf(parent);
  // Only column 0 exists; a row outside the node's children gives an invalid index.
  if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size())) return {};
  return createIndex(row, 0, node->children[row].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return IndexOfNode(NodeOf(child)->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(NodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Node* node = NodeOf(index);
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    // A folder name not in UTF-8 is held with its bytes and shown by a guess.
    const QString& text = role == Qt::DisplayRole ? node->name : node->path;
    return ShownQ(text);
  }
  if (role == Qt::DecorationRole) return folderIcon_;
  return {};
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
  const Node* node = NodeOf(parent);
  // Until it is read a folder may hold folders: it shows the arrow that opens it.
  return !node->read || !node->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const {
  const Node* node = NodeOf(parent);
  // A folder already being read is not fetched again, so repeated expansion starts at most one
  // worker at a time.
  return !node->read && !node->reading;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent) {
  Node* node = NodeOf(parent);
  if (!node->read && !node->reading) Read(node);
}

QString FolderTreeModel::filePath(const QModelIndex& index) const {
  return index.isValid() ? NodeOf(index)->path : QString();
}

bool FolderTreeModel::IsRead(const QModelIndex& index) const { return NodeOf(index)->read; }

FolderTreeModel::Node* FolderTreeModel::FindNode(const QString& path) const {
  // Walks down from "/" one component at a time with exact name matches, so "/usr/lib" looks for
  // "usr" under "/" and then "lib" under it. A relative path, or any component not yet read, gives
  // null.
  if (!path.startsWith(u'/')) return nullptr;
  Node* node = root_->children.front().get();
  for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
    auto it = std::find_if(node->children.begin(), node->children.end(),
                           [&](const std::unique_ptr<Node>& c) { return c->name == part; });
    if (it == node->children.end()) return nullptr;
    node = it->get();
  }
  return node;
}

QModelIndex FolderTreeModel::IndexOf(const QString& path) const {
  return IndexOfNode(FindNode(path));
}

void FolderTreeModel::Read(Node* node) {
  // reading stays set until Apply clears it, which blocks a second fetch of the same folder.
  node->reading = true;
  const QString path = node->path;
  QPointer<FolderTreeModel> self(this);
  // The worker captures only the path and a guarded pointer, never the node, because the node may
  // be destroyed before the listing returns.
  QThreadPool::globalInstance()->start([self, path] {
    std::vector<std::string> found;
    ListSubfolders(FromQ(path), found);
    std::vector<QString> names = ShownInOrder(found);
    // Handed over through the application object, which outlives the model: a model gone
    // meanwhile is simply not told.
    PostToWindow(qApp, [self, path, names = std::move(names)]() mutable {
      if (self) self->Apply(path, std::move(names));
    });
  });
}

void FolderTreeModel::Apply(const QString& path, std::vector<QString> names) {
  Node* node = FindNode(path);
  if (!node) return;  // gone from the tree meanwhile
  node->reading = false;
  // true on the folder's first read; a reread keeps the children it already has.
  const bool first = !node->read;
  node->read = true;
  const QModelIndex at = IndexOfNode(node);
  auto renumber = [node] {
    for (std::size_t i = 0; i < node->children.size(); ++i) node->children[i]->row = static_cast<int>(i);
  };
  auto make = [&](const QString& name) {
    auto child = std::make_unique<Node>();
    child->name = name;
    child->path = ChildPath(node->path, name);
    child->parent = node;
    return child;
  };
  // A first read of an empty node adds all names in one insertion. With no names, the row is
  // reported changed so the view asks hasChildren again.
  if (first && node->children.empty()) {
    if (!names.empty()) {
      beginInsertRows(at, 0, static_cast<int>(names.size()) - 1);
      for (const QString& name : names) node->children.push_back(make(name));
      renumber();
      endInsertRows();
    } else if (at.isValid()) {
      emit dataChanged(at, at);  // no arrow any more
    }
    emit folderRead(path);
    return;
  }
  // Read again: folders gone are removed, new ones put in their place; the rest (and all that
  // is open below them) stays.
  const QSet<QString> wanted(names.begin(), names.end());
  // Removals go from the back so the indices still to be checked stay valid.
  for (int i = static_cast<int>(node->children.size()) - 1; i >= 0; --i) {
    if (wanted.contains(node->children[i]->name)) continue;
    beginRemoveRows(at, i, i);
    node->children.erase(node->children.begin() + i);
    renumber();
    endRemoveRows();
  }
  // Each wanted name missing from the children is inserted at its position in the new order, or at
  // the end when fewer children remain. A name found elsewhere is left where it is. For example,
  // with children a, c and names a, b, c: a matches at 0, b goes in at row 1, and c then matches
  // at 2.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool present = i < node->children.size() && node->children[i]->name == names[i];
    if (present) continue;
    auto it = std::find_if(node->children.begin(), node->children.end(),
                           [&](const std::unique_ptr<Node>& c) { return c->name == names[i]; });
    if (it != node->children.end()) continue;  // kept where it was
    const int row = static_cast<int>(std::min(i, node->children.size()));
    beginInsertRows(at, row, row);
    node->children.insert(node->children.begin() + row, make(names[i]));
    renumber();
    endInsertRows();
  }
  emit folderRead(path);
}

void FolderTreeModel::Refresh(const QString& below) {
  // Walks every read node depth-first from "/"; an unread node is skipped, and it has no children
  // to visit.
  std::vector<Node*> stack = {root_->children.front().get()};
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    if (!node->read) continue;
    // Under means the path itself or below it at a slash boundary, so "/a" matches "/a/b" but not
    // "/ab".
    const bool under = below.isEmpty() || node->path == below ||
                       node->path.startsWith(below.endsWith(u'/') ? below : below + u'/');
    // A folder already being read is not started again, but its children are still visited.
    if (under && !node->reading) Read(node);
    for (const auto& child : node->children) stack.push_back(child.get());
  }
}

}  // namespace velnor
