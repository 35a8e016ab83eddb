/*
 * Tests RunFileOperation on a TestWorkspace's list. It moves, copies, deletes, links, opens or
 * locates the selected rows. Fixture supplies the folder chooser, the delete questions and a Trash
 * folder of its own, while FakeDesktop records each shell call as text instead of launching
 * anything. The return value is -1 when nothing was done (nothing selected or the user cancelled);
 * otherwise, in these tests, it matches the number of items that failed. File time writing,
 * EnsureDirectory and CreateShortcut are also tested directly.
 */
#include "core/file_operations.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;

// Records what would be launched; launches nothing.
struct FakeDesktop {
  // Returned by the first callback. Setting it to false acts like a desktop without a file manager
  // service, which makes Locate fall back to xdg-open.
  bool fileManagerAnswers = true;
  std::vector<std::string> calls;
  // The first callback gets a method and URIs, the second a program and arguments. Each records
  // only its first argument.
  DesktopShell Shell() {
    return DesktopShell(
        DesktopCalls{[this](const std::string& method, const std::vector<std::string>& uris) {
                       calls.push_back(method + " " + uris.at(0));
                       return fileManagerAnswers;
                     },
                     [this](const std::string& program, const std::vector<std::string>& args) {
                       calls.push_back(program + " " + args.at(0));
                       return true;
                     }});
  }
};

struct Fixture {
  TempDir dir;
  TestWorkspace t;
  FakeDesktop desktop;
  // What the folder chooser returns; an empty text acts as a cancelled choice.
  std::string chosen;
  // Each chooser call is recorded as "title|start folder".
  std::vector<std::string> chooserCalls;
  // A Trash of the test's own: the user's is never touched.
  TempDir trash;
  // Setting this to false makes the Trash callback fail, which sends a delete down the
  // delete-for-good path.
  bool trashWorks = true;
  // The third callback moves the path into the fixture's trash folder, keeping its file name.
  FileOperationDialogs dialogs{[this](const std::string& title, const std::string& start) {
                                 chooserCalls.push_back(title + "|" + start);
                                 return chosen;
                               },
                               nullptr,
                               [this](const std::string& path) {
                                 return trashWorks &&
                                        MovePath(path, trash.path() + "/" + FileNameOfPath(path));
                               }};

  // Creates a file whose contents are its own relative path, or a folder, then adds its row with
  // the panel's columns and sets its selection. Returns the row index.
  int Add(const std::string& relative, bool selected, bool folder = false) {
    std::string path = folder ? dir.Folder(relative) : dir.File(relative, relative);
    int row = t.ws.list.AddFileRow(path, t.ws.panel.Columns());
    t.ws.list.SetSelected(row, selected);
    return row;
  }
  // Each run gets a new shell bound to the same FakeDesktop, so recorded calls build up across
  // runs.
  int Run(FileOperationKind kind) {
    DesktopShell shell = desktop.Shell();
    return RunFileOperation(t.ws, kind, dialogs, shell);
  }
  std::string P(const std::string& relative) const { return dir.path() + "/" + relative; }
};

TEST(FileOperations, NothingSelectedTellsTheUser) {
  Fixture f;
  f.Add("a.txt", false);
  EXPECT_EQ(f.Run(FileOperationKind::Move), -1);
  EXPECT_TRUE(f.t.notices.Has("balloon", "尚未选择文件"));
  EXPECT_TRUE(f.chooserCalls.empty());
  EXPECT_EQ(f.t.ws.status.Get(), "");
}

// The two selected files land in the chosen folder, their folder cells change to it with a
// trailing slash, and the unselected row stays. The status text gives the count and the times.
TEST(FileOperations, MoveUpdatesTheFolderCellAndRemembersTheFolder) {
  Fixture f;
  f.Add("a.txt", true);
  f.Add("b.txt", false);
  f.Add("中文😀.txt", true);
  f.chosen = f.dir.Folder("x");
  EXPECT_EQ(f.Run(FileOperationKind::Move), 0);
  ASSERT_EQ(f.chooserCalls.size(), 1u);
  // With no earlier operation, the chooser starts at the config folder.
  EXPECT_EQ(f.chooserCalls[0], "移动所选择的文件或目录|" + f.t.ws.configFolder);
  EXPECT_EQ(test::ReadFile(f.P("x/a.txt")), "a.txt");
  EXPECT_EQ(test::ReadFile(f.P("x/中文😀.txt")), "中文😀.txt");
  EXPECT_FALSE(PathExists(f.P("a.txt")));
  EXPECT_TRUE(PathExists(f.P("b.txt")));
  EXPECT_EQ(f.t.ws.list.Cell(0, kColFolder), f.chosen + "/");
  EXPECT_EQ(f.t.ws.list.Cell(1, kColFolder), f.dir.path() + "/");
  EXPECT_EQ(f.t.ws.list.Cell(2, kColFolder), f.chosen + "/");
  std::string status = f.t.ws.status.Get();
  EXPECT_EQ(status.rfind("移动所选择的文件或目录执行完毕\r\n2 个文件参与执行\r\n总耗时 ", 0), 0u)
      << status;
  EXPECT_NE(status.find("\r\n平均单文件耗时 "), std::string::npos);
  EXPECT_EQ(LastOperationFolder(f.t.ws), f.chosen);

  // Copy starts from the folder chosen last and never replaces what is there.
  f.t.ws.list.SetSelected(0, false);
  f.t.ws.list.SetSelected(1, true);
  f.t.ws.list.SetSelected(2, false);
  // An existing y/b.txt makes the copy of b.txt fail. Its contents stay, the result is 1, and one
  // popup names the item.
  f.dir.File("y/b.txt", "already here");
  f.chosen = f.P("y");
  EXPECT_EQ(f.Run(FileOperationKind::Copy), 1);
  // The second chooser starts at x, the folder the move used.
  EXPECT_EQ(f.chooserCalls[1], "复制所选择的文件或目录|" + f.P("x"));
  EXPECT_EQ(test::ReadFile(f.P("y/b.txt")), "already here");
  EXPECT_EQ(f.t.ws.status.Get().rfind(
                "复制所选择的文件或目录执行完毕\r\n1 个文件参与执行，失败 1 个\r\n总耗时 ", 0),
            0u);
  auto n = f.t.notices.Taken();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].title, "操作失败！");
  EXPECT_EQ(n[0].text, "有 1 个项目无法复制！具体请看：\r\n\r\n【b.txt】");
}

// An empty choice cancels the copy. The delete question is then answered with Cancel, so both runs
// return -1, nothing changes on disk or in the list, and the status stays empty.
TEST(FileOperations, CancelledChooserOrQuestionDoesNothing) {
  Fixture f;
  f.Add("a.txt", true);
  f.chosen = "";
  EXPECT_EQ(f.Run(FileOperationKind::Copy), -1);
  f.t.notices.answer = MessageAnswer::Cancel;
  EXPECT_EQ(f.Run(FileOperationKind::Delete), -1);
  auto n = f.t.notices.Taken();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].kind, "message");
  EXPECT_EQ(n[0].text, "确定要删除所选择的文件或目录吗？");
  EXPECT_TRUE(PathExists(f.P("a.txt")));
  EXPECT_EQ(f.t.ws.list.RowCount(), 1);
  EXPECT_EQ(f.t.ws.status.Get(), "");
}

// With rows 2 and 5 of seven selected, only their files are gone, and the remaining rows keep
// their order.
TEST(FileOperations, DeleteRemovesExactlyTheSelectedRows) {
  Fixture f;
  for (int i = 0; i < 7; ++i) f.Add("f" + std::to_string(i), i == 2 || i == 5);
  EXPECT_EQ(f.Run(FileOperationKind::Delete), 0);
  ASSERT_EQ(f.t.ws.list.RowCount(), 5);
  std::vector<std::string> left;
  for (int r = 0; r < 5; ++r) left.push_back(f.t.ws.list.Cell(r, kColName));
  EXPECT_EQ(left, (std::vector<std::string>{"f0", "f1", "f3", "f4", "f6"}));
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(PathExists(f.P("f" + std::to_string(i))), i != 2 && i != 5) << i;
}

// A delete goes to the Trash, folders with all they hold. Where there is no Trash the user is
// asked once more; deleted for good, a folder goes only when it is empty.
TEST(FileOperations, DeleteGoesToTheTrashOrForGoodWhenAskedAgain) {
  Fixture f;
  f.Add("a.txt", true);
  f.Add("full", true, true);
  f.dir.File("full/keep.txt", "keep");
  // Every question is answered yes.
  f.dialogs.confirmDelete = [](const std::string&) { return true; };
  EXPECT_EQ(f.Run(FileOperationKind::Delete), 0);
  EXPECT_EQ(f.t.ws.list.RowCount(), 0);
  EXPECT_EQ(test::ReadFile(f.trash.path() + "/a.txt"), "a.txt");
  EXPECT_EQ(test::ReadFile(f.trash.path() + "/full/keep.txt"), "keep");

  // From here the Trash fails, so a delete needs a second confirmation.
  f.trashWorks = false;
  f.Add("b.txt", true);
  std::vector<std::string> questions;
  f.dialogs.confirmDelete = [&](const std::string& q) {
    questions.push_back(q);
    return questions.size() == 1;  // yes to the delete, no to deleting for good
  };
  EXPECT_EQ(f.Run(FileOperationKind::Delete), 1);
  ASSERT_EQ(questions.size(), 2u);
  // The second question names each item in brackets.
  EXPECT_NE(questions[1].find("【b.txt】"), std::string::npos) << questions[1];
  EXPECT_TRUE(PathExists(f.P("b.txt")));
  EXPECT_EQ(f.t.ws.list.RowCount(), 1);
}

// Deleting for good removes the empty folder. The full folder and its row stay, the result is 1,
// and a failure popup is shown.
TEST(FileOperations, DeleteForGoodKeepsAFolderThatIsNotEmpty) {
  Fixture f;
  f.trashWorks = false;
  f.Add("empty", true, true);
  f.Add("full", true, true);
  f.dir.File("full/keep.txt", "keep");
  f.dialogs.confirmDelete = [](const std::string&) { return true; };
  EXPECT_EQ(f.Run(FileOperationKind::Delete), 1);
  EXPECT_FALSE(PathExists(f.P("empty")));
  EXPECT_EQ(test::ReadFile(f.P("full/keep.txt")), "keep");
  ASSERT_EQ(f.t.ws.list.RowCount(), 1);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColName), "full");
  EXPECT_TRUE(f.t.notices.Has("popup", "操作失败！"));
}

// A link is named after the main name (the name without its extension), with ".lnk" added; "b" has
// none, so it gets "b.lnk".
TEST(FileOperations, ShortcutsAreLinksNamedAfterTheMainName) {
  Fixture f;
  f.Add("a.txt", true);
  f.Add("b", true);
  f.chosen = f.dir.Folder("links");
  EXPECT_EQ(f.Run(FileOperationKind::Shortcut), 0);
  EXPECT_EQ(ReadShortcutTarget(f.P("links/a.lnk")), f.P("a.txt"));
  EXPECT_EQ(ReadShortcutTarget(f.P("links/b.lnk")), f.P("b"));
  // Reading through the link yields the target's contents, which Add set to "a.txt".
  EXPECT_EQ(test::ReadFile(f.P("links/a.lnk")), "a.txt");
  // The link path keeps an ending it already has, in any case.
  ASSERT_TRUE(CreateShortcut(f.P("links/c.LNK"), f.P("a.txt")));
  // A path without the ending gains ".lnk".
  ASSERT_TRUE(CreateShortcut(f.P("links/d"), f.P("a.txt")));
  EXPECT_TRUE(ExaminePath(f.P("links/c.LNK")).isLink);
  EXPECT_TRUE(ExaminePath(f.P("links/d.lnk")).isLink);
  EXPECT_FALSE(CreateShortcut(f.P("links/a.lnk"), f.P("b")));  // never replaces
  EXPECT_EQ(ReadShortcutTarget(f.P("links/a.lnk")), f.P("a.txt"));
}

// Open passes disk paths to xdg-open. Locate sends file URIs with percent-encoding to ShowItems,
// and LocateFolder sends each parent folder's URI, ending in a slash, to ShowFolders.
TEST(FileOperations, OpenAndLocateGoThroughTheDesktop) {
  Fixture f;
  f.Add("a b.txt", true);
  f.Add("sub/中.txt", true);
  std::string base = FileUri(f.dir.path());
  EXPECT_EQ(f.Run(FileOperationKind::Open), 0);
  EXPECT_EQ(f.Run(FileOperationKind::Locate), 0);
  EXPECT_EQ(f.Run(FileOperationKind::LocateFolder), 0);
  std::string disk = GbToUtf8(f.dir.path());
  EXPECT_EQ(f.desktop.calls,
            (std::vector<std::string>{
                "xdg-open " + disk + "/a b.txt", "xdg-open " + disk + "/sub/" + GbToUtf8("中.txt"),
                "ShowItems " + base + "/a%20b.txt", "ShowItems " + base + "/sub/%E4%B8%AD.txt",
                "ShowFolders " + base + "/", "ShowFolders " + base + "/sub/"}));
  // The status names the last operation run.
  EXPECT_EQ(f.t.ws.status.Get().rfind("定位上级执行完毕\r\n2 个文件参与执行", 0), 0u);

  // Without a file manager service the folder is opened instead.
  f.desktop.calls.clear();
  f.desktop.fileManagerAnswers = false;
  // Only row 0 is selected. Its ShowItems call gets false, so its containing folder is opened.
  f.t.ws.list.SetSelected(1, false);
  EXPECT_EQ(f.Run(FileOperationKind::Locate), 0);
  EXPECT_EQ(f.desktop.calls,
            (std::vector<std::string>{"ShowItems " + base + "/a%20b.txt", "xdg-open " + disk}));
}

// Access and modified times are written to the millisecond. Any field out of range refuses the
// whole write with a reason text. A creation time is refused, but the other two times are still
// written, and a missing file fails.
TEST(FileTimes, WriteSetsAccessAndWriteTimesAndRefusesTheRest) {
  TempDir dir;
  std::string path = dir.File("a.txt", "x");
  FileTimes old = ReadFileTimes(path);
  FileTimes wanted = old;
  wanted.accessed = {2020, 2, 6, 29, 23, 59, 58, 999};
  wanted.modified = {2001, 1, 1, 1, 0, 0, 0, 5};
  ASSERT_TRUE(WriteFileTimes(path, wanted));
  FileTimes now = ReadFileTimes(path);
  EXPECT_EQ(now.accessed, wanted.accessed);
  EXPECT_EQ(now.modified, wanted.modified);

  // Out of its calendar range: nothing written.
  FileTimes bad = now;
  // The modified year 2015 is never written either, since the hour of 25 makes the whole write
  // fail.
  bad.accessed.hour = 25;
  bad.modified.year = 2015;
  std::string why;
  EXPECT_FALSE(WriteFileTimes(path, bad, &why));
  EXPECT_EQ(why, "时间超出范围");
  EXPECT_EQ(ReadFileTimes(path).modified, wanted.modified);

  // A creation time cannot be set here: the row fails, the other two times are written.
  FileTimes created = ReadFileTimes(path);
  created.created.year -= 1;
  created.modified.year = 2010;
  bool written = false;
  // The reason is stored through the third argument, and the fourth tells whether anything reached
  // the file.
  EXPECT_FALSE(WriteFileTimes(path, created, &why, &written));
  EXPECT_TRUE(written);
  EXPECT_EQ(why, "本系统不能修改文件的创建时间");
  EXPECT_EQ(ReadFileTimes(path).modified.year, 2010);

  EXPECT_FALSE(WriteFileTimes(dir.path() + "/missing", wanted));
}

// EnsureDirectory creates every missing level, accepts a trailing slash and a folder that already
// exists, and fails where a level is a file, leaving the file untouched.
TEST(EnsureDirectory, CreatesEveryMissingLevel) {
  TempDir dir;
  EXPECT_TRUE(EnsureDirectory(dir.path() + "/a/中文/c/"));
  EXPECT_TRUE(IsDirectory(dir.path() + "/a/中文/c"));
  EXPECT_TRUE(EnsureDirectory(dir.path() + "/a"));
  dir.File("file", "x");
  EXPECT_FALSE(EnsureDirectory(dir.path() + "/file/sub"));
  EXPECT_EQ(test::ReadFile(dir.path() + "/file"), "x");
}

// Copying or moving folder x into its own x/sub fails with 1. The folder's contents and the row's
// path stay as they were after each of the two runs.
TEST(FileOperations, FolderIsNotCopiedIntoItself) {
  Fixture f;
  f.dir.File("x/inner.txt", "inner");
  f.Add("x", true, true);
  f.chosen = f.dir.Folder("x/sub");
  for (FileOperationKind kind : {FileOperationKind::Copy, FileOperationKind::Move}) {
    EXPECT_EQ(f.Run(kind), 1) << static_cast<int>(kind);
    EXPECT_FALSE(PathExists(f.P("x/sub/x"))) << static_cast<int>(kind);
    EXPECT_EQ(test::ReadFile(f.P("x/inner.txt")), "inner");
    EXPECT_EQ(f.t.ws.list.FullPath(0), f.P("x"));
  }
}

}  // namespace
}  // namespace velnor
