// The directory tree reads folders only: a folder of 100,000 files costs a row per subfolder,
// and folders renamed on the disk show when the tree is asked to read again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/fs.h"
#include "shell/directory_tree.h"
#include "shell/folder_tree_model.h"
#include "shell/qt_text.h"
#include "support/test_support.h"

namespace velnor {
namespace {

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) QTest::qWait(5);
  return done();
}

QStringList Children(const FolderTreeModel& model, const QModelIndex& at) {
  QStringList names;
  for (int r = 0; r < model.rowCount(at); ++r) names << model.index(r, 0, at).data().toString();
  return names;
}

TEST(DirectoryTree, AFolderOfManyFilesGivesARowPerSubfolderOnly) {
  test::TempDir dir;
  const std::string disk = ToDiskPath(dir.path());
  for (int i = 0; i < 100000; ++i) {
    const std::string name = disk + "/f" + std::to_string(i);
    ::close(::open(name.c_str(), O_CREAT | O_WRONLY, 0644));
  }
  for (const char* sub : {"b", "a10", "a2", ".hidden"}) dir.Folder(sub);

  DirectoryTree tree(nullptr);
  const QString folder = ToQ(dir.path());
  tree.ShowFolder(folder);
  ASSERT_TRUE(WaitFor([&] { return tree.currentIndex().isValid() && tree.CurrentFolder() == folder; }));
  FolderTreeModel& model = *tree.folderModel();
  const QModelIndex at = model.IndexOf(folder);
  ASSERT_TRUE(at.isValid());
  EXPECT_TRUE(model.hasChildren(at));  // not read yet: it may hold folders
  model.fetchMore(at);
  ASSERT_TRUE(WaitFor([&] { return model.IsRead(at); }));
  // Numbers by their value, hidden folders left out, no row for a file.
  EXPECT_EQ(Children(model, at), (QStringList{QStringLiteral("a2"), QStringLiteral("a10"),
                                              QStringLiteral("b")}));

  // Renamed on the disk: the tree shows it once asked to read again, the others stay.
  ASSERT_TRUE(RenamePath(dir.path() + "/b", dir.path() + "/c"));
  dir.Folder("d");
  const QPersistentModelIndex kept = model.index(0, 0, at);
  tree.RefreshFolders(folder);
  ASSERT_TRUE(WaitFor([&] { return Children(model, at) == QStringList({QStringLiteral("a2"), QStringLiteral("a10"),
                                                     QStringLiteral("c"), QStringLiteral("d")}); }))
      << Children(model, at).join(u',').toStdString();
  EXPECT_TRUE(kept.isValid());
  EXPECT_EQ(kept.row(), 0);
}

// A folder named in GBK bytes shows decoded, and reading it through the tree reaches it.
TEST(DirectoryTree, AFolderNamedInGbkBytesShowsDecoded) {
  test::TempDir dir;
  dir.Folder("b");
  dir.Folder(FromDiskPath("\xD6\xD0\xCE\xC4"));  // 中文 in GBK
  DirectoryTree tree(nullptr);
  const QString folder = ToQ(dir.path());
  tree.ShowFolder(folder);
  ASSERT_TRUE(WaitFor([&] { return tree.currentIndex().isValid(); }));
  FolderTreeModel& model = *tree.folderModel();
  const QModelIndex at = model.IndexOf(folder);
  model.fetchMore(at);
  ASSERT_TRUE(WaitFor([&] { return model.IsRead(at); }));
  EXPECT_EQ(Children(model, at), (QStringList{QStringLiteral("b"), QStringLiteral("中文")}));
  // The folder the tree hands on is the one on disk, bytes and all.
  tree.setCurrentIndex(model.index(1, 0, at));
  EXPECT_EQ(ToDiskPath(FromQ(tree.CurrentFolder())), ToDiskPath(dir.path()) + "/\xD6\xD0\xCE\xC4");
  const QString shots = qEnvironmentVariable("VELNOR_SHOTS");
  if (shots.isEmpty()) return;
  tree.expand(at);
  tree.resize(320, 200);
  QTest::qWait(50);
  tree.scrollTo(model.index(1, 0, at), QAbstractItemView::PositionAtCenter);
  QTest::qWait(50);
  tree.grab().save(shots + QStringLiteral("/tree_gbk.png"));
}

}  // namespace
}  // namespace velnor
