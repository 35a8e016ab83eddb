// The list's commands as the user reaches them in the window.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/list_commands.h"
#include "platform/fs.h"
#include "shell/balloon.h"
#include "shell/find_window.h"
#include "window_fixture.h"

namespace velnor {
namespace {

// Window tests on the file list view: List finds the table, Select sets the highlight, RowNamed
// and Header read back the list and its column captions.
class ListWindowTest : public WindowFixture {
 protected:
  QTableView* List() { return Find<QTableView>(u"列表框"); }
  // rows must not be empty, since the first row is dereferenced to become the current index.
  void Select(std::initializer_list<int> rows) {
    List()->clearSelection();
    for (int r : rows)
      List()->selectionModel()->select(window->model().index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current index to the first given row without changing the selection just
    // made.
    List()->selectionModel()->setCurrentIndex(window->model().index(*rows.begin(), 0),
                                              QItemSelectionModel::NoUpdate);
  }
  // Returns -1 when no row has that name.
  int RowNamed(const std::string& name) {
    for (int r = 0; r < ws().list.RowCount(); ++r)
      if (ws().list.Cell(r, kColName) == name) return r;
    return -1;
  }
  QString Header(int column) {
    return window->model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
};

TEST_F(ListWindowTest, CopiesAllDataOfTheHighlightedRows) {
  dir.File("a.txt", "12345");
  dir.File("b.txt", "1");
  ReadFolder(dir.path(), 2);
  Select({RowNamed("a.txt"), RowNamed("b.txt")});
  // The clipboard is seeded so the wait below can only pass once the command has written the
  // paths.
  QApplication::clipboard()->setText(QStringLiteral("old"));
  window->RunCommand(Command::CopyInfo, kCopyFullPath);
  // Lines end as this desktop's text does.
  const QString expected = ToQ(dir.path() + "/a.txt\n" + dir.path() + "/b.txt");
  EXPECT_TRUE(WaitFor([&] { return QApplication::clipboard()->text() == expected; }))
      << QApplication::clipboard()->text().toStdString();
  List()->clearSelection();
  // With no row selected, the copy leaves the clipboard empty rather than keeping the previous
  // text.
  window->RunCommand(Command::CopyInfo, kCopyAllData);
  EXPECT_TRUE(WaitFor([&] { return QApplication::clipboard()->text().isEmpty(); }));
}

TEST_F(ListWindowTest, HiddenColumnComesBackWithItsWidth) {
  QAction* preview = window->findChild<QAction*>(QStringLiteral("文件预览"));
  ASSERT_TRUE(preview);
  // The width is set before hiding so the check below can tell it was kept.
  List()->setColumnWidth(kColPreview, 333);
  preview->trigger();
  EXPECT_TRUE(List()->isColumnHidden(kColPreview));
  // A second hide (another column's toggle applies them all) keeps the first width.
  window->findChild<QAction*>(QStringLiteral("文件属性"))->trigger();
  preview->trigger();
  EXPECT_FALSE(List()->isColumnHidden(kColPreview));
  EXPECT_EQ(List()->columnWidth(kColPreview), 333);
}

TEST_F(ListWindowTest, HeaderClicksSortUpThenDown) {
  // Sizes are 10, 9 and 0 bytes, so ascending order is mid, small, big.
  dir.File("big.txt", std::string(10, 'x'));
  dir.File("small.txt", std::string(9, 'x'));
  dir.File("mid.txt", "");
  ReadFolder(dir.path(), 3);
  Select({RowNamed("mid.txt")});
  auto names = [&] {
    std::vector<std::string> n;
    for (int r = 0; r < 3; ++r) n.push_back(ws().list.Cell(r, kColName));
    return n;
  };
  // The rows are ordered by a worker; the view follows.
  auto click = [&](int column) {
    emit List()->horizontalHeader()->sectionClicked(column);
    window->runner().WaitForIdle();
    QApplication::processEvents();
  };
  click(kColSize);
  // The first click sorts ascending and shows ↓ in the caption; a second click on the same column
  // reverses the order and shows ↑.
  EXPECT_EQ(Header(kColSize), QStringLiteral("文件大小↓"));
  EXPECT_EQ(names(), (std::vector<std::string>{"mid.txt", "small.txt", "big.txt"}));
  click(kColSize);
  EXPECT_EQ(Header(kColSize), QStringLiteral("文件大小↑"));
  EXPECT_EQ(names(), (std::vector<std::string>{"big.txt", "small.txt", "mid.txt"}));
  // The highlight went along with its row.
  EXPECT_TRUE(List()->selectionModel()->isRowSelected(2, {}));
  EXPECT_EQ(ws().list.SelectedRows(), std::vector<int>{2});
  click(kColName);
  // Sorting by another column clears the size column's arrow.
  EXPECT_EQ(Header(kColSize), QStringLiteral("文件大小"));
  EXPECT_EQ(Header(kColName), QStringLiteral("文件名称↓"));
  EXPECT_EQ(names(), (std::vector<std::string>{"big.txt", "mid.txt", "small.txt"}));
}

TEST_F(ListWindowTest, FindHighlightsAndFindNextContinuesBelow) {
  for (const char* n : {"Apple.txt", "apple pie.txt", "banana.txt", "apple.txt"}) dir.File(n);
  ReadFolder(dir.path(), 4);
  // Sorting by name gives the rows a fixed order before searching.
  emit List()->horizontalHeader()->sectionClicked(kColName);  // a known order
  window->runner().WaitForIdle();
  QApplication::processEvents();
  window->RunCommand(Command::FindWindow, 0);
  FindWindow* find = window->findWindow();
  ASSERT_TRUE(find->isVisible());
  find->findChild<QLineEdit*>(QStringLiteral("编辑框查找字符串"))->setText(QStringLiteral("APPLE"));
  find->findChild<QCheckBox*>(QStringLiteral("选择框模糊匹配"))->setChecked(true);
  find->findChild<QPushButton*>(QStringLiteral("按钮查找"))->click();
  // lastFoundRow counts from 1: a value of 1 goes with row 0 highlighted, and 0 means nothing was
  // found.
  ASSERT_TRUE(WaitFor([&] { return find->lastFoundRow() == 1; }));
  EXPECT_TRUE(List()->selectionModel()->isRowSelected(0, {}));
  window->RunCommand(Command::FindNext, 0);
  ASSERT_TRUE(WaitFor([&] { return find->lastFoundRow() == 2; }));
  window->RunCommand(Command::FindNext, 0);
  ASSERT_TRUE(WaitFor([&] { return find->lastFoundRow() == 3; }));
  window->RunCommand(Command::FindNext, 0);
  // Past the last match, find next raises the 找不到 balloon and resets lastFoundRow to 0.
  ASSERT_TRUE(WaitFor([&] { return window->notices().balloon()->title() == QStringLiteral("找不到"); }));
  EXPECT_EQ(find->lastFoundRow(), 0);
  // With nothing found last, find next opens or closes the window instead.
  window->RunCommand(Command::FindNext, 0);
  EXPECT_FALSE(find->isVisible());

  // Case matters once asked for; a new text starts from the top.
  find->findChild<QCheckBox*>(QStringLiteral("选择框区分大小写"))->setChecked(true);
  find->findChild<QLineEdit*>(QStringLiteral("编辑框查找字符串"))->setText(QStringLiteral("Apple"));
  find->findChild<QPushButton*>(QStringLiteral("按钮查找"))->click();
  // A new text restarts from the top, and with case sensitivity on only exact "Apple" names match.
  ASSERT_TRUE(WaitFor([&] { return find->lastFoundRow() == 2; }));  // after "apple pie.txt"
  window->RunCommand(Command::FindNext, 0);
  ASSERT_TRUE(WaitFor([&] { return find->lastFoundRow() == 0; }));
}

TEST_F(ListWindowTest, EnterOpensEverySelectedFileAndDeleteNeedsACurrentRow) {
  for (const char* n : {"1.txt", "2.txt", "3.txt"}) dir.File(n);
  ReadFolder(dir.path(), 3);
  List()->setFocus();
  // With no current row, Delete removes nothing and leaves the list enabled.
  List()->selectionModel()->clearCurrentIndex();
  QTest::keyClick(List(), Qt::Key_Delete);
  window->runner().WaitForIdle();
  QApplication::processEvents();
  EXPECT_TRUE(PathExists(dir.path() + "/1.txt"));
  EXPECT_TRUE(List()->isEnabled());

  Select({0, 1, 2});
  QTest::keyClick(List(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return launched.size() == 3 && List()->isEnabled(); }));
  // rfind with position 0 is a prefix test: each launched command must start with "xdg-open ".
  for (const std::string& call : launched) EXPECT_EQ(call.rfind("xdg-open ", 0), 0u) << call;
}

TEST_F(ListWindowTest, RenameInPlaceRenamesTheFile) {
  dir.File("旧名.txt", "x");
  ReadFolder(dir.path(), 1);
  QAbstractItemModel& model = window->model();
  ASSERT_TRUE(model.flags(model.index(0, kColName)) & Qt::ItemIsEditable);
  // Setting the name cell renames the file on disk, non-ASCII names included.
  model.setData(model.index(0, kColName), QStringLiteral("新名😀.txt"), Qt::EditRole);
  EXPECT_TRUE(PathExists(dir.path() + "/新名😀.txt"));
  EXPECT_FALSE(PathExists(dir.path() + "/旧名.txt"));
  EXPECT_TRUE(WaitFor([&] { return model.data(model.index(0, 0), Qt::DisplayRole) == QStringLiteral("新名😀.txt"); }));
  // A name that would leave the folder is refused.
  model.setData(model.index(0, kColName), QStringLiteral("../out.txt"), Qt::EditRole);
  EXPECT_TRUE(PathExists(dir.path() + "/新名😀.txt"));
  EXPECT_TRUE(WaitFor([&] { return window->notices().balloon()->title() == QStringLiteral("更名失败"); }));

  // F2, a new name and Enter rename the file and do nothing more: the Enter that ends the edit
  // opens no file.
  window->show();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  List()->setFocus();
  Select({0});
  QTest::keyClick(List(), Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("typed.txt"));
  EXPECT_EQ(editor->text(), QStringLiteral("typed.txt"));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return PathExists(dir.path() + "/typed.txt"); }));
  window->runner().WaitForIdle();
  QApplication::processEvents();
  // Nothing was launched, so the Return that ended the edit did not open the file.
  EXPECT_TRUE(launched.empty()) << launched.front();
}

}  // namespace
}  // namespace velnor
