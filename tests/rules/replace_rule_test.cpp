/*
 * Tests the replace rule as a pure function over a table of names and ReplaceOptions, and in
 * workspace runs where the panel supplies the source, replacement, count and case flag. The runs
 * check that placeholders in the replacement are expanded for each row. With many rows, file times
 * are read ahead on a second thread, and each row must still get its own file's time. The rule
 * options are read again for every row, not fixed at the snapshot. An empty source leaves every
 * row without a new name and nothing to undo.
 */
#include "rules/replace_rule.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "rules/engine.h"
#include "platform/fs.h"
#include "rules/file_name.h"
#include "support/test_support.h"

namespace velnor {
namespace {

TEST(ReplaceRule, Table) {
  struct Case {
    const char* name;
    int target;
    const char* source;
    const char* replacement;
    bool caseSensitive;
    int count;
    const char* expected;
  };
  // A count of 0 or below replaces every occurrence, and a count above the number found replaces
  // them all. An empty source gives an empty result, which runs show as "空". Non-ASCII names are
  // matched by whole characters.
  const Case cases[] = {
      {"Aaa.txt", kTargetWhole, "a", "b", false, 0, "bbb.txt"},
      {"Aaa.txt", kTargetWhole, "a", "b", true, 0, "Abb.txt"},
      {"aaa", kTargetWhole, "a", "b", true, 1, "baa"},
      {"aaa", kTargetWhole, "a", "b", true, 5, "bbb"},
      {"aaa", kTargetWhole, "a", "b", true, -3, "bbb"},
      {"aaaa", kTargetWhole, "aa", "a", true, 0, "aa"},  // replaced text is not searched again
      {"aa", kTargetWhole, "a", "aa", true, 0, "aaaa"},
      {"a.txt", kTargetExtension, "txt", "", true, 0, "a"},  // no trailing dot
      {"a.txt.txt", kTargetMain, "txt", "md", true, 0, "a.md.txt"},
      {"readme", kTargetMain, "me", "ME", true, 0, "readME"},
      {"readme", kTargetExtension, "me", "ME", true, 0, "readme"},
      {"abc.txt", kTargetWhole, "", "x", true, 0, ""},
      {"abc.txt", kTargetWhole, "z", "y", true, 0, "abc.txt"},
      {"中文名.txt", kTargetWhole, "文", "", true, 0, "中名.txt"},
      // The second byte of 乤 is "a": only the real letter matches, with or without case.
      {"乤a.txt", kTargetWhole, "a", "b", true, 0, "乤b.txt"},
      {"乤A.txt", kTargetWhole, "a", "b", false, 0, "乤b.txt"},
      {"表情😀.txt", kTargetMain, "😀", "_", true, 0, "表情_.txt"},
  };
  for (const Case& c : cases) {
    // Aggregate initialisation follows the member order of ReplaceOptions: target, source,
    // replacement, case flag, count.
    ReplaceOptions o{c.target, c.source, c.replacement, c.caseSensitive, c.count};
    EXPECT_EQ(ReplaceRule(c.name, o), c.expected) << c.name << " / " << c.source;
  }
}

struct ReplaceFixture {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  ReplaceFixture(std::initializer_list<const char*> names) {
    // Each file holds its own name as content.
    for (const char* n : names) ws.list.AddFileRow(dir.File(n, n), ws.panel.Columns());
    ws.list.SetAllChecks(1);
    ws.activeTab = kTabReplace;
  }
};

TEST(ReplaceRule, PanelOptionsAndPlaceholdersInTheRun) {
  ReplaceFixture f({"Aaa.txt", "song.mp3"});
  f.ws.panel.Set("编辑框替换源", "a");
  f.ws.panel.Set("编辑框替换标", "[主名]_");
  f.ws.panel.Set("编辑框替换次数", "1");
  f.ws.panel.Set("选择框替换区分大小写", "真");
  // Count 1 and case sensitivity replace only the first lower-case "a" of "Aaa". The replacement
  // "[主名]_" expands to "Aaa_", giving "A" + "Aaa_" + "a".
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.ws.list.Cell(0, kColPreview), "AAaa_a.txt");
  EXPECT_EQ(f.ws.list.Cell(1, kColPreview), "song.mp3");  // nothing found: the name as it is
  // The row with no match still counts as processed.
  EXPECT_EQ(f.ws.task.processed(), 2);

  f.ws.panel.Set("选择框启用元变量", "假");
  f.ws.panel.Set("编辑框替换次数", "abc");  // not a number: every occurrence
  f.ws.panel.Set("选择框替换区分大小写", "假");
  // Case-insensitive, every occurrence and literal text: each of the three letters becomes
  // "[主名]_".
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.ws.list.Cell(0, kColPreview), "[主名]_[主名]_[主名]_.txt");
}

// Enough rows that their file times are read ahead on a second thread: each row's placeholder
// takes its own file's modification time.
TEST(ReplaceRule, ManyRowsEachTakeTheirOwnFileTimes) {
  ReplaceFixture f({});
  constexpr int kRows = 200;
  for (int i = 0; i < kRows; ++i) {
    const std::string path = f.dir.File("f" + std::to_string(i) + ".txt", "x");
    // Modified on day 1 + i % 28 of February 2001, local time.
    std::tm when{};
    when.tm_year = 101, when.tm_mon = 1, when.tm_mday = 1 + i % 28, when.tm_hour = 12;
    // A tm_isdst of -1 lets mktime decide daylight saving, so the noon local time holds in any
    // time zone.
    when.tm_isdst = -1;
    // Access and modification times are both set; flags 0 makes utimensat follow symbolic links.
    const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, ToDiskPath(path).c_str(), times, 0), 0);
    f.ws.list.AddFileRow(path, f.ws.panel.Columns());
  }
  f.ws.list.SetAllChecks(1);
  f.ws.panel.Set("编辑框替换源", "f");
  f.ws.panel.Set("编辑框替换标", "[修改月][修改日]_");
  RunRules(f.ws, RunMode::Preview);
  for (int i = 0; i < kRows; ++i) {
    // The leading "f" is replaced by month then day, both unpadded: row 30 falls on day 3 and
    // gives "23_30.txt".
    EXPECT_EQ(f.ws.list.Cell(i, kColPreview),
              "2" + std::to_string(1 + i % 28) + "_" + std::to_string(i) + ".txt")
        << i;
  }
}

TEST(ReplaceRule, OptionsAreReadForEachRow) {
  ReplaceFixture f({"a1.txt", "a2.txt"});
  f.ws.panel.Set("编辑框替换源", "a");
  f.ws.panel.Set("编辑框替换标", "b");
  // The snapshot is taken with replacement "b". Row 1 then shows that the replacement is read
  // again for each row rather than fixed at the snapshot.
  std::unique_ptr<TabRule> rule = TakeRuleSnapshot(f.ws, kTabReplace, RunMode::Preview);
  ASSERT_TRUE(rule);
  RenamePlan plan;
  ProcessRow(f.ws, f.ws.task, RunMode::Preview, kTabReplace, 0, *rule, plan);
  f.ws.panel.Set("编辑框替换标", "c");
  ProcessRow(f.ws, f.ws.task, RunMode::Preview, kTabReplace, 1, *rule, plan);
  EXPECT_EQ(f.ws.list.Cell(0, kColPreview), "b1.txt");
  EXPECT_EQ(f.ws.list.Cell(1, kColPreview), "c2.txt");
}

TEST(ReplaceRule, EmptySourceRenamesNothing) {
  ReplaceFixture f({"a.txt", "b.txt"});
  // The source is left empty.
  f.ws.panel.Set("编辑框替换标", "x");
  RunRules(f.ws, RunMode::Execute);
  // Both rows show "空" yet count as processed, none fails, and no undo record is made.
  for (int r = 0; r < 2; ++r) EXPECT_EQ(f.ws.list.Cell(r, kColPreview), "空");
  EXPECT_EQ(f.ws.list.Cell(0, kColName), "a.txt");
  EXPECT_TRUE(PathExists(f.dir.path() + "/a.txt"));
  EXPECT_EQ(f.ws.task.processed(), 2);
  EXPECT_EQ(f.ws.task.failures(), 0);
  EXPECT_FALSE(test::HasUndo(f.ws));
}

}  // namespace
}  // namespace velnor
