/*
 * Checks the path rule, which moves, copies or links each ticked row into a folder built from a
 * template. The fixture selects the path tab, and Set writes the template and the operation into
 * the panel. A preview only shows the target folder. An execute acts on disk and changes the row's
 * path for a move or a copy, but not for a link. The tests cover templates that are not absolute
 * paths, failures that leave existing files untouched, placeholders, a font name that must not
 * climb out of its folder and a folder sent into itself.
 */
#include "rules/path_rule.h"

#include <gtest/gtest.h>

#include "metavars/meta_variables.h"
#include "platform/font.h"
#include "platform/shell.h"
#include "rules/engine.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestWorkspace;

// Each file holds its own name, so reading a file after a move or copy shows which original it
// was.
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

// The preview shows the folder with a trailing slash, counts the row as processed and creates no
// folder.
TEST(PathRule, PreviewShowsTheTargetFolder) {
  Fixture f;
  f.Add("a.txt");
  f.Set(f.P("新/目录"), kPathMove);
  RunRules(f.t.ws, RunMode::Preview);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColPreview), f.P("新/目录/"));
  EXPECT_EQ(f.t.ws.task.processed(), 1);
  EXPECT_FALSE(PathExists(f.P("新")));
}

// A preview only shows the refusal; an execute that moved nothing fails the rows.
TEST(PathRule, RelativeTemplateIsRefusedAndFailsOnExecute) {
  Fixture f;
  f.Add("a.txt");
  f.Add("b.txt");
  // An empty template is no folder either: it must not become the root.
  for (const std::string folderTemplate : {"backup", "", "~/backup"}) {
    f.Set(folderTemplate, kPathMove);
    RunRules(f.t.ws, RunMode::Preview);
    for (int r = 0; r < 2; ++r)
      EXPECT_EQ(f.t.ws.list.Cell(r, kColPreview), "无效的目录格式，无法预览或更名");
    // A refused template processes no row in preview and counts no failure until execute.
    EXPECT_EQ(f.t.ws.task.processed(), 0);
    EXPECT_EQ(f.t.ws.task.failures(), 0);

    RunRules(f.t.ws, RunMode::Execute);
    // The failure text shows the template with "/" added, except an empty template, which leaves
    // the brackets empty.
    const std::string target = folderTemplate.empty() ? "" : folderTemplate + "/";
    EXPECT_EQ(f.t.ws.task.failures(), 2) << folderTemplate;
    EXPECT_EQ(f.t.ws.task.failureText(),
              "【a.txt】的目标目录【" + target + "】无效（须为以“/”开头的完整路径）\r\n"
              "【b.txt】的目标目录【" + target + "】无效（须为以“/”开头的完整路径）");
  }
  EXPECT_EQ(ReadFile(f.P("a.txt")), "a.txt");
  EXPECT_FALSE(PathExists(f.P("backup")));
  EXPECT_FALSE(PathExists(f.P("~")));
}

// The nested folders are made in one run, and both rows' folder columns follow their files.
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
  EXPECT_TRUE(test::HasUndo(f.t.ws));  // the moves, from the journal
}

// The original stays in place, and the row now points at the copy.
TEST(PathRule, CopyMakesTheRowStandForTheCopy) {
  Fixture f;
  f.Add("a.txt");
  f.Set(f.P("copies"), kPathCopy);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadFile(f.P("a.txt")), "a.txt");
  EXPECT_EQ(ReadFile(f.P("copies/a.txt")), "a.txt");
  EXPECT_EQ(f.t.ws.list.FullPath(0), f.P("copies/a.txt"));
}

// The link is named after the main name with .lnk, and the row keeps pointing at the original.
TEST(PathRule, LinkIsNamedAfterTheMainName) {
  Fixture f;
  f.Add("b.txt");
  f.Set(f.P("links"), kPathLink);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadShortcutTarget(f.P("links/b.lnk")), f.P("b.txt"));
  EXPECT_EQ(f.t.ws.list.FullPath(0), f.P("b.txt"));
}

// Only a.txt collides in t, so b.txt moves and the count is 1. The existing file keeps its bytes,
// and a's row keeps its old folder.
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

// [父目录] expands to the file's folder and [扩展名] to its extension, so the target becomes sorted/mp3
// beside the file.
TEST(PathRule, TemplateSortsByExtension) {
  ASSERT_EQ(ExpandMetaVariables("[扩展名]", "/x/a.mp3"), "mp3");
  Fixture f;
  f.Add("song.mp3");
  f.Set("[父目录]/sorted/[扩展名]", kPathMove);
  RunRules(f.t.ws, RunMode::Preview);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColPreview), f.P("sorted/mp3/"));
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadFile(f.P("sorted/mp3/song.mp3")), "song.mp3");
}

// A font's name is read from inside the file: whatever it says, it names one folder.
TEST(PathRule, FontNameCannotLeadOutOfTheFolder) {
  const std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!PathExists(latin)) GTEST_SKIP() << "no DejaVu Sans font here";
  std::string font = ReadFile(latin);
  // The family name "DejaVu Sans" rewritten in place as "../../xx/ev" (as long, in UTF-16).
  const std::string plain("\0D\0e\0j\0a\0V\0u\0 \0S\0a\0n\0s", 22);
  const std::string evil("\0.\0.\0/\0.\0.\0/\0x\0x\0/\0e\0v", 22);
  // The search resumes at the replaced spot. The new text is the same length, so the rest of the
  // file keeps its offsets.
  for (auto pos = font.find(plain); pos != std::string::npos; pos = font.find(plain, pos))
    font.replace(pos, plain.size(), evil);
  Fixture f;
  const std::string path = f.dir.File("a/b/evil.ttf", font);
  ASSERT_EQ(FontFaceName(path), "../../xx/ev");
  int row = f.t.ws.list.AddFileRow(path, f.t.ws.panel.Columns());
  f.t.ws.list.SetTicked(row, true);
  f.Set("[父目录]/[字体名称]", kPathMove);
  RunRules(f.t.ws, RunMode::Preview);
  // Slashes in the font name become full-width ／, so the name stays a single folder under a/b and
  // its ".." parts are plain text.
  EXPECT_EQ(f.t.ws.list.Cell(row, kColPreview), f.P("a/b/..／..／xx／ev/"));
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failures(), 0) << f.t.ws.task.failureText();
  EXPECT_TRUE(PathExists(f.P("a/b/..／..／xx／ev/evil.ttf")));
  EXPECT_FALSE(PathExists(f.P("a/xx")));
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
