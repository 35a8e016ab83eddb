/*
 * Checks name-map lists. ParseNameMap reads tab-separated, quoted CSV and plain one-name-per-line
 * text and reports faulty lines. RunNameMap is then run on real rows. A line with an old name
 * picks its row by bare name or full path, while a plain list hands its names to the ticked rows
 * in order. Previews count conflicts as any rule does, and a list that fails to parse renames
 * nothing.
 */
#include "rules/map_rule.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/text.h"
#include "rules/undo.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestWorkspace;

TEST(NameMap, TheThreeFormsAndTheirFaults) {
  struct Case {
    const char* text;
    bool plain;
    std::vector<std::pair<std::string, std::string>> lines;
  };
  // Blank lines are skipped. CSV quotes may hold commas, doubled quotes and line breaks, and a
  // plain list gives entries whose old name is empty.
  const Case cases[] = {
      {"a.txt\t甲.txt\r\n\r\n/d/b.txt\t乙😀.txt\n", false, {{"a.txt", "甲.txt"}, {"/d/b.txt", "乙😀.txt"}}},
      {"\"a,1.txt\",\"say \"\"hi\"\".txt\"\r\nb.txt,\"多\r\n行\"\n", false,
       {{"a,1.txt", "say \"hi\".txt"}, {"b.txt", "多\r\n行"}}},
      {"一.txt\n二.txt\n", true, {{"", "一.txt"}, {"", "二.txt"}}},
  };
  for (const Case& c : cases) {
    NameMap map;
    std::string why;
    ASSERT_TRUE(ParseNameMap(c.text, map, &why)) << why;
    EXPECT_EQ(map.plain, c.plain);
    ASSERT_EQ(map.lines.size(), c.lines.size()) << c.text;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(map.lines[i].old, c.lines[i].first);
      EXPECT_EQ(map.lines[i].name, c.lines[i].second);
    }
  }
  // Lines are counted from 1. Text after a closing quote, as in "b"x, counts as unbalanced quotes
  // too.
  const std::pair<const char*, const char*> bad[] = {
      {"a\tb\nc\td\te\n", "对照表第 2 行不是“原名称<TAB>新名称”两列 (expected two columns)"},
      {"a,b\n\"c,d\n", "对照表第 2 行的引号不成对 (unbalanced quotes)"},
      {"a,b\nc,\n", "对照表第 2 行缺少原名称或新名称 (empty name)"},
      {"a,\"b\"x\n", "对照表第 1 行的引号不成对 (unbalanced quotes)"},
  };
  for (const auto& [text, message] : bad) {
    NameMap map;
    std::string why;
    EXPECT_FALSE(ParseNameMap(text, map, &why)) << text;
    EXPECT_EQ(why, message);
  }
}

// List files go in a folder of their own, so they are never among the files being renamed.
struct Fixture {
  TempDir dir, lists;
  TestWorkspace t;
  void Add(const std::string& name) {
    t.ws.list.AddFileRow(dir.File(name, name), t.ws.panel.Columns());
    t.ws.list.SetAllChecks(1);
  }
  std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
};

// Rows match by bare name (a.txt) and by full path (b.txt), and b and c swap names. Each swap
// target is freed by the other rename, so no conflict is counted. The zz.txt line matches no row.
// After execute, every file still holds its old name, and the whole map undoes as one past run.
TEST(MapRule, RenamesTheRowsTheListNamesAndUndoesAsOneRun) {
  Fixture f;
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) f.Add(n);
  // A GB18030 file (not UTF-8): a name, a full path, a swap and a line no row takes.
  const std::string list = f.lists.File("map.csv", "a.txt,旅行😀.txt\r\n" + f.Path("b.txt") +
                                                        ",c.txt\r\nc.txt,b.txt\r\nzz.txt,q.txt\r\n");
  std::string why;
  ASSERT_TRUE(RunNameMap(f.t.ws, RunMode::Preview, list, &why)) << why;
  EXPECT_EQ(f.t.ws.list.Cell(0, kColPreview), "旅行😀.txt");
  EXPECT_EQ(f.t.ws.conflicts.ConflictCount(), 0u);  // the swap frees its own targets
  EXPECT_TRUE(f.t.notices.Has("popup", "对照表"));
  ASSERT_TRUE(RunNameMap(f.t.ws, RunMode::Execute, list, &why)) << why;
  EXPECT_EQ(f.t.ws.task.failures(), 0) << f.t.ws.task.failureText();
  EXPECT_EQ(ReadFile(f.Path("旅行😀.txt")), "a.txt");
  EXPECT_EQ(ReadFile(f.Path("c.txt")), "b.txt");
  EXPECT_EQ(ReadFile(f.Path("b.txt")), "c.txt");
  EXPECT_EQ(PastRunTitle(UndoHistory(f.t.ws).at(0)), "对照表");
  EXPECT_EQ(Undo(f.t.ws), 0);
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) EXPECT_EQ(ReadFile(f.Path(n)), n);
}

// Row 1 is unticked, so the plain list's two names go to rows 0 and 2. Both rows want 一, which
// counts one conflict.
TEST(MapRule, APlainListFollowsTheListOrderAndAFaultyListTouchesNothing) {
  Fixture f;
  for (const char* n : {"x1", "x2", "x3"}) f.Add(n);
  f.t.ws.list.SetTicked(1, false);
  // UTF-8 with its mark; a duplicate target is a conflict like any other.
  const std::string list = f.lists.File("names.txt", std::string("\xEF\xBB\xBF") + GbToUtf8("一\n一\n"));
  std::string why;
  ASSERT_TRUE(RunNameMap(f.t.ws, RunMode::Preview, list, &why)) << why;
  EXPECT_EQ(f.t.ws.list.Cell(0, kColPreview), "一");
  EXPECT_EQ(f.t.ws.list.Cell(2, kColPreview), "一");
  EXPECT_EQ(f.t.ws.conflicts.ConflictCount(), 1u);

  const std::string faulty = f.lists.File("bad.tsv", "x1\t甲\nx2\n");
  EXPECT_FALSE(RunNameMap(f.t.ws, RunMode::Execute, faulty, &why));
  EXPECT_EQ(why, "对照表第 2 行不是“原名称<TAB>新名称”两列 (expected two columns)");
  for (const char* n : {"x1", "x2", "x3"}) EXPECT_TRUE(PathExists(f.Path(n)));
}

}  // namespace
}  // namespace velnor
