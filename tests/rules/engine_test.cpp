/*
 * Tests the engine that all tabs share: splitting and joining names, applying a rule to the ticked
 * rows, making the renames in order, writing them to the undo journal, and reporting failures,
 * progress and stops. TableRule maps names through a fixed table. BorrowedRule and BorrowingEngine
 * let RenameRun use a rule the test owns, so its counters can be read after the run. RemovingRule
 * changes the list while a row is being worked on. The later tests go through RunRules and the
 * panel, as the window does.
 */
#include <gtest/gtest.h>

#include "platform/fs.h"
#include "rules/engine.h"
#include "rules/file_name.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestWorkspace;

TEST(FileName, SplitAndJoin) {
  struct Case {
    std::string name, main, ext;
    bool ok;
  };
  // SplitFileName splits at the last dot and drops any folder part. A name that starts with a dot
  // is all extension, and an empty name or one ending in "/" is not ok.
  for (const Case& c : {Case{"a.b.c", "a.b", "c", true}, Case{"abc", "abc", "", true},
                        Case{".ini", "", "ini", true}, Case{"/x/y.txt", "y", "txt", true},
                        Case{"", "", "", false}, Case{"dir/", "", "", false}}) {
    SplitName s = SplitFileName(c.name);
    EXPECT_EQ(s.main, c.main) << c.name;
    EXPECT_EQ(s.extension, c.ext) << c.name;
    EXPECT_EQ(s.ok, c.ok) << c.name;
  }
  // JoinFileName puts the edited text into the chosen part and adds a dot only when there is an
  // extension, so an empty extension gives "read" with no trailing dot.
  EXPECT_EQ(JoinFileName(kTargetWhole, "n.t", "a", "b"), "n.t");
  EXPECT_EQ(JoinFileName(kTargetMain, "new", "old", "txt"), "new.txt");
  EXPECT_EQ(JoinFileName(kTargetMain, "new", "old", ""), "new");
  EXPECT_EQ(JoinFileName(kTargetExtension, "md", "read", "txt"), "read.md");
  EXPECT_EQ(JoinFileName(kTargetExtension, "", "read", "txt"), "read");
  // EditTarget splits the name, passes the chosen part to the function and joins the result back
  // in, so doubling the main name of "ab.cd" gives "abab.cd".
  EXPECT_EQ(EditTarget("ab.cd", kTargetMain, [](std::string s) { return s + s; }), "abab.cd");
  // A Linux name may end with a dot; editing its main name keeps it.
  EXPECT_EQ(EditTarget("ab.", kTargetMain, [](std::string s) { return s + s; }), "abab.");
  EXPECT_EQ(EditTarget("ab.", kTargetExtension, [](std::string) { return std::string("x"); }),
            "ab.x");
}

// Renames by a fixed table; names not in it yield no name.
class TableRule : public TabRule {
 public:
  explicit TableRule(std::map<std::string, std::string> table) : table_(std::move(table)) {}
  // The lookup uses the row's current name. A missing entry gives an empty new name, which the
  // engine shows as 空 rather than failing.
  RuleOutcome Apply(RowContext& row) override {
    auto it = table_.find(row.name);
    return RuleOutcome::NewName(it == table_.end() ? "" : it->second);
  }
  // Counts calls, so a test can check that AfterRow runs once for each processed row, rows without
  // a name included.
  void AfterRow() override { ++afterRows; }
  int afterRows = 0;

 private:
  std::map<std::string, std::string> table_;
};

// Each Fixture has its own workspace and temporary folder; Add writes a file and appends its row
// using the panel's current columns.
struct Fixture {
  TestWorkspace t;
  TempDir dir;
  void Add(const std::string& name, const std::string& content = "") {
    t.ws.list.AddFileRow(dir.File(name, content), t.ws.panel.Columns());
  }
};

// A rule of the test's own, run as the program runs a tab: over the ticked rows, through the
// plan and the ordered renames, into the record.
class BorrowedRule : public TabRule {
 public:
  // Holds a reference, not ownership, so the test's rule must outlive the run.
  explicit BorrowedRule(TabRule& rule) : rule_(rule) {}
  RuleOutcome Apply(RowContext& row) override { return rule_.Apply(row); }
  void AfterRow() override { rule_.AfterRow(); }

 private:
  TabRule& rule_;
};

class BorrowingEngine : public RuleEngine {
 public:
  explicit BorrowingEngine(TabRule& rule) : rule_(rule) {}
  // Tab and mode are ignored: every call wraps the same test rule, so RenameRun gets the owning
  // pointer it expects while the state stays in the caller's object.
  std::unique_ptr<TabRule> MakeRule(Workspace&, int, RunMode) override {
    return std::make_unique<BorrowedRule>(rule_);
  }

 private:
  TabRule& rule_;
};

// kTabReplace is set as the active tab for the run, but the names come from the borrowed rule.
void Execute(Workspace& ws, TabRule& rule) {
  ws.activeTab = kTabReplace;
  BorrowingEngine engine(rule);
  RenameRun(ws, engine, RunMode::Execute);
}

TEST(RunRules, ExecuteRenamesRecordsAndReportsFailures) {
  Fixture f;
  f.Add("a.txt", "A");
  f.Add("b.txt", "B");
  f.Add("c.txt", "C");
  f.Add("d.txt", "D");
  // a.txt is renamed first, which frees its name; b.txt to c.txt meets an existing file and fails;
  // c.txt has no entry; d.txt then takes the freed a.txt.
  TableRule rule(std::map<std::string, std::string>{
      {"a.txt", "新名字 😀.txt"}, {"b.txt", "c.txt"}, {"d.txt", "a.txt"}});
  Workspace& ws = f.t.ws;
  ws.list.SetAllChecks(1);
  Execute(ws, rule);

  EXPECT_EQ(ws.list.Cell(0, kColName), "新名字 😀.txt");
  EXPECT_EQ(ReadFile(f.dir.path() + "/新名字 😀.txt"), "A");
  // b -> c exists already; d -> a was freed by the first rename, so it succeeds.
  EXPECT_EQ(ws.list.Cell(1, kColName), "b.txt");
  EXPECT_EQ(ReadFile(f.dir.path() + "/b.txt"), "B");
  EXPECT_EQ(ReadFile(f.dir.path() + "/c.txt"), "C");
  EXPECT_EQ(ws.list.Cell(2, kColPreview), "空");  // no name: shown, counted, not failed
  EXPECT_EQ(ws.list.Cell(3, kColName), "a.txt");
  EXPECT_EQ(ReadFile(f.dir.path() + "/a.txt"), "D");
  // processed counts all four rows, while failures counts only the collision, whose line names
  // both the old and the new name.
  EXPECT_EQ(ws.task.processed(), 4);
  EXPECT_EQ(ws.task.failures(), 1);
  EXPECT_EQ(ws.task.failureText(), "【b.txt】更改到【c.txt】");
  EXPECT_EQ(rule.afterRows, 4);

  // The journal, which undo reads, holds the two renames made.
  JournalState journal = ReadJournal(ws.JournalFolder());
  // Only the two renames that were made reach the journal, in the order they were made and with
  // full paths.
  ASSERT_EQ(journal.steps.size(), 2u);
  EXPECT_EQ(journal.steps[0].from, f.dir.path() + "/a.txt");
  EXPECT_EQ(journal.steps[0].to, f.dir.path() + "/新名字 😀.txt");
  EXPECT_EQ(journal.steps[1].from, f.dir.path() + "/d.txt");
}

// The window removes the first row while the rule works on another one.
class RemovingRule : public TabRule {
 public:
  RuleOutcome Apply(RowContext& row) override {
    // Removing row 0 while row 1 is being worked on moves that row to index 0, and the engine must
    // still put the result on it.
    row.ws.list.RemoveRow(0);
    return RuleOutcome::NewName(row.name + ".new");
  }
};

TEST(ProcessRow, ResultFollowsItsRowWhenTheListChangesMeanwhile) {
  for (RunMode mode : {RunMode::Execute, RunMode::Preview}) {
    Fixture f;
    f.Add("a.txt");
    f.Add("b.txt");
    f.Add("c.txt");
    RemovingRule rule;
    if (mode == RunMode::Execute) {
      f.t.ws.list.SetTicked(1, true);
      Execute(f.t.ws, rule);
    } else {
      RenamePlan plan;
      // b.txt, at row 1, is processed directly, without the plan's renames.
      EXPECT_EQ(ProcessRow(f.t.ws, f.t.ws.task, mode, kTabReplace, 1, rule, plan), 1);
    }
    FileList& list = f.t.ws.list;
    ASSERT_EQ(list.RowCount(), 2);
    if (mode == RunMode::Execute) {
      EXPECT_EQ(list.Cell(0, kColName), "b.txt.new");
      EXPECT_EQ(list.Cell(1, kColName), "c.txt");
      EXPECT_TRUE(PathExists(f.dir.path() + "/b.txt.new"));
      JournalState journal = ReadJournal(f.t.ws.JournalFolder());
      ASSERT_EQ(journal.steps.size(), 1u);
      EXPECT_EQ(journal.steps[0].to, f.dir.path() + "/b.txt.new");
    } else {
      EXPECT_EQ(list.Cell(0, kColPreview), "b.txt.new");
      // c.txt, now at index 1, keeps an empty preview, so the result did not land on b.txt's old
      // index.
      EXPECT_EQ(list.Cell(1, kColPreview), "");
    }
  }
}

TEST(RunRules, TwoFailuresMakeTwoLines) {
  Fixture f;
  f.Add("x");
  f.Add("y");
  f.Add("z");
  TableRule rule(std::map<std::string, std::string>{{"x", "z"}, {"y", "z"}});
  f.t.ws.list.SetTicked(0, true);
  f.t.ws.list.SetTicked(1, true);
  Execute(f.t.ws, rule);
  // Failure lines are joined with CRLF, with no break after the last one.
  EXPECT_EQ(f.t.ws.task.failureText(), "【x】更改到【z】\r\n【y】更改到【z】");
}

TEST(RunRules, ANameThatWouldLeaveItsFolderOrBreakALineFailsTheRow) {
  struct Case {
    std::string name;
    std::string line;  // empty: the rename goes through
  };
  // Names containing "/", or equal to "." or "..", fail for those reasons. A tab, a line break,
  // 0x01 or DEL fails with the control-character reason. "..." and a name with inner dots and
  // spaces are ordinary names and go through.
  for (const Case& c : {
           Case{"../moved", "【f.txt】更改到【../moved】（新名称不能含有“/”）"},
           Case{"sub/f.txt", "【f.txt】更改到【sub/f.txt】（新名称不能含有“/”）"},
           Case{".", "【f.txt】更改到【.】（新名称不能是“.”或“..”）"},
           Case{"..", "【f.txt】更改到【..】（新名称不能是“.”或“..”）"},
           Case{"My\r\nPage", "【f.txt】无法更名（新名称含有换行符等控制字符）"},
           Case{"tab\there", "【f.txt】无法更名（新名称含有换行符等控制字符）"},
           Case{"\x01", "【f.txt】无法更名（新名称含有换行符等控制字符）"},
           Case{"del\x7f", "【f.txt】无法更名（新名称含有换行符等控制字符）"},
           Case{"...", ""},
           Case{"a..b 中文", ""},
       }) {
    Fixture f;
    // One level down, so that even a faulty run keeps "../moved" inside the test's folder.
    const std::string in = f.dir.Folder("in");
    f.dir.Folder("in/sub");
    f.Add("in/f.txt", "F");
    TableRule rule(std::map<std::string, std::string>{{"f.txt", c.name}});
    Workspace& ws = f.t.ws;
    ws.list.SetAllChecks(1);
    Execute(ws, rule);
    EXPECT_EQ(ws.task.failures(), c.line.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(ws.task.failureText(), c.line) << c.name;
    if (c.line.empty()) {
      EXPECT_EQ(ReadFile(in + "/" + c.name), "F");
      continue;
    }
    EXPECT_EQ(ReadFile(in + "/f.txt"), "F") << c.name;
    EXPECT_FALSE(PathExists(in + "/sub/f.txt"));
    EXPECT_FALSE(PathExists(f.dir.path() + "/moved"));
    EXPECT_EQ(ws.list.Cell(0, kColName), "f.txt");
    // A failed rename leaves nothing for undo to reverse.
    EXPECT_FALSE(test::HasUndo(ws));
  }
}

TEST(ProcessRow, PreviewTouchesNoFile) {
  Fixture f;
  f.Add("a.txt");
  TableRule rule(std::map<std::string, std::string>{{"a.txt", "b.txt"}});
  RenamePlan plan;
  // Preview writes only the preview column; the name column, the file on disk and the undo state
  // are left untouched.
  ProcessRow(f.t.ws, f.t.ws.task, RunMode::Preview, kTabReplace, 0, rule, plan);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColPreview), "b.txt");
  EXPECT_EQ(f.t.ws.list.Cell(0, kColName), "a.txt");
  EXPECT_TRUE(PathExists(f.dir.path() + "/a.txt"));
  EXPECT_FALSE(test::HasUndo(f.t.ws));
}

TEST(RunRules, PlaceholderTabShowsEmptyForEveryRow) {
  Fixture f;
  for (const char* n : {"1.txt", "2.txt", "3.txt"}) f.Add(n);
  f.t.ws.list.SetAllChecks(1);
  // This tab gives no names: every ticked row shows 空, no file moves, and the status still reports
  // a finished run over three files.
  f.t.ws.activeTab = kTabMetaVariables;
  RunRules(f.t.ws, RunMode::Execute);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(f.t.ws.list.Cell(r, kColPreview), "空");
    EXPECT_TRUE(PathExists(f.dir.path() + "/" + f.t.ws.list.Cell(r, kColName)));
  }
  EXPECT_EQ(f.t.ws.task.failures(), 0);
  EXPECT_EQ(f.t.ws.status.Get().rfind("更名完毕\r\n3 个文件参与执行", 0), 0u);
}

// An execute finds every new name first and renames after: its bar counts renames, and a stop
// among the renames reports the rows renamed, as stopped.
TEST(RunRules, TheBarAndAStopFollowTheRenames) {
  Fixture f;
  // Forty files leave room for the run to be stopped after ten renames.
  for (int i = 0; i < 40; ++i) f.Add("a" + std::to_string(i) + ".txt");
  f.t.ws.list.SetAllChecks(1);
  f.t.ws.activeTab = kTabReplace;
  f.t.ws.panel.Set("编辑框替换源", "a");
  f.t.ws.panel.Set("编辑框替换标", "名");
  std::vector<int> bar;  // the bar at each rename the list is told of
  // Changes left over from adding the rows are taken first, so the listener sees only what the run
  // reports.
  f.t.ws.list.TakeChanges();
  f.t.ws.list.SetChangeListener([&] {
    f.t.ws.list.TakeChanges();
    bar.push_back(f.t.ws.task.progress());
    // The stop is requested at the tenth rename, and the bar reads 1 there and 10 at the tenth, so
    // it counts renames, not planned rows.
    if (bar.size() == 10) f.t.ws.task.RequestStop();
  });
  RunRules(f.t.ws, RunMode::Execute);
  f.t.ws.list.SetChangeListener(nullptr);
  // More notifications may follow the stop, so only the first ten readings are checked; the folder
  // itself must hold exactly ten renamed files.
  ASSERT_GE(bar.size(), 10u);
  EXPECT_EQ(bar[0], 1);
  EXPECT_EQ(bar[9], 10);
  std::vector<DirEntry> entries;
  ListDirectory(f.dir.path(), entries);
  int renamed = 0;
  for (const DirEntry& e : entries) renamed += e.name.starts_with("名") ? 1 : 0;
  EXPECT_EQ(renamed, 10);
  EXPECT_EQ(f.t.ws.status.Get().rfind("更名已停止\r\n10 个文件参与执行", 0), 0u)
      << f.t.ws.status.Get();
}

TEST(InstantPreview, FirstTwentyRowsTickedOrNot) {
  TestWorkspace t;
  // Rows are appended with a folder that does not exist, which is enough because a preview never
  // touches the disk.
  for (int i = 0; i < 25; ++i) {
    FileRow row;
    row.cells[kColName] = "r" + std::to_string(i);
    row.cells[kColFolder] = "/nowhere/";
    t.ws.list.AppendRow(row);
  }
  t.ws.list.SetAllChecks(1);
  for (int r : {3, 7, 11}) t.ws.list.SetTicked(r, false);
  t.ws.panel.Set("编辑框替换源", "r");
  t.ws.panel.Set("编辑框替换标", "R");
  // Instant preview fills the first twenty rows whether ticked or not, rows 3, 7 and 11 included;
  // rows 20 to 24 stay empty.
  RunInstantPreview(t.ws, kTabReplace);
  for (int r = 0; r < 25; ++r)
    EXPECT_EQ(t.ws.list.Cell(r, kColPreview).empty(), r >= 20) << r;
  EXPECT_EQ(t.ws.task.processed(), 0);  // a preview never counts into the run's counters

  for (int r = 0; r < 25; ++r) t.ws.list.SetCell(r, kColPreview, "");
  // With this panel flag off, instant preview writes nothing.
  t.ws.panel.Set("实时预览更名效果(前20条)", "假");
  RunInstantPreview(t.ws, kTabReplace);
  EXPECT_EQ(t.ws.list.Cell(0, kColPreview), "");
}

TEST(TakeRuleSnapshot, NumberingBringsThePreviewColumnIntoView) {
  TestWorkspace t;
  t.ws.list.AppendRow({});
  t.ws.panel.Set("文件预览", "假");
  // Taking a snapshot for the increment tab turns the file preview flag on even though the panel
  // had it off.
  TakeRuleSnapshot(t.ws, kTabIncrement, RunMode::Preview);
  EXPECT_TRUE(t.ws.panel.Flag("文件预览"));
}

}  // namespace
}  // namespace velnor
