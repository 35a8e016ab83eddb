/*
 * Tests the regex rule directly through RegexRule with a RegexWrapper compiled once, and through
 * runs on a RegexFixture whose rows are real files holding their own names. The tests pin down
 * when settings are read: the pattern at snapshot time and the replacement for each row. A row
 * with no match gets no new name and shows "空". Placeholders are expanded after group
 * substitution. An invalid pattern is reported once and stops the run before it reaches any row.
 */
#include "rules/regex_rule.h"

#include <gtest/gtest.h>

#include "rules/engine.h"
#include "rules/file_name.h"
#include "support/test_support.h"

namespace velnor {
namespace {

struct RegexFixture {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  explicit RegexFixture(std::initializer_list<const char*> names) {
    // Each file holds its own name as content, so reading a new path afterwards shows which file
    // moved there.
    for (const char* n : names) ws.list.AddFileRow(dir.File(n, n), ws.panel.Columns());
    ws.list.SetAllChecks(1);
    ws.activeTab = kTabRegex;
  }
  // Global defaults to on and case sensitivity to off.
  void Options(const char* pattern, const char* replacement, bool global = true,
               bool caseSensitive = false) {
    ws.panel.Set("编辑框正则_匹配", pattern);
    ws.panel.Set("编辑框正则_替换", replacement);
    ws.panel.Set("选择框正则_全局匹配", global ? "真" : "假");
    ws.panel.Set("选择框正则_区分大小写", caseSensitive ? "真" : "假");
  }
  std::string Preview(int row) const { return ws.list.Cell(row, kColPreview); }
  std::string Name(int row) const { return ws.list.Cell(row, kColName); }
};

TEST(RegexRule, GroupsTargetsAndSwitches) {
  RegexWrapper re;
  ASSERT_TRUE(re.Create("(\\d+)", true, false, true));
  // With the main-name target the pattern only sees "ep01", so "$1" is "01" and ".mp4" is kept.
  EXPECT_EQ(RegexRule("ep01.mp4", kTargetMain, re, "第$1集"), "ep第01集.mp4");
  EXPECT_EQ(RegexRule("ep01.mp3", kTargetExtension, re, "[$1]"), "ep01.mp[3]");
  // Whole-name target with this compile replaces every digit run, including the "4" of the
  // extension.
  EXPECT_EQ(RegexRule("ep01.mp4", kTargetWhole, re, "#"), "ep#.mp#");
  EXPECT_EQ(RegexRule("第一集.mkv", kTargetWhole, re, "#"), "");  // no match: no name
  // The extension "b" holds no digit, so nothing is produced even though the main name has one.
  EXPECT_EQ(RegexRule("a1.b", kTargetExtension, re, "#"), "");

  // This compile replaces only the first match and finds it regardless of case, so in "AaA" the
  // leading "A" becomes "b".
  ASSERT_TRUE(re.Create("a", true, false, false));
  EXPECT_EQ(RegexRule("AaA", kTargetWhole, re, "b"), "baA");
  ASSERT_TRUE(re.Create("\\.", true, false, true));
  // Only dots inside the main part are removed: "a.b" loses its dot, and ".c" stays as the
  // extension.
  EXPECT_EQ(RegexRule("a.b.c", kTargetMain, re, ""), "ab.c");
}

TEST(RegexRule, RunRenamesMatchesAndLeavesOthers) {
  RegexFixture f({"ep01.mp4", "片头.mp4", "ep02.mp4"});
  f.Options("(\\d+)", "第$1集");
  f.ws.panel.Set("单选框正则主名", "真");
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.Name(0), "ep第01集.mp4");
  EXPECT_EQ(f.Name(1), "片头.mp4");
  EXPECT_EQ(f.Preview(1), "空");
  EXPECT_EQ(f.Name(2), "ep第02集.mp4");
  EXPECT_EQ(test::ReadFile(f.dir.path() + "/ep第02集.mp4"), "ep02.mp4");
  EXPECT_EQ(f.ws.task.failures(), 0);
}

TEST(RegexRule, PatternIsTakenAtRunStartReplacementEachRow) {
  RegexFixture f({"a1.txt", "a2.txt"});
  f.Options("a", "b");
  // The snapshot fixes the pattern "a" and its flags. The pattern and global changes that follow
  // do not affect it, but the replacement "c" set before row 1 is used for row 1.
  std::unique_ptr<TabRule> rule = TakeRuleSnapshot(f.ws, kTabRegex, RunMode::Preview);
  ASSERT_TRUE(rule);
  f.ws.panel.Set("编辑框正则_匹配", "\\d");
  f.ws.panel.Set("选择框正则_全局匹配", "假");
  RenamePlan plan;
  ProcessRow(f.ws, f.ws.task, RunMode::Preview, kTabRegex, 0, *rule, plan);
  f.ws.panel.Set("编辑框正则_替换", "c");
  ProcessRow(f.ws, f.ws.task, RunMode::Preview, kTabRegex, 1, *rule, plan);
  EXPECT_EQ(f.Preview(0), "b1.txt");
  EXPECT_EQ(f.Preview(1), "c2.txt");
  f.ws.panel.Set("单选框正则扩展名", "真");
  // The target is still read for each row: switching to the extension after the snapshot makes row
  // 1 produce no name.
  ProcessRow(f.ws, f.ws.task, RunMode::Preview, kTabRegex, 1, *rule, plan);
  EXPECT_EQ(f.Preview(1), "空");  // the extension holds no "a"
}

TEST(RegexRule, CaretWithEmptyReplacementKeepsEveryName) {
  RegexFixture f({"a.txt", "中文.txt"});
  f.Options("^", "");
  // A caret matches the empty start of every name, so each row is renamed onto itself. Both rows
  // are processed, the files remain, and the preview stays blank.
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.Name(0), "a.txt");
  EXPECT_EQ(f.Name(1), "中文.txt");
  EXPECT_EQ(f.Preview(0), "");  // renamed (onto itself), not shown as "空"
  EXPECT_EQ(f.ws.task.processed(), 2);
  EXPECT_EQ(f.ws.task.failures(), 0);
  EXPECT_TRUE(PathExists(f.dir.path() + "/中文.txt"));
}

TEST(RegexRule, PlaceholdersAreExpandedAfterGroups) {
  RegexFixture f({"ep01.mp4"});
  f.Options("(\\d+)", "[主名]-$1");
  f.ws.panel.Set("单选框正则主名", "真");
  RunRules(f.ws, RunMode::Preview);
  // "$1" becomes "01" first, then "[主名]" expands to the main name "ep01". The result replaces "01"
  // inside "ep01", giving "ep" + "ep01-01" + ".mp4".
  EXPECT_EQ(f.Preview(0), "epep01-01.mp4");
  // A group whose text is a placeholder is expanded as well: the engine substitutes first.
  RegexFixture g({"x[扩展名].mp4"});
  // On the main name "x[扩展名]" the group captures "[扩展名]", which then expands to the extension
  // "mp4".
  g.Options("x(.*)", "$1");
  g.ws.panel.Set("单选框正则主名", "真");
  RunRules(g.ws, RunMode::Preview);
  EXPECT_EQ(g.Preview(0), "mp4.mp4");
}

TEST(RegexRule, RejectedPatternIsReportedOnceAndTouchesNoRow) {
  RegexFixture f({"a1.txt", "b2.txt"});
  // The pattern lacks its closing parenthesis, so compiling it fails.
  f.Options("(\\d", "x");
  // In each mode there must be exactly one notice quoting the pattern and its error, no row
  // previewed or renamed, and nothing journalled for undo.
  for (RunMode mode : {RunMode::Preview, RunMode::Execute}) {
    RunRules(f.ws, mode);
    std::vector<test::Notice> notices = f.t.notices.Taken();
    int reports = 0;
    for (const test::Notice& n : notices)
      if (n.title == "正则表达式有误") {
        ++reports;
        EXPECT_NE(n.text.find("“(\\d”"), std::string::npos) << n.text;
        EXPECT_NE(n.text.find("缺少右括号"), std::string::npos) << n.text;
      }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(f.Name(0), "a1.txt");
    EXPECT_EQ(f.Preview(0), "");
    EXPECT_EQ(f.ws.task.processed(), 0);
    EXPECT_TRUE(PathExists(f.dir.path() + "/b2.txt"));
  }
  EXPECT_FALSE(test::HasUndo(f.ws));
}

}  // namespace
}  // namespace velnor
