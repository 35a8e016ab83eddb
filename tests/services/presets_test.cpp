/*
 * Tests saving, reading, renaming and deleting rule sets in a config folder, and the command
 * line's preset options. A rule set is written from one workspace's panel with SavePreset, read
 * back with ReadPresets and put into another panel with ApplyPreset. The tests then compare the
 * previews RunRules gives for both panels. The command-line test runs the program through
 * test::RunCli, so each call sees only what the config folder holds from the calls before it.
 */
#include "services/presets.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/text.h"
#include "rules/engine.h"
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
  // The target starts and ends with a space and holds a backslash, CR LF and a tab, so the round
  // trip must keep each of them rather than trim it or split the line.
  typed.ws.panel.Set("编辑框替换标", " x\\y\r\n\tz ");
  ASSERT_TRUE(SavePreset(typed.ws.configFolder, "替换 a", kTabReplace, typed.ws.panel, nullptr));
  // Saved again under the same name: one rule set, the newer values.
  typed.ws.panel.Set("编辑框替换标", " 乙 ");
  // ReadPresets later finds exactly one entry, so a second save under the same name replaces the
  // first rather than adding a second.
  ASSERT_TRUE(SavePreset(typed.ws.configFolder, "替换 a", kTabReplace, typed.ws.panel, nullptr));

  TestWorkspace loaded;
  // This workspace shares only the config folder with the first, so its panel gets its values only
  // through ReadPresets and ApplyPreset.
  loaded.ws.configFolder = typed.ws.configFolder;
  std::vector<Preset> presets = ReadPresets(loaded.ws.configFolder);
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].tab, kTabReplace);
  ApplyPreset(presets[0], loaded.ws.panel);
  // Every control of the tab is compared, not just the two that were set, so the controls left at
  // their defaults must round-trip too.
  for (const ControlDef& c : Tab(kTabReplace).controls)
    EXPECT_EQ(loaded.ws.panel.Get(c.name), typed.ws.panel.Get(c.name)) << c.name;

  for (TestWorkspace* t : {&typed, &loaded}) {
    // Only the first file takes a row; "ba.txt" exists on disk but is never listed.
    t->ws.list.AddFileRow(dir.path() + "/a 旅行😀.txt", t->ws.panel.Columns());
    t->ws.list.SetAllChecks(1);
    t->ws.activeTab = kTabReplace;
    RunRules(t->ws, RunMode::Preview);
  }
  // Trace: the "a" in "a 旅行😀.txt" becomes " 乙 ", and the name's own space follows it, which gives
  // the two spaces in a row.
  EXPECT_EQ(loaded.ws.list.Cell(0, kColPreview), " 乙  旅行😀.txt");
  EXPECT_EQ(loaded.ws.list.Cell(0, kColPreview), typed.ws.list.Cell(0, kColPreview));
}

TEST(Presets, RenameDeleteAndBadNames) {
  TestWorkspace t;
  const std::string& folder = t.ws.configFolder;
  std::string why;
  // Each bad name is refused with a non-empty reason: the empty name, brackets, a line break and a
  // leading space. The single rule set counted at the end shows that none of them was stored.
  for (const char* bad : {"", "a[1]", "行\r\n", " 前空格"}) {
    EXPECT_FALSE(SavePreset(folder, bad, kTabReplace, t.ws.panel, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }
  ASSERT_TRUE(SavePreset(folder, "一", kTabReplace, t.ws.panel, &why));
  ASSERT_TRUE(SavePreset(folder, "二", kTabDelete, t.ws.panel, &why));
  // Renaming onto a name that is already taken fails, and both rule sets keep their names.
  EXPECT_FALSE(RenamePreset(folder, "一", "二", &why));
  EXPECT_EQ(why, "已有名为“二”的方案！");
  EXPECT_TRUE(RenamePreset(folder, "一", "三", &why));
  // After the rename "一" no longer exists, so deleting it fails.
  EXPECT_FALSE(DeletePreset(folder, "一", &why));
  EXPECT_TRUE(DeletePreset(folder, "二", &why));
  std::vector<Preset> left = ReadPresets(folder);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].name, "三");
  // A section that names no tab of this program is not a rule set.
  std::string text;
  ASSERT_TRUE(ReadWholeFile(folder + "/" + kPresetsFileName, text));
  // A section is added with CR LF lines, as the file itself uses. Its name is no tab, so
  // ReadPresets skips it and the count stays at one.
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
  // rfind with position 0 checks the output starts with the rule set's line: its name, then its
  // tab as number and title, then tab-separated key=value pairs.
  EXPECT_EQ(listed.out.rfind(U8(u8"换b\t2.替换\t"), 0), 0u) << listed.out;
  EXPECT_NE(listed.out.find(U8(u8"\t编辑框替换标=b")), std::string::npos);

  auto loaded = test::RunCli({"--config", configArg, "--preset", U8(u8"换b"), "--read",
                              GbToUtf8(dir.path()), "--preview"});
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  ASSERT_EQ(loaded.Rows().size(), 1u);
  // "Aaa.txt" becomes "bbb.txt": the capital A is replaced along with the two lowercase ones.
  EXPECT_EQ(loaded.Rows()[0][2], "bbb.txt");

  auto unknown = test::RunCli({"--config", configArg, "--preset", "nope", "--read",
                               GbToUtf8(dir.path()), "--execute"});
  // An unknown rule set name ends the run with status 2.
  EXPECT_EQ(unknown.status, 2);
  auto chained = test::RunCli({"--config", configArg, "--chain", U8(u8"换b,nope"), "--read",
                               GbToUtf8(dir.path()), "--execute"});
  EXPECT_EQ(chained.status, 2);
  EXPECT_NE(chained.err.find(U8(u8"没有名为“nope”的方案")), std::string::npos) << chained.err;
  // The chain is refused as a whole before any step runs, so "Aaa.txt" keeps its name even though
  // the known first step would have renamed it.
  EXPECT_TRUE(PathExists(dir.path() + "/Aaa.txt"));
}

}  // namespace
}  // namespace velnor
