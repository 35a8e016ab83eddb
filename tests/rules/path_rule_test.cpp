#include "rules/path_rule.h"

#include <gtest/gtest.h>

#include "metavars/meta_variables.h"
#include "platform/shell.h"
#include "rules/engine.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestWorkspace;

struct Fixture {
  TempDir dir;
  TestWorkspace t;
  Fixture() { t.ws.activeTab = kTabPath; }
  int Add(const std::string& name) {
    int row = t.ws.list.AddFileRow(dir.File(name, name), t.ws.panel.Columns());
    t.ws.list.SetTicked(row, true);
    return row;
  }
  void Set(const std::string& folderTemplate, int operation) {
    t.ws.panel.Set("编辑框目录路径", folderTemplate);
    t.ws.panel.Set("组合框目录操作", std::to_string(operation));
  }
  std::string P(const std::string& relative) const { return dir.path() + "/" + relative; }
};

TEST(PathRule, PreviewShowsTheTargetFolder) {
  Fixture f;
  f.Add("a.txt");
  f.Set(f.P("新/目录"), kPathMove);
  RunRules(f.t.ws, RunMode::Preview);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColPreview), f.P("新/目录/"));
  EXPECT_EQ(f.t.ws.task.processed(), 1);
  EXPECT_FALSE(PathExists(f.P("新")));
}

TEST(PathRule, RelativeTemplateIsRefusedAndNotCounted) {
  Fixture f;
  f.Add("a.txt");
  f.Add("b.txt");
  // An empty template is no folder either: it must not become the root.
  for (const char* folderTemplate : {"backup", ""}) {
    for (RunMode mode : {RunMode::Preview, RunMode::Execute}) {
      f.Set(folderTemplate, kPathMove);
      RunRules(f.t.ws, mode);
      for (int r = 0; r < 2; ++r)
        EXPECT_EQ(f.t.ws.list.Cell(r, kColPreview), "无效的目录格式，无法预览或更名");
      EXPECT_EQ(f.t.ws.task.processed(), 0);
      EXPECT_EQ(f.t.ws.task.failures(), 0);
    }
  }
  EXPECT_EQ(ReadFile(f.P("a.txt")), "a.txt");
  EXPECT_FALSE(PathExists(f.P("backup")));
}

TEST(PathRule, MoveCreatesNestedFoldersAndFollowsTheFile) {
  Fixture f;
  f.Add("song.mp3");
  f.Add("中文😀.txt");
  f.Set(f.P("sorted/深/层"), kPathMove);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failures(), 0) << f.t.ws.task.failureText();
  EXPECT_EQ(ReadFile(f.P("sorted/深/层/song.mp3")), "song.mp3");
  EXPECT_EQ(ReadFile(f.P("sorted/深/层/中文😀.txt")), "中文😀.txt");
  EXPECT_FALSE(PathExists(f.P("song.mp3")));
  EXPECT_EQ(f.t.ws.list.Cell(0, kColFolder), f.P("sorted/深/层/"));
  EXPECT_EQ(f.t.ws.list.Cell(1, kColFolder), f.P("sorted/深/层/"));
  EXPECT_TRUE(f.t.ws.record.IsRenameRecordEmpty());
}

TEST(PathRule, CopyMakesTheRowStandForTheCopy) {
  Fixture f;
  f.Add("a.txt");
  f.Set(f.P("copies"), kPathCopy);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadFile(f.P("a.txt")), "a.txt");
  EXPECT_EQ(ReadFile(f.P("copies/a.txt")), "a.txt");
  EXPECT_EQ(f.t.ws.list.FullPath(0), f.P("copies/a.txt"));
}

TEST(PathRule, LinkIsNamedAfterTheMainName) {
  Fixture f;
  f.Add("b.txt");
  f.Set(f.P("links"), kPathLink);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadShortcutTarget(f.P("links/b.lnk")), f.P("b.txt"));
  EXPECT_EQ(f.t.ws.list.FullPath(0), f.P("b.txt"));
}

TEST(PathRule, FailuresAreCountedAndNothingIsReplaced) {
  Fixture f;
  f.Add("a.txt");
  f.Add("b.txt");
  f.dir.File("t/a.txt", "already here");
  f.Set(f.P("t"), kPathMove);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failures(), 1);
  EXPECT_EQ(f.t.ws.task.failureText(), "【a.txt】移动到【" + f.P("t/") + "】");
  EXPECT_EQ(ReadFile(f.P("t/a.txt")), "already here");
  EXPECT_EQ(ReadFile(f.P("a.txt")), "a.txt");
  EXPECT_EQ(f.t.ws.list.Cell(0, kColFolder), f.dir.path() + "/");

  // Copy onto an existing file, and a folder that cannot be created under a file.
  f.t.ws.list.SetTicked(1, false);
  f.Set(f.P("t"), kPathCopy);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failureText(), "【a.txt】复制到【" + f.P("t/") + "】");
  f.Set(f.P("a.txt/sub"), kPathCopy);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failureText(), "无法创建目录【" + f.P("a.txt/sub/") + "】");
  EXPECT_EQ(ReadFile(f.P("a.txt")), "a.txt");
}

// Needs the placeholders of the folder template expanded.
TEST(PathRule, TemplateSortsByExtension) {
  if (ExpandMetaVariables("[扩展名]", "/x/a.mp3") != "mp3")
    GTEST_SKIP() << "placeholder expansion not available";
  Fixture f;
  f.Add("song.mp3");
  f.Set("[父目录]/sorted/[扩展名]", kPathMove);
  RunRules(f.t.ws, RunMode::Preview);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColPreview), f.P("sorted/mp3/"));
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadFile(f.P("sorted/mp3/song.mp3")), "song.mp3");
}

// The initial template puts a folder row into a folder inside itself.
TEST(PathRule, FolderIsNeverCopiedOrMovedIntoItself) {
  Fixture f;
  f.dir.File("x/inner.txt", "inner");
  int row = f.t.ws.list.AddFileRow(f.P("x"), f.t.ws.panel.Columns());
  f.t.ws.list.SetTicked(row, true);
  for (int op : {kPathCopy, kPathMove}) {
    f.Set(f.P("x/x"), op);
    RunRules(f.t.ws, RunMode::Execute);
    EXPECT_EQ(f.t.ws.task.failures(), 1) << op;
    EXPECT_EQ(ReadFile(f.P("x/inner.txt")), "inner");
    EXPECT_FALSE(PathExists(f.P("x/x"))) << op;
    EXPECT_EQ(f.t.ws.list.FullPath(row), f.P("x"));
  }
}

}  // namespace
}  // namespace velnor
