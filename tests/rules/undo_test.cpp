/*
 * Checks that Undo restores what the last journalled execute run changed: names (including chains
 * and folders with rows below them), file attributes, ID3 tags of either version and file times,
 * along with the list cells. Undo returns the count of entries it could not restore and lists them
 * in one popup. A missing journal or a running task gets a balloon instead. RenamedFiles uses
 * test::RenameAsARun to journal plain renames without the rule engine, while RecordingEngine feeds
 * RenameRun directly to show that only an execute replaces the journal.
 */
#include "rules/undo.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/file_operations.h"
#include "core/rename_run.h"
#include "platform/file_text.h"
#include "rules/engine.h"
#include "support/test_support.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;

// A list of files, each holding its old name, renamed by one journalled run.
struct RenamedFiles {
  TempDir dir;
  TestWorkspace t;
  // Pairs each row index, as AddFileRow returned it, with the name the run gives that row.
  std::vector<std::pair<int, std::string>> renames;
  void Add(const std::string& oldName, const std::string& newName) {
    // The content is the old name, so after undo reading a path proves the right file came back to
    // it.
    dir.File(oldName, oldName);
    renames.push_back({t.ws.list.AddFileRow(Path(oldName), t.ws.panel.Columns()), newName});
  }
  // ASSERT inside a void helper only leaves this helper; the calling test carries on even if the
  // run failed.
  void Rename() { ASSERT_TRUE(test::RenameAsARun(t.ws, renames)); }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
};

TEST(Undo, RestoresNamesOnceThenRefuses) {
  RenamedFiles f;
  f.Add("a", "A");
  f.Add("中文", "改名😀");
  f.Add("c", "C");
  f.Rename();
  int finished = 0;
  // Counts task-finished callbacks to show one successful undo reports FinishedTask::Undo exactly
  // once.
  f.t.ws.taskFinished = [&](FinishedTask task) {
    EXPECT_EQ(task, FinishedTask::Undo);
    ++finished;
  };
  EXPECT_EQ(Undo(f.t.ws), 0);
  EXPECT_EQ(finished, 1);
  // All three rows, the non-ASCII name included, return, and the list cell is renamed back as
  // well.
  for (const char* n : {"a", "中文", "c"}) EXPECT_EQ(test::ReadFile(f.Path(n)), n);
  EXPECT_FALSE(PathExists(f.Path("A")));
  EXPECT_EQ(f.t.ws.list.Cell(1, kColName), "中文");
  EXPECT_FALSE(test::HasUndo(f.t.ws));
  EXPECT_TRUE(f.t.notices.Taken().empty());

  // The journal is spent after one undo: the second call changes nothing, returns 0 and gives one
  // balloon notice.
  EXPECT_EQ(Undo(f.t.ws), 0);
  auto n = f.t.notices.Taken();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].title, "不能撤销");
  EXPECT_EQ(n[0].text, "当前不能撤销，因为尚未有更名记录或更名记录已被删除！");
}

TEST(Undo, FailedEntryIsReportedAndOthersRestored) {
  RenamedFiles f;
  f.Add("a", "A");
  f.Add("b", "B");
  f.Add("c", "C");
  f.Rename();
  // Recreating "b" blocks just that entry: the other two are restored, B keeps its content and its
  // row keeps the name B.
  f.dir.File("b", "in the way");  // the old name is taken meanwhile
  EXPECT_EQ(Undo(f.t.ws), 1);
  EXPECT_EQ(test::ReadFile(f.Path("a")), "a");
  EXPECT_EQ(test::ReadFile(f.Path("c")), "c");
  EXPECT_EQ(test::ReadFile(f.Path("b")), "in the way");
  EXPECT_EQ(test::ReadFile(f.Path("B")), "b");
  EXPECT_EQ(f.t.ws.list.Cell(1, kColName), "B");
  auto n = f.t.notices.Taken();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].kind, "popup");
  EXPECT_EQ(n[0].title, "撤销失败");
  // The popup counts the failures and lists each as the current name and the name it could not
  // return to, after a blank line.
  EXPECT_EQ(n[0].text, "有 1 个项目无法恢复！具体请看：\r\n\r\n【B】恢复到【b】");
  // The counters are left clean for the next task.
  EXPECT_EQ(f.t.ws.task.failures(), 0);
  // A partly failed undo still consumes the journal.
  EXPECT_FALSE(test::HasUndo(f.t.ws));
}

TEST(Undo, AChainOfRenamesComesBackWhole) {
  TempDir dir;
  TestWorkspace t;
  // Numbering from the top renames 1->2, 2->3, 3->4: the run makes 3->4 first, then 2->3, then
  // 1->2, each name free in turn.
  std::vector<std::pair<int, std::string>> renames;
  // Each file holds its own number, so after the run "4" holds "3".
  for (const char* n : {"1", "2", "3"})
    renames.push_back({t.ws.list.AddFileRow(dir.File(n, n), t.ws.panel.Columns()),
                       std::to_string(std::stoi(n) + 1)});
  ASSERT_TRUE(test::RenameAsARun(t.ws, renames));
  ASSERT_EQ(test::ReadFile(dir.path() + "/4"), "3");
  // Undo must move "2" back to "1" before "3" can become "2", and that before "4" can become "3";
  // all three coming back shows that order was kept.
  EXPECT_EQ(Undo(t.ws), 0);
  for (const char* n : {"1", "2", "3"}) EXPECT_EQ(test::ReadFile(dir.path() + "/" + n), n);
  EXPECT_FALSE(PathExists(dir.path() + "/4"));
}

TEST(Undo, FollowsRowsThroughSortingAndPutsBackFilesWhoseRowIsGone) {
  RenamedFiles f;
  f.Add("a", "x1");
  f.Add("b", "x2");
  f.Add("c", "x3");
  f.Rename();
  // Reverse the rows, then drop the one that was first.
  f.t.ws.list.SortRows([](const FileRow& l, const FileRow& r) { return l.id > r.id; });
  ASSERT_EQ(f.t.ws.list.Cell(0, kColName), "x3");
  // After the reverse, index 2 is x1's row.
  f.t.ws.list.RemoveRow(2);  // x1
  EXPECT_EQ(Undo(f.t.ws), 0);
  EXPECT_EQ(test::ReadFile(f.Path("b")), "b");
  EXPECT_EQ(test::ReadFile(f.Path("c")), "c");
  // Its row is gone, not its file: the journal puts it back all the same.
  EXPECT_EQ(test::ReadFile(f.Path("a")), "a");
  EXPECT_FALSE(PathExists(f.Path("x1")));
  // The two rows that remain are renamed back in their new order, c first.
  EXPECT_EQ(f.t.ws.list.Cell(0, kColName), "c");
  EXPECT_EQ(f.t.ws.list.Cell(1, kColName), "b");
}

TEST(Undo, LeavesAFileMovedSinceWhereItIs) {
  RenamedFiles f;
  f.Add("a", "A");
  f.Rename();
  std::string moved = f.dir.Folder("moved");
  ASSERT_TRUE(MovePath(f.Path("A"), moved + "/A"));
  // The folder cell points at the new place too, yet undo still fails: it looks where the run left
  // the file.
  f.t.ws.list.SetCell(0, kColFolder, moved + "/");
  // The journal knows where the run left it, and no file stands there now.
  EXPECT_EQ(Undo(f.t.ws), 1);
  EXPECT_EQ(test::ReadFile(moved + "/A"), "a");
}

TEST(Undo, AttributesComeBackAndAFileChangedSinceIsAFailure) {
  TempDir dir;
  TestWorkspace t;
  std::string path = dir.File("song.mp3", "x");
  // Archive alone is the starting attribute, so after undo the attributes must equal it exactly.
  ASSERT_TRUE(SetAttributes(path, kAttrArchive));
  int row = t.ws.list.AddFileRow(path, t.ws.panel.Columns());
  t.ws.list.SetAllChecks(1);
  t.ws.activeTab = kTabAttributes;
  // Turning on the attributes column and the read-only checkbox makes the run add read-only.
  ASSERT_TRUE(t.ws.panel.Set("文件属性", "真"));
  ASSERT_TRUE(t.ws.panel.Set("选择框属性只读", "真"));
  RunRules(t.ws, RunMode::Execute);
  ASSERT_EQ(GetAttributes(path) & kAttrReadOnly, kAttrReadOnly);
  EXPECT_EQ(Undo(t.ws), 0);
  EXPECT_EQ(GetAttributes(path), kAttrArchive);
  // The attributes column text is refreshed too.
  EXPECT_EQ(t.ws.list.Cell(row, kColAttributes), "存档");
  EXPECT_FALSE(test::HasUndo(t.ws));

  // The same run again, and the file replaced by another before the undo.
  RunRules(t.ws, RunMode::Execute);
  // The original is moved aside and a new file takes its path; undo treats that as a changed file
  // and refuses it.
  ASSERT_TRUE(RenamePath(path, path + ".kept"));
  dir.File("song.mp3", "another");
  EXPECT_EQ(Undo(t.ws), 1);
  auto n = t.notices.Taken();
  ASSERT_FALSE(n.empty());
  // An attribute entry is listed by file name only, with no target name.
  EXPECT_EQ(n.back().text, "有 1 个项目无法恢复！具体请看：\r\n\r\n【song.mp3】");
}

// An MP3 file: a frame header and some audio.
const std::string kAudio = std::string("\xff\xfb\x90\x00", 4) + std::string(200, '\x33');

TEST(Undo, EveryTagARunChangedComesBackOfBothVersions) {
  struct Case {
    const char* copyKind;
    bool hadId3v2;
  };
  // The cases are swap, copy v1 to v2 and copy v2 to v1. Only the v1-to-v2 case starts without an
  // ID3v2 tag, so only there does the run add one.
  for (Case c : {Case{"单选框交换标签", true}, Case{"单选框版本1到版本2", false},
                 Case{"单选框版本2到版本1", true}}) {
    TempDir dir;
    TestWorkspace t;
    std::string path = dir.File("song.mp3", kAudio);
    Id3v1Tag v1;
    v1.field[1] = "一号";
    ASSERT_TRUE(WriteId3v1(path, v1));
    Id3v2Tag v2;
    if (c.hadId3v2) {
      v2.field[1] = "二号";
      v2.field[2] = "歌手";
      ASSERT_TRUE(WriteId3v2(path, v2));
    }
    Id3v1Tag v1Before;
    Id3v2Tag v2Before;
    ASSERT_TRUE(ReadId3v1(path, v1Before));
    // The result is ignored because the file may have no ID3v2 tag; a value is still needed to
    // compare after undo.
    ReadId3v2(path, v2Before);

    t.ws.list.AddFileRow(path, t.ws.panel.Columns());
    t.ws.list.SetAllChecks(1);
    t.ws.activeTab = kTabTags;
    ASSERT_TRUE(t.ws.panel.Set("单选框标签复制", "真"));
    ASSERT_TRUE(t.ws.panel.Set(c.copyKind, "真"));
    RunRules(t.ws, RunMode::Execute);
    ASSERT_EQ(t.ws.task.failures(), 0) << c.copyKind << t.ws.task.failureText();

    EXPECT_EQ(Undo(t.ws), 0) << c.copyKind;
    Id3v1Tag v1After;
    Id3v2Tag v2After;
    ASSERT_TRUE(ReadId3v1(path, v1After));
    EXPECT_EQ(v1After, v1Before) << c.copyKind;
    // A tag the run added is gone again.
    EXPECT_EQ(ReadId3v2(path, v2After), c.hadId3v2) << c.copyKind;
    EXPECT_EQ(v2After, v2Before) << c.copyKind;
    if (!c.hadId3v2) {
      // An ID3v2 tag sits at the start of the file, so once the added tag is gone the file must
      // begin with the audio bytes again.
      EXPECT_EQ(test::ReadFile(path).substr(0, kAudio.size()), kAudio);
    }
  }
}

TEST(Undo, AFolderRenamedWithTheRowsBelowItComesBackWhole) {
  // As a recursive read lists them: the folder before what it holds; sorted backwards, after.
  // With the type column hidden the rows do not say which of them is a folder.
  for (int variant = 0; variant < 4; ++variant) {
    // Even variants list the folder before its contents, odd ones after; the first two show the
    // type column, the last two hide it.
    const bool folderFirst = variant % 2 == 0, typeShown = variant < 2;
    TempDir dir;
    TestWorkspace t;
    t.ws.panel.Set("文件类型", typeShown ? "真" : "假");
    auto p = [&](const std::string& relative) { return dir.path() + "/" + relative; };
    dir.File("qd/qa.txt", "a");
    dir.File("qd/qs/qb.txt", "b");
    std::vector<std::string> paths = {p("qd"), p("qd/qa.txt"), p("qd/qs"), p("qd/qs/qb.txt")};
    if (!folderFirst) std::reverse(paths.begin(), paths.end());
    for (const std::string& path : paths) t.ws.list.AddFileRow(path, t.ws.panel.Columns());
    t.ws.list.SetAllChecks(1);
    t.ws.activeTab = kTabReplace;
    t.ws.panel.Set("编辑框替换源", "q");
    t.ws.panel.Set("编辑框替换标", "z");

    RunRules(t.ws, RunMode::Execute);
    EXPECT_EQ(t.ws.task.failures(), 0) << t.ws.task.failureText();
    EXPECT_EQ(test::ReadFile(p("zd/za.txt")), "a");
    EXPECT_EQ(test::ReadFile(p("zd/zs/zb.txt")), "b");
    // Each row's full path still exists after the run, so the rows below the renamed folder had
    // their folder cells moved to zd as well.
    for (int row = 0; row < 4; ++row)
      EXPECT_TRUE(PathExists(t.ws.list.FullPath(row))) << t.ws.list.FullPath(row);

    EXPECT_EQ(Undo(t.ws), 0);
    EXPECT_EQ(test::ReadFile(p("qd/qa.txt")), "a");
    EXPECT_EQ(test::ReadFile(p("qd/qs/qb.txt")), "b");
    EXPECT_FALSE(PathExists(p("zd")));
    // Rows keep their order, and each full path is back to the one it was added with.
    for (int row = 0; row < 4; ++row) EXPECT_EQ(t.ws.list.FullPath(row), paths[row]);
  }
}

TEST(Undo, RestoresTimesAndTheirColumns) {
  TempDir dir;
  TestWorkspace t;
  std::string path = dir.File("a.txt", "x");
  CalendarTime when{2021, 3, 0, 4, 5, 6, 7, 890};
  ASSERT_TRUE(SetAccessAndWriteTimes(path, &when, &when));
  // Expectations use the times read back after setting, which is what the run found before
  // changing them.
  FileTimes old = ReadFileTimes(path);
  int row = t.ws.list.AddFileRow(path, t.ws.panel.Columns());
  t.ws.list.SetAllChecks(1);
  t.ws.activeTab = kTabTimes;
  for (const char* c : {"创建日期", "访问日期", "修改日期"}) t.ws.panel.Set(c, "真");
  for (const char* kind : {"访问", "修改"}) {
    ASSERT_TRUE(t.ws.panel.Set(std::string("选择框修改") + kind + "时间", "真"));
    // Access and modified both get the same new date with empty time texts, so only the date
    // changes.
    ASSERT_TRUE(t.ws.panel.Set(std::string("日期框") + kind + "时间_日期", "2023-08-09"));
  }
  RunRules(t.ws, RunMode::Execute);
  ASSERT_EQ(t.ws.task.failures(), 0) << t.ws.task.failureText();
  ASSERT_NE(ReadFileTimes(path).modified, old.modified);

  EXPECT_EQ(Undo(t.ws), 0);
  FileTimes now = ReadFileTimes(path);
  EXPECT_EQ(now.modified, old.modified);
  EXPECT_EQ(now.accessed, old.accessed);
  EXPECT_EQ(t.ws.list.Cell(row, kColModified), FileTimeText(old.modified));
  EXPECT_EQ(t.ws.list.Cell(row, kColAccessed), FileTimeText(old.accessed));
  // The creation column is rewritten too, even though no creation block ran.
  EXPECT_EQ(t.ws.list.Cell(row, kColCreated), FileTimeText(old.created));
}

// Records one entry whenever it is handed a row, as an execute run would.
class RecordingEngine : public RowEngine {
 public:
  // An empty snapshot is enough because ProcessRow never reads it.
  std::unique_ptr<RuleSnapshot> TakeRuleSnapshot(Workspace&, int, RunMode) override {
    return std::make_unique<RuleSnapshot>();
  }
  // In execute mode with renames set, finds the row by id and journals a rename to its name plus
  // ".old" as a run of its own. It returns 1 for every row either way.
  int ProcessRow(Workspace& ws, RunMode mode, int, RowId row, RuleSnapshot&,
                 RenamePlan&) override {
    if (mode == RunMode::Execute && renames) {
      FileRow r;
      int index;
      if (ws.list.FindRow(row, r, index)) test::RenameAsARun(ws, {{index, r.cells[kColName] + ".old"}});
    }
    return 1;
  }
  // Cleared to make an execute run that records no entry.
  bool renames = true;
};

// A preview leaves the last execute's undo; another execute takes its place.
TEST(Undo, APreviewKeepsTheUndoAndAnExecuteReplacesIt) {
  TempDir dir;
  TestWorkspace t;
  t.ws.list.AddFileRow(dir.File("a"), t.ws.panel.Columns());
  t.ws.list.SetTicked(0, true);
  t.ws.activeTab = kTabReplace;
  RecordingEngine engine;
  // Execute journals the rename, leaving an undo.
  RenameRun(t.ws, engine, RunMode::Execute);
  ASSERT_TRUE(test::HasUndo(t.ws));
  // Preview leaves the journal as it was.
  RenameRun(t.ws, engine, RunMode::Preview);
  EXPECT_TRUE(test::HasUndo(t.ws));
  RecordingEngine nothing;
  nothing.renames = false;
  // An execute that journals nothing replaces the earlier undo, so Undo finds nothing left.
  RenameRun(t.ws, nothing, RunMode::Execute);
  // Draining earlier notices lets Has see only the undo's balloon.
  t.notices.Taken();
  Undo(t.ws);
  EXPECT_TRUE(t.notices.Has("balloon", "不能撤销"));
}

TEST(Undo, RefusedWhileATaskRuns) {
  RenamedFiles f;
  f.Add("a", "A");
  f.Rename();
  // An open Filling task makes Undo refuse: it returns 0, tells the user in a balloon, and keeps
  // both the file and the journal.
  ASSERT_TRUE(f.t.ws.task.TryBegin(TaskKind::Filling));
  EXPECT_EQ(Undo(f.t.ws), 0);
  EXPECT_TRUE(f.t.notices.Has("balloon", "当前有任务"));
  EXPECT_TRUE(PathExists(f.Path("A")));
  EXPECT_TRUE(test::HasUndo(f.t.ws));
  // Ends the task this test began.
  f.t.ws.task.End();
}

}  // namespace
}  // namespace velnor
