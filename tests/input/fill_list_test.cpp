/*
 * Tests how the file list gets filled: ReadTreeFolder reads a chosen folder, DropItems takes
 * dropped paths, and OpenCommandLinePath and CommandLineFolder handle a path given at start. Each
 * test builds files in a TempDir and sets panel options through ws.panel.Set with "真" or "假". It
 * then runs a fill and checks the kColName cells, the tick marks, the status text and the notices
 * recorded by HookedNotices. Stops and pauses are triggered from inside a running fill, either by
 * onBalloon when a balloon with a given title shows or by the icon namer the list calls as it adds
 * rows.
 */
#include <memory>
#include "input/fill_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include <cstdio>
#include <thread>

#include "input/drop.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;

// Recorded notices that can also press the reading panel's buttons when a given balloon shows.
class HookedNotices : public test::RecordingNotices {
 public:
  // The balloon is recorded before the hook runs, so a balloon whose hook stops or pauses the task
  // still shows up in Has and Taken.
  void TrayBalloon(const std::string& title, const std::string& text, BalloonIcon icon) override {
    RecordingNotices::TrayBalloon(title, text, icon);
    if (onBalloon) onBalloon(title);
  }
  // Left empty by default, so a test that never sets it only records.
  std::function<void(const std::string&)> onBalloon;
};

// Presses "停止" when the list asks for its n-th icon name (one per row here: each new
// extension asks once).
IconNamer StoppingIcons(TaskState& task, int stopAt) {
  // The counter sits in a shared_ptr so every copy of the returned lambda shares one count. The
  // task is captured by reference, so the namer must be cleared before that TaskState could go
  // away.
  auto queries = std::make_shared<int>(0);
  return [&task, stopAt, queries](const std::string&, bool) {
    // With stopAt 2 and four rows of distinct extensions, the stop comes while the second row is
    // being added, and that row is still kept (see the check after the read).
    if (++*queries == stopAt) task.RequestStop();
    return std::string("unknown");
  };
}

class FillListTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so notices exists before ws takes it. The settings
  // folder points at a fresh temporary folder, so no settings carry over between tests.
  FillListTest() : ws(notices) { ws.configFolder = config.path(); }

  // ASSERT inside a void helper only leaves the helper; the calling test keeps running after a
  // failed Set, with the failure recorded.
  void Set(const char* name, const char* value) { ASSERT_TRUE(ws.panel.Set(name, value)) << name; }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (int r = 0; r < ws.list.RowCount(); ++r) names.push_back(ws.list.Cell(r, kColName));
    return names;
  }
  bool AllTicked() const {
    for (int r = 0; r < ws.list.RowCount(); ++r)
      if (!ws.list.Ticked(r)) return false;
    return true;
  }
  // root{x.txt, s1{y.txt, s2{z.txt}}}
  std::string Tree() {
    // The returned path has no trailing slash, while the folder cell of a row ends in "/", as the
    // last check of ReadingOrders shows.
    dir.File("root/x.txt");
    dir.File("root/s1/y.txt");
    dir.File("root/s1/s2/z.txt");
    return dir.path() + "/root";
  }

  TempDir dir;
  TempDir config;
  HookedNotices notices;
  Workspace ws;
};

using NameList = std::vector<std::string>;

TEST_F(FillListTest, ReadingOrders) {
  struct Case {
    bool apply, recurse, ignoreFolders, ignoreFiles;
    NameList expected;
  };
  // The second case turns recursion and folder skipping on but leaves the apply switch off, and
  // gets the same rows as the first. The fifth case shows that with files skipped, s2 is still
  // reached through s1. The order is each folder's own entries, then the entries of its
  // subfolders.
  const Case cases[] = {
      {false, false, false, false, {"x.txt", "s1"}},
      {false, true, true, false, {"x.txt", "s1"}},  // the options govern drops only
      {true, true, false, false, {"x.txt", "s1", "y.txt", "s2", "z.txt"}},
      {true, true, true, false, {"x.txt", "y.txt", "z.txt"}},
      {true, true, false, true, {"s1", "s2"}},
      {true, false, false, true, {"s1"}},
  };
  std::string root = Tree();
  // The list is not cleared between cases, yet each case expects only its own rows, so each read
  // here replaces the list.
  for (const Case& c : cases) {
    Set("选择框拖放_应用到目录树输入", c.apply ? "真" : "假");
    Set("选择框拖放_遍历子目录", c.recurse ? "真" : "假");
    Set("选择框拖放_忽略目录", c.ignoreFolders ? "真" : "假");
    Set("选择框拖放_忽略文件", c.ignoreFiles ? "真" : "假");
    ReadTreeFolder(ws, root);
    EXPECT_EQ(RowNames(), c.expected) << c.apply << c.recurse << c.ignoreFolders << c.ignoreFiles;
    EXPECT_TRUE(AllTicked());
    EXPECT_EQ(ws.task.Active(), TaskKind::None);
  }
  // After the last case, row 0 is s1, whose folder cell is the read folder plus "/".
  EXPECT_EQ(ws.list.Cell(0, kColFolder), root + "/");
}

TEST_F(FillListTest, FilesBeforeFoldersEachSortedByName) {
  for (const char* n :
       {"b.txt", "A.txt", "c10.txt", "第十集.txt", "中文.txt", "c9.txt", "第２集.txt"})
    dir.File(std::string("r/") + n);
  dir.Folder("r/zz");
  dir.Folder("r/Bb");
  ReadTreeFolder(ws, dir.path() + "/r");
  // Files come before folders, and letter case is ignored ("A.txt" before "b.txt", "Bb" before
  // "zz"). Digit runs compare as numbers, so "c9.txt" comes before "c10.txt".
  EXPECT_EQ(RowNames(), (NameList{"A.txt", "b.txt", "c9.txt", "c10.txt", "第２集.txt", "第十集.txt",
                                  "中文.txt", "Bb", "zz"}));
}

// The names of a large folder share a long beginning, which the sort passes over; the order is
// the same: letter case ignored first, a name that ends early before a longer one.
TEST_F(FillListTest, LargeFolderSortsAsASmallOne) {
  NameList expected = {"IMG_", "IMG_0000", "IMG_0000.jpg", "img_0000.JPG", "IMG_0000.jpga"};
  // Adds IMG_0001.jpg through IMG_4199.jpg; the four-digit padding makes text order and number
  // order the same.
  for (int i = 1; i < 4200; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.jpg", i);
    expected.push_back(name);
  }
  expected.push_back("Img_中文.jpg");
  // Made in an order far from the sorted one; empty files, made without a safe write's sync.
  const std::string big = dir.Folder("big") + "/";
  // The files are created in the reverse of the expected order.
  for (auto it = expected.rbegin(); it != expected.rend(); ++it)
    ::close(::open(ToDiskPath(big + *it).c_str(), O_CREAT | O_WRONLY, 0644));
  ReadTreeFolder(ws, dir.path() + "/big");
  EXPECT_EQ(RowNames(), expected);
}

TEST_F(FillListTest, LinksToFoldersAreRowsAndNeverFollowed) {
  std::string root = Tree();
  // The link inside s1 points back at root, so a read that followed it would list the tree again.
  ASSERT_TRUE(CreateSymbolicLink(root, root + "/s1/back"));
  Set("选择框拖放_应用到目录树输入", "真");
  Set("选择框拖放_遍历子目录", "真");
  ReadTreeFolder(ws, root);
  // "back" sits among s1's files, before y.txt and before the folder s2, and nothing under the
  // link is read.
  EXPECT_EQ(RowNames(), (NameList{"x.txt", "s1", "back", "y.txt", "s2", "z.txt"}));
}

TEST_F(FillListTest, HiddenFilesAreListed) {
  dir.File("r/.hidden");
  dir.File("r/seen");
  ReadTreeFolder(ws, dir.path() + "/r");
  EXPECT_EQ(RowNames(), (NameList{".hidden", "seen"}));
}

TEST_F(FillListTest, SecondReadAppendsAndTicksEveryRow) {
  dir.File("a/1.txt");
  dir.File("b/2.txt");
  dir.File("b/3.txt");
  Set("读入列表前清空", "假");
  ReadTreeFolder(ws, dir.path() + "/a");
  // Unticks the first row so the check after the second read shows that earlier rows get ticked
  // again.
  ws.list.SetTicked(0, false);
  // Taken empties the record, so the Has check below only sees notices from the second read.
  notices.Taken();
  ReadTreeFolder(ws, dir.path() + "/b");
  EXPECT_EQ(RowNames(), (NameList{"1.txt", "2.txt", "3.txt"}));
  EXPECT_TRUE(AllTicked());
  // The count is 3, the whole list, not the two rows just read. rfind with position 0 is a
  // starts-with test, because the timing that follows varies.
  EXPECT_EQ(ws.status.Get().rfind("共载入 3 个文件\r\n总消耗 ", 0), 0u) << ws.status.Get();
  EXPECT_TRUE(notices.Has("balloon", "载入列表完毕"));

  Set("读入列表前清空", "真");
  ReadTreeFolder(ws, dir.path() + "/a");
  EXPECT_EQ(RowNames(), (NameList{"1.txt"}));
}

TEST_F(FillListTest, EmptyFolderLeavesTheListAlone) {
  dir.File("a/1.txt");
  dir.Folder("empty");
  ReadTreeFolder(ws, dir.path() + "/a");
  notices.Taken();
  ReadTreeFolder(ws, dir.path() + "/empty");
  EXPECT_EQ(RowNames(), (NameList{"1.txt"}));
  // Exactly one notice, and the row from the earlier read is still there.
  auto taken = notices.Taken();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].title, "不存在子目录数据");
  EXPECT_EQ(taken[0].text, "您选择的目录下不存在子目录数据！");
}

TEST_F(FillListTest, TellsTheWindowOnceTheRowsAndStatisticsAreIn) {
  dir.File("a/1.txt");
  std::vector<std::string> statuses;
  // Runs while the fill ends. By then the rows are in, the task no longer counts as running and
  // the status already holds the statistics; it must be called exactly once.
  ws.taskFinished = [&](FinishedTask task) {
    EXPECT_EQ(task, FinishedTask::Filling);
    EXPECT_EQ(ws.list.RowCount(), 1);
    EXPECT_FALSE(ws.task.Running());
    statuses.push_back(ws.status.Get());
  };
  ReadTreeFolder(ws, dir.path() + "/a");
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].rfind("共载入 1 个文件", 0), 0u);
}

TEST_F(FillListTest, ExistingRenameRecordIsAskedAbout) {
  dir.File("a/1.txt");
  dir.File("b/2.txt");
  ReadTreeFolder(ws, dir.path() + "/a");
  // The rename leaves an undo record, which makes the next read ask first. Cancel keeps both the
  // rows and the undo; Ok reads and drops the undo.
  ASSERT_TRUE(test::RenameAsARun(ws, {{0, "renamed.txt"}}));

  notices.answer = MessageAnswer::Cancel;
  ReadTreeFolder(ws, dir.path() + "/b");
  EXPECT_TRUE(notices.Has("message", "更名记录已存在！"));
  EXPECT_EQ(RowNames(), (NameList{"renamed.txt"}));
  EXPECT_TRUE(test::HasUndo(ws));

  notices.answer = MessageAnswer::Ok;
  ReadTreeFolder(ws, dir.path() + "/b");
  EXPECT_EQ(RowNames(), (NameList{"2.txt"}));
  EXPECT_FALSE(test::HasUndo(ws));
}

TEST_F(FillListTest, BusyReadsNothing) {
  dir.File("a/1.txt");
  // The test holds a Run task so the read finds the workspace busy; End releases it for the
  // fixture.
  ASSERT_TRUE(ws.task.TryBegin(TaskKind::Run));
  ReadTreeFolder(ws, dir.path() + "/a");
  EXPECT_EQ(ws.list.RowCount(), 0);
  EXPECT_TRUE(notices.Has("balloon", "当前有任务"));
  ws.task.End();
}

TEST_F(FillListTest, StopWhileCollectingAddsNothing) {
  std::string root = Tree();
  Set("选择框拖放_应用到目录树输入", "真");
  Set("选择框拖放_遍历子目录", "真");
  // A stop during collecting adds no rows and shows no finish balloon. The control returns to Idle
  // so that no stop request is left for the next task.
  notices.onBalloon = [&](const std::string& title) {
    if (title == "正在计算子目录") ws.task.RequestStop();
  };
  ReadTreeFolder(ws, root);
  EXPECT_EQ(ws.list.RowCount(), 0);
  EXPECT_FALSE(notices.Has("balloon", "载入列表完毕"));
  EXPECT_EQ(ws.task.Active(), TaskKind::None);
  EXPECT_EQ(ws.task.control(), TaskControl::Idle);
}

TEST_F(FillListTest, StopWhileFillingKeepsTheRowsAdded) {
  for (const char* n : {"a.t1", "b.t2", "c.t3", "d.t4"}) dir.File(std::string("r/") + n);
  ws.list.SetIconNamer(StoppingIcons(ws.task, 2));
  ReadTreeFolder(ws, dir.path() + "/r");
  // Clears the namer, whose lambda holds ws.task by reference.
  ws.list.SetIconNamer(nullptr);
  // The rows added before the stop are kept, and the finish balloon and statistics count only
  // those 2.
  EXPECT_EQ(RowNames(), (NameList{"a.t1", "b.t2"}));
  EXPECT_TRUE(AllTicked());
  EXPECT_TRUE(notices.Has("balloon", "载入列表完毕"));
  EXPECT_EQ(ws.status.Get().rfind("共载入 2 个文件", 0), 0u);
  EXPECT_EQ(ws.task.Active(), TaskKind::None);
}

TEST_F(FillListTest, PauseWhileCollectingWaitsThenGoesOn) {
  std::string root = Tree();
  Set("选择框拖放_应用到目录树输入", "真");
  Set("选择框拖放_遍历子目录", "真");
  std::thread resumer;
  notices.onBalloon = [&](const std::string& title) {
    // The pause is set from inside the read. The paused balloon then starts a thread that resumes
    // after 50 ms, and the read goes on to all 5 rows.
    if (title == "正在计算子目录") ws.task.SetPaused(true);
    if (title == "已暂停")
      resumer = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ws.task.SetPaused(false);
      });
  };
  ReadTreeFolder(ws, root);
  // The resumer must be joined before it goes out of scope, because destroying a joinable
  // std::thread calls std::terminate.
  if (resumer.joinable()) resumer.join();
  EXPECT_EQ(ws.list.RowCount(), 5);
  bool paused = false;
  // Keeps the verdict of the last paused notice, if there are several.
  for (const test::Notice& n : notices.Taken())
    if (n.title == "已暂停")
      paused = n.text == "您已暂停了计算操作。\r\n您现在可以做的就是继续或者停止。";
  EXPECT_TRUE(paused);
}

TEST_F(FillListTest, NamesNotInUtf8AreReadWithTheirBytesAndCounted) {
  dir.File("r/good.txt");
  // The name's bytes are not valid UTF-8. The row's name must map back through ToDiskPath to those
  // same bytes, and the status counts one such name.
  const std::string bytes = "bad\xff\xfe.txt";
  int fd = ::open((ToDiskPath(dir.path() + "/r/") + bytes).c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ReadTreeFolder(ws, dir.path() + "/r");
  ASSERT_EQ(ws.list.RowCount(), 2);
  // A set, because the test does not fix the order of the two rows.
  std::set<std::string> onDisk;
  for (int r = 0; r < 2; ++r) onDisk.insert(ToDiskPath(ws.list.Cell(r, kColName)));
  EXPECT_EQ(onDisk, (std::set<std::string>{"good.txt", bytes}));
  EXPECT_NE(ws.status.Get().find("其中 1 个名称不是 UTF-8 编码"), std::string::npos) << ws.status.Get();
}

TEST_F(FillListTest, RefusedRegexIsExplainedAndReadsNothing) {
  dir.File("r/a.txt");
  Set("选择框允许过滤", "真");
  Set("选择框按正则", "真");
  // "a(" cannot compile. The read adds nothing but still ends with the finish balloon, plus a
  // popup that explains.
  Set("编辑框按正则元文本", "a(");
  ReadTreeFolder(ws, dir.path() + "/r");
  EXPECT_EQ(ws.list.RowCount(), 0);
  EXPECT_TRUE(notices.Has("popup", "正则元文本无效"));
  EXPECT_TRUE(notices.Has("balloon", "载入列表完毕"));
}

TEST(FillStatistics, NoRowsMeansNoAverage) {
  // With zero rows the average is 0 rather than a division by zero. 1500 ms shows as 1.5 秒, and
  // 1500 / 4 gives 375 ms per row.
  EXPECT_EQ(FillStatisticsText(0, 12), "共载入 0 个文件\r\n总消耗 12 毫秒\r\n平均每条 0 毫秒");
  EXPECT_EQ(FillStatisticsText(4, 1500), "共载入 4 个文件\r\n总消耗 1.5 秒\r\n平均每条 375 毫秒");
}

// --- Drops ------------------------------------------------------------------------------------

TEST_F(FillListTest, DroppedFilesAreNeverFiltered) {
  std::vector<std::string> files = {dir.File("c.txt"), dir.File("a.jpg"), dir.File("b.txt")};
  Set("选择框允许过滤", "真");
  Set("选择框按通配", "真");
  Set("编辑框按通配元文本", "*.gif");
  DropItems(ws, files);
  // The rows keep the drop order c, a, b unsorted, and the *.gif filter, which would reject all
  // three, is not applied.
  EXPECT_EQ(RowNames(), (NameList{"c.txt", "a.jpg", "b.txt"}));
  EXPECT_TRUE(AllTicked());
}

TEST_F(FillListTest, DroppedFolderOptions) {
  struct Case {
    bool descend, ignoreFolders, skipDropped;
    NameList expected;
  };
  // With descend off, the dropped folder is one row, and skipDropped removes even that. Ignoring
  // folders drops s1 and s2 but keeps the dropped root unless skipDropped is also on.
  const Case cases[] = {
      {false, false, false, {"root"}},
      {false, false, true, {}},
      {true, false, false, {"root", "x.txt", "s1", "y.txt", "s2", "z.txt"}},
      {true, true, false, {"root", "x.txt", "y.txt", "z.txt"}},
      {true, true, true, {"x.txt", "y.txt", "z.txt"}},
  };
  std::string root = Tree();
  std::string loose = dir.File("loose.txt");
  // Clear-on-drop is on, so each case's drop replaces the rows of the one before.
  Set("拖放列表前清空", "真");
  for (const Case& c : cases) {
    Set("选择框拖放_遍历子目录", c.descend ? "真" : "假");
    Set("选择框拖放_忽略目录", c.ignoreFolders ? "真" : "假");
    Set("选择框拖放_忽略首层目录", c.skipDropped ? "真" : "假");
    DropItems(ws, {loose, root});
    NameList expected = c.expected;
    expected.insert(expected.begin(), "loose.txt");  // a dropped file is always taken
    EXPECT_EQ(RowNames(), expected) << c.descend << c.ignoreFolders << c.skipDropped;
  }
}

TEST_F(FillListTest, DropThatYieldsNothingKeepsTheList) {
  dir.File("a/1.txt");
  std::string empty = dir.Folder("empty");
  ReadTreeFolder(ws, dir.path() + "/a");
  Set("拖放列表前清空", "真");
  Set("选择框拖放_忽略首层目录", "真");
  // The drop yields nothing, so the old row stays even though clear-on-drop is on.
  DropItems(ws, {empty});
  EXPECT_EQ(RowNames(), (NameList{"1.txt"}));
  EXPECT_TRUE(notices.Has("balloon", "不存在子目录数据"));
}

TEST_F(FillListTest, DropAppendsUnlessAskedToClear) {
  std::string a = dir.File("a.txt"), b = dir.File("b.txt");
  DropItems(ws, {a});
  DropItems(ws, {b});
  EXPECT_EQ(RowNames(), (NameList{"a.txt", "b.txt"}));
  Set("拖放列表前清空", "真");
  DropItems(ws, {a});
  EXPECT_EQ(RowNames(), (NameList{"a.txt"}));
}

TEST_F(FillListTest, DropWhileBusyIsRefusedWhole) {
  std::vector<std::string> files = {dir.File("a.txt"), dir.File("b.txt")};
  ASSERT_TRUE(ws.task.TryBegin(TaskKind::Run));
  DropItems(ws, files);
  ws.task.End();
  EXPECT_EQ(ws.list.RowCount(), 0);
  EXPECT_TRUE(notices.Has("balloon", "当前有任务"));
  // The next drop is complete on its own; nothing of the refused one lingers.
  DropItems(ws, {files[1]});
  EXPECT_EQ(RowNames(), (NameList{"b.txt"}));
}

// --- Command line -----------------------------------------------------------------------------

TEST_F(FillListTest, CommandLineReadsTheFolderOrTheFilesFolder) {
  std::string file = dir.File("cmd/x.txt");
  dir.File("cmd/y.txt");
  std::string shown;
  auto show = [&](const std::string& folder) { shown = folder; };

  // An empty path returns "", reads nothing and raises no notice.
  EXPECT_EQ(OpenCommandLinePath(ws, "", show), "");
  EXPECT_EQ(ws.list.RowCount(), 0);
  EXPECT_TRUE(notices.Taken().empty());

  // A file path reads the folder that holds it; the folder is both returned and passed to show.
  EXPECT_EQ(OpenCommandLinePath(ws, file, show), dir.path() + "/cmd");
  EXPECT_EQ(shown, dir.path() + "/cmd");
  EXPECT_EQ(RowNames(), (NameList{"x.txt", "y.txt"}));

  EXPECT_EQ(CommandLineFolder(dir.path() + "/cmd"), dir.path() + "/cmd");
  // The last part need not exist: a missing file still gives its parent, and a file directly under
  // "/" gives "/".
  EXPECT_EQ(CommandLineFolder(dir.path() + "/cmd/missing.txt"), dir.path() + "/cmd");
  EXPECT_EQ(CommandLineFolder("/file-at-root"), "/");
}

// The file manager hands over a linked folder by the link's own path: that folder is read, not
// the one holding the link.
TEST_F(FillListTest, CommandLineFolderReachedThroughALink) {
  dir.File("real/x.txt");
  std::string link = dir.path() + "/linked";
  // The link's own path is returned and read, with no show callback passed.
  ASSERT_EQ(symlink(ToDiskPath(dir.path() + "/real").c_str(), ToDiskPath(link).c_str()), 0);
  EXPECT_EQ(CommandLineFolder(link), link);
  EXPECT_EQ(OpenCommandLinePath(ws, link), link);
  EXPECT_EQ(RowNames(), (NameList{"x.txt"}));
}

}  // namespace
}  // namespace velnor
