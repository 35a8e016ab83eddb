#include "services/preset_chains.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/run_journal.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "rules/engine.h"
#include "rules/undo.h"
#include "services/presets.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include "tabs/catalogue.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;
using test::U8;

// Saves a rule set of `tab` with these values (the others at their first values).
void Save(const std::string& config, const std::string& name, int tab,
          const std::vector<std::pair<std::string, std::string>>& values) {
  PanelState panel;
  for (const auto& [key, value] : values) ASSERT_TRUE(panel.Set(key, value)) << key;
  ASSERT_TRUE(SavePreset(config, name, tab, panel, nullptr));
}

std::vector<std::string> SortedNames(const std::string& folder) {
  std::vector<DirEntry> entries;
  ListDirectory(folder, entries);
  std::vector<std::string> names;
  for (const DirEntry& e : entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

// A chain of replace, numbering and case conversion names each file as the three runs one
// after another would, renames each file once, and one undo brings all back.
TEST(Chains, StepsWorkOnTheNamesBeforeThemAndUndoAsOneRun) {
  TestWorkspace chained, stepwise;
  const std::string& config = chained.ws.configFolder;
  Save(config, "换", kTabReplace, {{"编辑框替换源", "旅行"}, {"编辑框替换标", "trip😀"}});
  Save(config, "编号", kTabIncrement,
       {{"单选框原前缀递增", "真"}, {"选择框递增左边", "假"}, {"编辑框附加的文本", "_"}});
  Save(config, "大写", kTabConvert, {{"组合框字母大小写", "1"}});
  stepwise.ws.configFolder = config;
  TempDir a, b;
  for (TempDir* dir : {&a, &b})
    for (const char* n : {"旅行a.jpg", "旅行b.jpg", "家.txt"}) dir->File(n, n);
  for (auto [t, dir] : {std::pair{&chained, &a}, std::pair{&stepwise, &b}}) {
    for (const char* n : {"旅行a.jpg", "旅行b.jpg", "家.txt"})
      t->ws.list.AddFileRow(dir->path() + "/" + n, t->ws.panel.Columns());
    t->ws.list.SetAllChecks(1);
  }
  std::string why;
  ASSERT_TRUE(RunPresetChain(chained.ws, RunMode::Preview, {"换", "编号", "大写"}, &why)) << why;
  const std::string previewed = chained.ws.list.Cell(0, kColPreview);
  EXPECT_EQ(previewed, "TRIP😀A01_.JPG");
  ASSERT_TRUE(RunPresetChain(chained.ws, RunMode::Execute, {"换", "编号", "大写"}, &why)) << why;
  EXPECT_EQ(chained.ws.task.failures(), 0) << chained.ws.task.failureText();
  EXPECT_EQ(chained.ws.list.Cell(0, kColName), previewed);
  const std::vector<std::string> renamed = SortedNames(a.path());
  // One run in the journal: its steps are the files' renames, once each.
  EXPECT_EQ(ReadJournal(chained.ws.JournalFolder()).steps.size(), 3u);
  EXPECT_EQ(PastRunTitle(UndoHistory(chained.ws).at(0)), "方案链：换、编号、大写");
  EXPECT_EQ(Undo(chained.ws), 0);
  EXPECT_EQ(SortedNames(a.path()), (std::vector<std::string>{"家.txt", "旅行a.jpg", "旅行b.jpg"}));

  for (const char* name : {"换", "编号", "大写"}) {
    std::optional<Preset> p = FindPreset(config, name);
    ApplyPreset(*p, stepwise.ws.panel);
    stepwise.ws.activeTab = p->tab;
    RunRules(stepwise.ws, RunMode::Execute);
  }
  EXPECT_EQ(SortedNames(b.path()), renamed);
}

TEST(Chains, ASwapThroughStepsIsSafeAndAStepThatChangesFilesIsRefused) {
  TestWorkspace t;
  const std::string& config = t.ws.configFolder;
  Save(config, "a到x", kTabReplace, {{"编辑框替换源", "a"}, {"编辑框替换标", "x"}});
  Save(config, "b到a", kTabReplace, {{"编辑框替换源", "b"}, {"编辑框替换标", "a"}});
  Save(config, "x到b", kTabReplace, {{"编辑框替换源", "x"}, {"编辑框替换标", "b"}});
  Save(config, "只读", kTabAttributes, {{"选择框属性只读", "真"}});
  TempDir dir;
  for (const char* n : {"a.log", "b.log"}) t.ws.list.AddFileRow(dir.File(n, n), t.ws.panel.Columns());
  t.ws.list.SetAllChecks(1);
  std::string why;
  EXPECT_FALSE(RunPresetChain(t.ws, RunMode::Execute, {"a到x", "只读"}, &why));
  EXPECT_EQ(why, "方案“只读”（属性）会直接改动文件而不是给出新名称，不能放进方案链！");
  EXPECT_FALSE(RunPresetChain(t.ws, RunMode::Execute, {"a到x", "无"}, &why));
  EXPECT_EQ(why, "没有名为“无”的方案！");
  ASSERT_TRUE(RunPresetChain(t.ws, RunMode::Execute, {"a到x", "b到a", "x到b"}, &why)) << why;
  EXPECT_EQ(t.ws.task.failures(), 0) << t.ws.task.failureText();
  EXPECT_EQ(test::ReadFile(dir.path() + "/b.log"), "a.log");
  EXPECT_EQ(test::ReadFile(dir.path() + "/a.log"), "b.log");
}

// A list step between two rule sets finds its rows by their names on disk, not by the names the
// step before made (a line naming one of those takes no row); rows it does not name go on with
// the name they had. Preview, execute and undo are one run.
TEST(Chains, AListStepInTheMiddleNamesFilesByTheirNamesOnDisk) {
  TestWorkspace t;
  const std::string& config = t.ws.configFolder;
  Save(config, "换", kTabReplace, {{"编辑框替换源", "旅行"}, {"编辑框替换标", "trip"}});
  Save(config, "大写", kTabConvert, {{"组合框字母大小写", "1"}});
  TempDir dir, lists;
  const char* const names[] = {"旅行a.jpg", "家😀.txt", "東京.png"};
  for (const char* n : names) t.ws.list.AddFileRow(dir.File(n, n), t.ws.panel.Columns());
  t.ws.list.SetAllChecks(1);
  const std::string list = lists.File(
      "名单.tsv", GbToUtf8("旅行a.jpg\t海边😀.jpg\ntripa.jpg\t错.jpg\n" + dir.path() +
                           "/東京.png\tタワー.png\n"));
  const std::vector<std::string> items = {"换", NameMapItem(list), "大写"};
  std::string why;
  ASSERT_TRUE(RunPresetChain(t.ws, RunMode::Preview, items, &why)) << why;
  const char* const expected[] = {"海边😀.JPG", "家😀.TXT", "タワー.PNG"};
  for (int r = 0; r < 3; ++r) EXPECT_EQ(t.ws.list.Cell(r, kColPreview), expected[r]) << r;
  EXPECT_TRUE(t.notices.Has("popup", "对照表"));  // the line naming "tripa.jpg"

  ASSERT_TRUE(RunPresetChain(t.ws, RunMode::Execute, items, &why)) << why;
  EXPECT_EQ(t.ws.task.failures(), 0) << t.ws.task.failureText();
  for (int r = 0; r < 3; ++r) EXPECT_EQ(test::ReadFile(dir.path() + "/" + expected[r]), names[r]);
  EXPECT_EQ(ReadJournal(t.ws.JournalFolder()).steps.size(), 3u);
  EXPECT_EQ(PastRunTitle(UndoHistory(t.ws).at(0)), "方案链：换、对照表、大写");
  EXPECT_EQ(Undo(t.ws), 0);
  for (const char* n : names) EXPECT_EQ(test::ReadFile(dir.path() + "/" + n), n);
}

// A malformed list refuses the whole chain before anything is touched; a plain list gives its
// names to the ticked rows in list order, as alone.
TEST(Chains, AMalformedListRefusesTheChainAndAPlainListFollowsTheListOrder) {
  TestWorkspace t;
  Save(t.ws.configFolder, "大写", kTabConvert, {{"组合框字母大小写", "1"}});
  TempDir dir, lists;
  for (const char* n : {"x1", "x2", "x3"}) t.ws.list.AddFileRow(dir.File(n, n), t.ws.panel.Columns());
  t.ws.list.SetAllChecks(1);
  t.ws.list.SetTicked(1, false);
  std::string why;
  const std::string faulty = lists.File("bad.tsv", "x1\t甲\nx2\n");
  EXPECT_FALSE(RunPresetChain(t.ws, RunMode::Execute, {"大写", NameMapItem(faulty)}, &why));
  EXPECT_EQ(why, "对照表第 2 行不是“原名称<TAB>新名称”两列 (expected two columns)");
  for (const char* n : {"x1", "x2", "x3"}) EXPECT_TRUE(PathExists(dir.path() + "/" + n));
  EXPECT_TRUE(UndoHistory(t.ws).empty());

  const std::string plain = lists.File("plain.txt", "一a\n二b\n");
  ASSERT_TRUE(RunPresetChain(t.ws, RunMode::Preview, {NameMapItem(plain), "大写"}, &why)) << why;
  EXPECT_EQ(t.ws.list.Cell(0, kColPreview), "一A");
  EXPECT_EQ(t.ws.list.Cell(2, kColPreview), "二B");
}

// Saved chains: saved, read back in step order, renamed and deleted; a chain cannot take a rule
// set's name; a chain naming a rule set that has since gone says so, and runs by its name.
TEST(SavedChains, RoundTripAndARuleSetGone) {
  TestWorkspace t;
  const std::string& config = t.ws.configFolder;
  Save(config, "换", kTabReplace, {{"编辑框替换源", "a"}, {"编辑框替换标", "b"}});
  Save(config, "大写", kTabConvert, {{"组合框字母大小写", "1"}});
  const std::vector<std::string> steps = {"换", NameMapItem("/名单/ 新名 😀.csv"), "大写"};
  std::string why;
  ASSERT_TRUE(SavePresetChain(config, "整理", steps, &why)) << why;
  ASSERT_TRUE(SavePresetChain(config, "另一个", {"大写"}, &why)) << why;
  std::vector<PresetChain> chains = ReadPresetChains(config);
  ASSERT_EQ(chains.size(), 2u);
  EXPECT_EQ(chains[0].name, "整理");
  EXPECT_EQ(chains[0].steps, steps);

  const std::pair<std::vector<std::string>, const char*> refused[] = {
      {{}, "方案链中没有方案！"},
      {{"大写"}, "已有名为“换”的方案，方案链不能与它同名！"},
  };
  EXPECT_FALSE(SavePresetChain(config, "新", refused[0].first, &why));
  EXPECT_EQ(why, refused[0].second);
  EXPECT_FALSE(SavePresetChain(config, "换", refused[1].first, &why));
  EXPECT_EQ(why, refused[1].second);
  EXPECT_FALSE(RenamePresetChain(config, "整理", "另一个", &why));
  EXPECT_EQ(why, "已有名为“另一个”的方案链！");
  ASSERT_TRUE(RenamePresetChain(config, "整理", "整理😀", &why)) << why;
  ASSERT_TRUE(DeletePresetChain(config, "另一个", &why)) << why;
  EXPECT_FALSE(DeletePresetChain(config, "另一个", &why));
  EXPECT_EQ(why, "没有名为“另一个”的方案链！");
  chains = ReadPresetChains(config);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].name, "整理😀");
  EXPECT_EQ(PresetChainProblem(config, chains[0]), "");

  ASSERT_TRUE(DeletePreset(config, "大写", &why));
  const std::string gone = "方案链“整理😀”中的方案“大写”已不存在！";
  EXPECT_EQ(PresetChainProblem(config, chains[0]), gone);
  EXPECT_FALSE(RunPresetChain(t.ws, RunMode::Preview, {"整理😀"}, &why));
  EXPECT_EQ(why, gone);
}

// On the command line a --chain item "map:FILE" (or "对照表:FILE") is a list
// step, a saved chain runs by its name, and --presets lists the saved chains after the rule sets.
TEST(SavedChains, CommandLine) {
  TempDir dir, config;
  dir.File("a1.txt", "a1");
  Save(config.path(), "换", kTabReplace, {{"编辑框替换源", "a"}, {"编辑框替换标", "b"}});
  const std::string list = dir.File("名单.csv", "a1.txt,新😀.txt\n");
  ASSERT_TRUE(SavePresetChain(config.path(), "整理", {NameMapItem(list), "换"}, nullptr));
  const std::string configArg = GbToUtf8(config.path());

  auto listed = test::RunCli({"--config", configArg, "--presets"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out.rfind(U8(u8"换\t2.替换\t"), 0), 0u) << listed.out;
  EXPECT_NE(listed.out.find("\n" + GbToUtf8("整理\t方案链\t对照表:" + list + "\t换\n")),
            std::string::npos)
      << listed.out;

  auto typed = test::RunCli({"--config", configArg, "--chain", U8(u8"换,map:") + GbToUtf8(list),
                             "--read", GbToUtf8(dir.path()), "--preview"});
  ASSERT_EQ(typed.status, 0) << typed.err;
  ASSERT_EQ(typed.Rows().size(), 2u);
  EXPECT_EQ(typed.Rows()[0][2], U8(u8"新😀.txt"));  // by its name on disk, not "b1.txt"

  auto saved = test::RunCli({"--config", configArg, "--chain", U8(u8"整理"), "--read",
                             GbToUtf8(dir.path()), "--execute"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(test::ReadFile(dir.path() + "/新😀.txt"), "a1");  // "换" finds no "a" in it
}

}  // namespace
}  // namespace velnor
