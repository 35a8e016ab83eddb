#include "services/presets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fs.h"
#include "platform/text.h"
#include "core/run_journal.h"
#include "rules/engine.h"
#include "rules/undo.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include "tabs/catalogue.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;
using test::U8;

// A rule set saved from one workspace and loaded into another previews as the options typed by
// hand do, texts with line breaks, tabs, backslashes and spaces at their ends included.
TEST(Presets, SavedAndLoadedPreviewsAsTypedByHand) {
  TempDir dir;
  for (const char* name : {"a 旅行😀.txt", "ba.txt"}) dir.File(name);
  TestWorkspace typed;
  typed.ws.panel.Set("编辑框替换源", "a");
  typed.ws.panel.Set("编辑框替换标", " x\\y\r\n\tz ");
  ASSERT_TRUE(SavePreset(typed.ws.configFolder, "替换 a", kTabReplace, typed.ws.panel, nullptr));
  // Saved again under the same name: one rule set, the newer values.
  typed.ws.panel.Set("编辑框替换标", " 乙 ");
  ASSERT_TRUE(SavePreset(typed.ws.configFolder, "替换 a", kTabReplace, typed.ws.panel, nullptr));

  TestWorkspace loaded;
  loaded.ws.configFolder = typed.ws.configFolder;
  std::vector<Preset> presets = ReadPresets(loaded.ws.configFolder);
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].tab, kTabReplace);
  ApplyPreset(presets[0], loaded.ws.panel);
  for (const ControlDef& c : Tab(kTabReplace).controls)
    EXPECT_EQ(loaded.ws.panel.Get(c.name), typed.ws.panel.Get(c.name)) << c.name;

  for (TestWorkspace* t : {&typed, &loaded}) {
    t->ws.list.AddFileRow(dir.path() + "/a 旅行😀.txt", t->ws.panel.Columns());
    t->ws.list.SetAllChecks(1);
    t->ws.activeTab = kTabReplace;
    RunRules(t->ws, RunMode::Preview);
  }
  EXPECT_EQ(loaded.ws.list.Cell(0, kColPreview), " 乙  旅行😀.txt");
  EXPECT_EQ(loaded.ws.list.Cell(0, kColPreview), typed.ws.list.Cell(0, kColPreview));
}

TEST(Presets, RenameDeleteAndBadNames) {
  TestWorkspace t;
  const std::string& folder = t.ws.configFolder;
  std::string why;
  for (const char* bad : {"", "a[1]", "行\r\n", " 前空格"}) {
    EXPECT_FALSE(SavePreset(folder, bad, kTabReplace, t.ws.panel, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }
  ASSERT_TRUE(SavePreset(folder, "一", kTabReplace, t.ws.panel, &why));
  ASSERT_TRUE(SavePreset(folder, "二", kTabDelete, t.ws.panel, &why));
  EXPECT_FALSE(RenamePreset(folder, "一", "二", &why));
  EXPECT_EQ(why, "已有名为“二”的方案！");
  EXPECT_TRUE(RenamePreset(folder, "一", "三", &why));
  EXPECT_FALSE(DeletePreset(folder, "一", &why));
  EXPECT_TRUE(DeletePreset(folder, "二", &why));
  std::vector<Preset> left = ReadPresets(folder);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].name, "三");
  // A section that names no tab of this program is not a rule set.
  std::string text;
  ASSERT_TRUE(ReadWholeFile(folder + "/" + kPresetsFileName, text));
  ASSERT_TRUE(WriteFileReplacing(folder + "/" + kPresetsFileName, text + "[别的]\r\nx=1\r\n"));
  EXPECT_EQ(ReadPresets(folder).size(), 1u);
}

TEST(Presets, CommandLineSavesListsAndLoads) {
  TempDir dir, config;
  dir.File("Aaa.txt");
  const std::string configArg = GbToUtf8(config.path());
  auto saved = test::RunCli({"--config", configArg, "--set", U8(u8"编辑框替换源=a"), "--set",
                             U8(u8"编辑框替换标=b"), "--tab", "2", "--save-preset", U8(u8"换b")});
  ASSERT_EQ(saved.status, 0) << saved.err;
  auto listed = test::RunCli({"--config", configArg, "--presets"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out.rfind(U8(u8"换b\t2.替换\t"), 0), 0u) << listed.out;
  EXPECT_NE(listed.out.find(U8(u8"\t编辑框替换标=b")), std::string::npos);

  auto loaded = test::RunCli({"--config", configArg, "--preset", U8(u8"换b"), "--read",
                              GbToUtf8(dir.path()), "--preview"});
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  ASSERT_EQ(loaded.Rows().size(), 1u);
  EXPECT_EQ(loaded.Rows()[0][2], "bbb.txt");

  auto unknown = test::RunCli({"--config", configArg, "--preset", "nope", "--read",
                               GbToUtf8(dir.path()), "--execute"});
  EXPECT_EQ(unknown.status, 2);
  auto chained = test::RunCli({"--config", configArg, "--chain", U8(u8"换b,nope"), "--read",
                               GbToUtf8(dir.path()), "--execute"});
  EXPECT_EQ(chained.status, 2);
  EXPECT_NE(chained.err.find(U8(u8"没有名为“nope”的方案")), std::string::npos) << chained.err;
  EXPECT_TRUE(PathExists(dir.path() + "/Aaa.txt"));
}

}  // namespace
}  // namespace velnor

namespace velnor {
namespace {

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

}  // namespace
}  // namespace velnor
