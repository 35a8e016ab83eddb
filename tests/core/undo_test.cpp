/*
 * Tests Undo, which uses the workspace's record to take back the last run's changes, following
 * rows by their id. Most cases work on real files in a temporary folder. RenamedFiles sets up a
 * folder the way an execute run would leave it: each file sits under its new name, holds its old
 * name as content, and has its old name recorded against its row id. A file's content therefore
 * shows where it ended up. The tests cover the returned failure count, the notices, what happens
 * when the list has been sorted, shrunk or moved, the precedence between kinds of recorded change,
 * and refusal while a task holds the slot.
 */
#include "core/undo.h"

#include <gtest/gtest.h>

#include "core/file_operations.h"
#include "core/rename_run.h"
#include "platform/file_text.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;

// A list of files whose names were changed the way an execute run changes them: renamed on
// disk, name cell updated, old name recorded.
struct RenamedFiles {
  TempDir dir;
  TestWorkspace t;
  void Add(const std::string& oldName, const std::string& newName) {
    // The file gets its old name as its content, so after undo each name should hold the same
    // text.
    dir.File(newName, oldName);
    int row = t.ws.list.AddFileRow(dir.path() + "/" + newName, t.ws.panel.Columns());
    // The change is recorded against the row's id, not its position, which lets
    // FollowsRowsThroughSortingAndSkipsRemovedRows re-sort the list afterwards.
    t.ws.record.RecordNameChange(t.ws.list.IdOfRow(row), oldName);
  }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
};

TEST(Undo, RestoresNamesOnceThenRefuses) {
  RenamedFiles f;
  f.Add("a", "A");
  f.Add("中文", "改名😀");
  f.Add("c", "C");
  // Undo returns the number of entries it could not restore; the name cell of each row is
  // rewritten too.
  EXPECT_EQ(Undo(f.t.ws), 0);
  for (const char* n : {"a", "中文", "c"}) EXPECT_EQ(test::ReadFile(f.Path(n)), n);
  EXPECT_FALSE(PathExists(f.Path("A")));
  EXPECT_EQ(f.t.ws.list.Cell(1, kColName), "中文");
  EXPECT_TRUE(f.t.ws.record.IsRenameRecordEmpty());
  EXPECT_TRUE(f.t.notices.Taken().empty());

  // The record was emptied by the first undo, so a second one refuses with a notice and still
  // returns 0.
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
  f.dir.File("b", "in the way");  // the old name is taken meanwhile
  // Only the blocked entry fails: b keeps the file that was in the way, B keeps its content, and
  // its cell still shows B.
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
  EXPECT_EQ(n[0].text, "有 1 个项目无法恢复！具体请看：\r\n\r\n【B】恢复到【b】");
  // The counters are left clean for the next task.
  EXPECT_EQ(f.t.ws.task.failures(), 0);
  EXPECT_TRUE(f.t.ws.record.IsRenameRecordEmpty());
}

TEST(Undo, AChainOfRenamesComesBackWhole) {
  TempDir dir;
  TestWorkspace t;
  // Numbering from the top renamed 3->4, then 2->3, then 1->2: each name was free in turn.
  for (const char* n : {"3", "2", "1"}) {
    int row = t.ws.list.AddFileRow(dir.File(n, n), t.ws.panel.Columns());
    std::string next = std::to_string(std::stoi(n) + 1);
    ASSERT_TRUE(RenamePath(dir.path() + "/" + n, dir.path() + "/" + next));
    t.ws.list.SetCell(row, kColName, next);
    t.ws.record.RecordNameChange(t.ws.list.IdOfRow(row), n);
  }
  // Only taking the renames back from the last one frees each old name in turn: 2 to 1 frees 2,
  // then 3 to 2, then 4 to 3.
  EXPECT_EQ(Undo(t.ws), 0);
  for (const char* n : {"1", "2", "3"}) EXPECT_EQ(test::ReadFile(dir.path() + "/" + n), n);
  EXPECT_FALSE(PathExists(dir.path() + "/4"));
}

TEST(Undo, FollowsRowsThroughSortingAndSkipsRemovedRows) {
  RenamedFiles f;
  f.Add("a", "x1");
  f.Add("b", "x2");
  f.Add("c", "x3");
  // Reverse the rows, then drop the one that was first.
  f.t.ws.list.SortRows([](const FileRow& l, const FileRow& r) { return l.id > r.id; });
  ASSERT_EQ(f.t.ws.list.Cell(0, kColName), "x3");
  // After the reverse sort the rows read x3, x2, x1, so row 2 is x1.
  f.t.ws.list.RemoveRow(2);  // x1
  EXPECT_EQ(Undo(f.t.ws), 0);
  EXPECT_EQ(test::ReadFile(f.Path("b")), "b");
  EXPECT_EQ(test::ReadFile(f.Path("c")), "c");
  EXPECT_EQ(test::ReadFile(f.Path("x1")), "a");  // its row is gone: left alone
  EXPECT_FALSE(PathExists(f.Path("a")));
  // The restored names land in the rows' current positions after the sort.
  EXPECT_EQ(f.t.ws.list.Cell(0, kColName), "c");
  EXPECT_EQ(f.t.ws.list.Cell(1, kColName), "b");
}

TEST(Undo, FollowsAMovedRow) {
  RenamedFiles f;
  f.Add("a", "A");
  std::string moved = f.dir.Folder("moved");
  ASSERT_TRUE(MovePath(f.Path("A"), moved + "/A"));
  // Undo finds the file through the folder cell of its row, so updating that cell is enough for it
  // to follow the move.
  f.t.ws.list.SetCell(0, kColFolder, moved + "/");
  EXPECT_EQ(Undo(f.t.ws), 0);
  EXPECT_EQ(test::ReadFile(moved + "/a"), "a");
}

TEST(Undo, OnlyTheFirstKindIsUndoneAndTheRecordIsEmptied) {
  TempDir dir;
  TestWorkspace t;
  std::string path = dir.File("song.mp3", "x");
  int row = t.ws.list.AddFileRow(path, t.ws.panel.Columns());
  RowId id = t.ws.list.IdOfRow(row);
  std::vector<std::string> written;
  Id3Writers writers{[&](const std::string& p, const Id3v1Tag& tag) {
                       written.push_back("v1 " + tag.field[1] + " " + p);
                       return true;
                     },
                     [&](const std::string& p, const Id3v2Tag& tag) {
                       written.push_back("v2 " + tag.field[1] + " " + p);
                       return true;
                     }};
  Id3v1Tag v1;
  v1.field[1] = "旧标题";
  Id3v2Tag v2;
  v2.field[1] = "旧标题2";

  // Attributes come before times.
  ASSERT_TRUE(SetAttributes(path, kAttrReadOnly));
  t.ws.record.RecordAttributeChange(id, kAttrArchive);
  t.ws.record.RecordTimeChange(id, FileTimes{});
  t.ws.record.RecordId3v1Change(id, v1);
  // With attribute, time and ID3v1 entries all recorded, only the attributes are restored, no tag
  // writer runs, and the whole record is emptied.
  EXPECT_EQ(Undo(t.ws, writers), 0);
  EXPECT_EQ(GetAttributes(path), kAttrArchive);
  EXPECT_EQ(t.ws.list.Cell(row, kColAttributes), "存档");
  EXPECT_TRUE(written.empty());
  EXPECT_TRUE(t.ws.record.IsRenameRecordEmpty());

  // ID3v1 before ID3v2: a run that wrote both keeps its ID3v2 change.
  t.ws.record.RecordId3v1Change(id, v1);
  t.ws.record.RecordId3v2Change(id, v2);
  EXPECT_EQ(Undo(t.ws, writers), 0);
  // Each writer receives the recorded tag and the file's path; here only the ID3v1 one is called.
  EXPECT_EQ(written, (std::vector<std::string>{"v1 旧标题 " + path}));
  EXPECT_TRUE(t.ws.record.IsRenameRecordEmpty());

  written.clear();
  t.ws.record.RecordId3v2Change(id, v2);
  EXPECT_EQ(Undo(t.ws, writers), 0);
  EXPECT_EQ(written, (std::vector<std::string>{"v2 旧标题2 " + path}));

  // A tag that cannot be written is a failure with the file's name.
  t.ws.record.RecordId3v1Change(id, v1);
  // Default-constructed writers hold no callable, so the tag cannot be written and counts as one
  // failure.
  EXPECT_EQ(Undo(t.ws, {}), 1);
  auto n = t.notices.Taken();
  ASSERT_FALSE(n.empty());
  EXPECT_EQ(n.back().text, "有 1 个项目无法恢复！具体请看：\r\n\r\n【song.mp3】");
}

TEST(Undo, RestoresTimesAndTheirColumns) {
  TempDir dir;
  TestWorkspace t;
  std::string path = dir.File("a.txt", "x");
  CalendarTime when{2021, 3, 0, 4, 5, 6, 7, 890};
  ASSERT_TRUE(SetAccessAndWriteTimes(path, &when, &when));
  FileTimes old = ReadFileTimes(path);
  int row = t.ws.list.AddFileRow(path, t.ws.panel.Columns());
  CalendarTime later{2023, 8, 0, 9, 10, 11, 12, 13};
  ASSERT_TRUE(SetAccessAndWriteTimes(path, &later, &later));
  // The recorded times are those from before `later` was written, so undo must move the file back
  // to them.
  t.ws.record.RecordTimeChange(t.ws.list.IdOfRow(row), old);

  EXPECT_EQ(Undo(t.ws), 0);
  FileTimes now = ReadFileTimes(path);
  EXPECT_EQ(now.modified, old.modified);
  EXPECT_EQ(now.accessed, old.accessed);
  // The modified, accessed and created columns are all rewritten from the restored times.
  EXPECT_EQ(t.ws.list.Cell(row, kColModified), FileTimeText(old.modified));
  EXPECT_EQ(t.ws.list.Cell(row, kColAccessed), FileTimeText(old.accessed));
  EXPECT_EQ(t.ws.list.Cell(row, kColCreated), FileTimeText(old.created));
}

// Records one entry whenever it is handed a row, as an execute run would.
class RecordingEngine : public RowEngine {
 public:
  std::unique_ptr<RuleSnapshot> TakeRuleSnapshot(Workspace&, int, RunMode) override {
    return std::make_unique<RuleSnapshot>();
  }
  int ProcessRow(Workspace& ws, RunMode mode, int, int row, RuleSnapshot&) override {
    // Only an execute run adds a record entry; a preview adds none.
    if (mode == RunMode::Execute) ws.record.RecordNameChange(ws.list.IdOfRow(row), "old");
    return 1;
  }
};

TEST(Undo, APreviewAfterExecuteLeavesNothingToUndo) {
  TestWorkspace t;
  t.ws.list.AppendRow({});
  t.ws.list.SetTicked(0, true);
  t.ws.activeTab = kTabReplace;
  RecordingEngine engine;
  RenameRun(t.ws, engine, RunMode::Execute);
  ASSERT_FALSE(t.ws.record.IsRenameRecordEmpty());
  RenameRun(t.ws, engine, RunMode::Preview);
  // Dropping the notices left by both runs means the check below sees only Undo's own.
  t.notices.Taken();
  Undo(t.ws);
  EXPECT_TRUE(t.notices.Has("balloon", "不能撤销"));
}

TEST(Undo, RefusedWhileATaskRuns) {
  RenamedFiles f;
  f.Add("a", "A");
  ASSERT_TRUE(f.t.ws.task.TryBegin(TaskKind::Filling));
  // A busy slot makes Undo refuse without touching the file or the record.
  EXPECT_EQ(Undo(f.t.ws), 0);
  EXPECT_TRUE(f.t.notices.Has("balloon", "当前有任务"));
  EXPECT_TRUE(PathExists(f.Path("A")));
  EXPECT_FALSE(f.t.ws.record.IsRenameRecordEmpty());
  // The slot is released so the test leaves no task running.
  f.t.ws.task.End();
}

}  // namespace
}  // namespace velnor
