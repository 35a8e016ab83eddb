// Ordered renames (chains, swaps, rotations), the conflict check and the journal's recovery,
// on real files in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/conflicts.h"
#include "core/rename_plan.h"
#include "core/run_journal.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;

// Each file holds its own first name, so where a file ends up shows what happened to it.
std::map<std::string, std::string> Contents(const TempDir& dir) {
  std::vector<DirEntry> entries;
  ListDirectory(dir.path(), entries);
  std::map<std::string, std::string> out;
  for (const DirEntry& e : entries) out[e.name] = ReadFile(dir.path() + "/" + e.name);
  return out;
}

RenameTarget PathTarget(const std::vector<PathRename>& plan) {
  RenameTarget t;
  t.folderOf = [&plan](std::size_t i) { return WithTrailingSeparator(FolderOfPath(plan[i].from)); };
  t.rename = [](std::size_t, const std::string& from, const std::string& to, std::string* why) {
    return RenamePath(from, to, why);
  };
  return t;
}

TEST(OrderedRenames, ChainsSwapsAndRotationsAllReachTheirTargets) {
  using R = RenameResult;
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> renames;
    std::map<std::string, std::string> after;  // name -> content
    std::vector<R> results;
  };
  const std::vector<Case> cases = {
      {"renumbering runs from the end",
       {"1", "2", "3"},
       {{"1", "2"}, {"2", "3"}, {"3", "4"}},
       {{"2", "1"}, {"3", "2"}, {"4", "3"}},
       {R::Done, R::Done, R::Done}},
      {"a chain given in any order",
       {"a", "b"},
       {{"a", "b"}, {"b", "c"}},
       {{"b", "a"}, {"c", "b"}},
       {R::Done, R::Done}},
      {"a swap",
       {"x_y", "y_x"},
       {{"x_y", "y_x"}, {"y_x", "x_y"}},
       {{"y_x", "x_y"}, {"x_y", "y_x"}},
       {R::Done, R::Done}},
      {"a rotation with a chain leading into it",
       {"a", "b", "c", "d"},
       {{"d", "a"}, {"a", "b"}, {"b", "c"}, {"c", "a"}},
       {{"a", "c"}, {"b", "a"}, {"c", "b"}, {"d", "d"}},
       {R::Failed, R::Done, R::Done, R::Done}},
      {"the second of two rows with one target fails",
       {"p", "q"},
       {{"p", "t"}, {"q", "t"}},
       {{"t", "p"}, {"q", "q"}},
       {R::Done, R::Failed}},
      {"an unrelated file is never replaced",
       {"a", "keep"},
       {{"a", "keep"}},
       {{"a", "a"}, {"keep", "keep"}},
       {R::Failed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const std::string& f : c.files) dir.File(f, f);
    std::vector<PathRename> plan;
    for (const auto& [from, to] : c.renames) plan.push_back({dir.path() + "/" + from, dir.path() + "/" + to});
    std::vector<R> results = ApplyOrderedRenames(plan, PathTarget(plan), nullptr);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(Contents(dir), c.after);
  }
}

TEST(OrderedRenames, AFailingStepInsideACycleRestoresEveryMember) {
  TempDir dir;
  for (const char* f : {"a", "b", "c"}) dir.File(f, f);
  std::vector<PathRename> plan = {{dir.path() + "/a", dir.path() + "/b"},
                                  {dir.path() + "/b", dir.path() + "/c"},
                                  {dir.path() + "/c", dir.path() + "/a"}};
  RenameTarget t = PathTarget(plan);
  // The middle member refuses to move: the others must come back, none under a swap name.
  t.rename = [](std::size_t i, const std::string& from, const std::string& to, std::string* why) {
    return i != 1 && RenamePath(from, to, why);
  };
  std::vector<RenameResult> results = ApplyOrderedRenames(plan, t, nullptr);
  EXPECT_EQ(results, std::vector<RenameResult>(3, RenameResult::Failed));
  EXPECT_EQ(Contents(dir), (std::map<std::string, std::string>{{"a", "a"}, {"b", "b"}, {"c", "c"}}));
}

TEST(NameConflicts, OnePassFindsDuplicatesTakenPathsAndInvalidNames) {
  TempDir dir;
  dir.File("a.txt");
  dir.File("b.txt");
  dir.File("taken.txt");
  dir.Folder("sub");
  const std::string folder = dir.path() + "/";
  RenamePlan plan = {
      {1, folder, "a.txt", "b.txt"},        // b.txt leaves: free
      {2, folder, "b.txt", "c.txt"},        // free
      {3, folder, "x.txt", "c.txt"},        // second to ask for c.txt
      {4, folder, "y.txt", "taken.txt"},    // held by a file the run leaves alone
      {5, folder, "z.txt", "sub"},          // held by a folder
      {6, folder, "same.txt", "same.txt"},  // keeps its name
      {7, folder, "e1", ".."},
      {8, folder, "e2", "a/b"},
      {9, folder, "e3", "line\nbreak"},
      {10, folder, "e4", std::string(256, 'n')},
      {11, folder, "e5", std::string(255, 'n')},
      {12, std::string(4000, 'f') + "/", "e6", std::string(200, 'n')},
  };
  std::vector<NameConflict> found = FindNameConflicts(plan);
  std::map<RowId, std::string> reasons;
  for (const NameConflict& c : found) reasons[c.id] = c.reason;
  EXPECT_EQ(reasons, (std::map<RowId, std::string>{
                         {3, "与【b.txt】的新名称相同"},
                         {4, "已存在同名的文件或文件夹"},
                         {5, "已存在同名的文件或文件夹"},
                         {7, "新名称不能是“.”或“..”"},
                         {8, "新名称不能含有“/”"},
                         {9, "新名称含有换行符等控制字符"},
                         {10, "新名称超过 255 字节"},
                         {12, "新路径超过系统允许的长度"},
                     }));
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].name, "x.txt");
}

// A journal as a run killed inside the cycle a->b->c->a leaves it: a parked under its swap name,
// c already moved onto a, b not yet moved on.
TEST(RunJournal, RecoveryFinishesACycleCutOffMidwayAndTheRunCanBeUndone) {
  TempDir dir, config;
  const std::string a = dir.path() + "/a", b = dir.path() + "/b", c = dir.path() + "/c";
  const std::string parked = dir.path() + "/" + kSwapNamePrefix + "1-0";
  dir.File("a", "a");
  dir.File("b", "b");
  dir.File("c", "c");
  {
    RunJournal j;
    ASSERT_TRUE(j.Begin(config.path(), JournalKind::Run, {{a, b, {}}, {b, c, {}}, {c, a, {}}}));
    ASSERT_TRUE(j.StepStart(0, a, parked, true));
    ASSERT_TRUE(RenamePath(a, parked));
    j.StepEnd(true);
    ASSERT_TRUE(j.StepStart(2, c, a, false));
    ASSERT_TRUE(RenamePath(c, a));
    // killed before the step's end was written: the disk shows it happened
  }
  EXPECT_TRUE(JournalUnfinished(config.path()));
  std::string report;
  EXPECT_EQ(RecoverJournal(config.path(), &report), 3);
  EXPECT_NE(report.find("上次更名没有正常结束"), std::string::npos);
  EXPECT_FALSE(JournalUnfinished(config.path()));
  EXPECT_EQ(Contents(dir), (std::map<std::string, std::string>{{"a", "c"}, {"b", "a"}, {"c", "b"}}));
  EXPECT_EQ(RecoverJournal(config.path()), -1);

  // Every step taken back in reverse, the temporary name's two among them.
  std::vector<PathRename> undo = JournalUndoPlan(config.path());
  ASSERT_EQ(undo.size(), 4u);
  ReplayRenames(nullptr, undo, 0, nullptr);
  EXPECT_EQ(Contents(dir), (std::map<std::string, std::string>{{"a", "a"}, {"b", "b"}, {"c", "c"}}));
  DiscardJournal(config.path());
  EXPECT_TRUE(JournalUndoPlan(config.path()).empty());
}

TEST(RunJournal, PathsWithTabsAndLineBreaksComeBackIntact) {
  TempDir config;
  const std::string odd = "/x/a\tb\\n\nc\r";
  {
    RunJournal j;
    ASSERT_TRUE(j.Begin(config.path(), JournalKind::Run, {{odd, odd + "2", {}}}));
    j.StepStart(0, odd, odd + "2", false);
    j.StepEnd(true);
    j.End();
  }
  JournalState s = ReadJournal(config.path());
  ASSERT_TRUE(s.found && s.complete);
  ASSERT_EQ(s.plan.size(), 1u);
  EXPECT_EQ(s.plan[0].from, odd);
  EXPECT_EQ(s.location[0], odd + "2");
}

// Journals written by earlier versions name each entry's folder on its own line ("N") and are
// still read after an update; mixed with entries across folders ("P") and the folder-once form.
TEST(RunJournal, EveryFormOfPlanLineIsRead) {
  TempDir config;
  {
    std::ofstream out(RunJournal::PathIn(config.path()), std::ios::binary);
    out << "VELNOR-JOURNAL 1 run\n"
           "N\t/d/a.txt\tb.txt\n"
           "P\t/d/x\t/e/y\n"
           "W\t/f/g/\n"
           "n\tc\\td\tc\n"
           "n\t1\t2\n"
           "B\nS\t0\nD\nS\t2\nD\nE\n";
  }
  JournalState s = ReadJournal(config.path());
  ASSERT_TRUE(s.found && s.complete);
  std::vector<std::pair<std::string, std::string>> plan;
  for (const PathRename& p : s.plan) plan.emplace_back(p.from, p.to);
  EXPECT_EQ(plan, (std::vector<std::pair<std::string, std::string>>{
                      {"/d/a.txt", "/d/b.txt"}, {"/d/x", "/e/y"}, {"/f/g/c\td", "/f/g/c"},
                      {"/f/g/1", "/f/g/2"}}));
  EXPECT_EQ(s.location, (std::vector<std::string>{"/d/b.txt", "/d/x", "/f/g/c", "/f/g/1"}));
}

}  // namespace
}  // namespace velnor
