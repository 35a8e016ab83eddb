// Every kind of change a run makes to files is journalled: undo after a restart (a new session
// on the same settings folder, nothing in memory) puts each file back byte for byte.
#include "rules/journal_undo.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/change_journal.h"
#include "platform/file_text.h"
#include "rules/append_text_rule.h"
#include "rules/engine.h"
#include "rules/path_rule.h"
#include "rules/undo.h"
#include "support/test_support.h"
#include "tags/id3v1.h"

namespace velnor {
namespace {

using test::TempDir;
using test::TestWorkspace;

// What a folder holds, as undo must restore it: every file and link with its bytes or target,
// attribute bits and, where asked, write time (folders the run made may stay; a rewritten file
// comes back with its bytes, not its old write time).
std::map<std::string, std::string> Snapshot(const std::string& root, bool times) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ToDiskPath(root))) {
    std::string path = FromDiskPath(e.path().string());
    if (e.is_symlink()) {
      out[path] = "link:" + ReadLinkTarget(path);
    } else if (e.is_regular_file()) {
      out[path] = test::ReadFile(path) + "|" + std::to_string(GetAttributes(path));
      if (times) out[path] += "|" + FileTimeText(ReadFileTimes(path).modified);
    }
  }
  return out;
}

// An MP3 whose ID3v2 tag holds a frame no field owns and padding, and an ID3v1 block.
std::string TaggedMp3() {
  std::string frame = std::string("PRIV\0\0\0\x05\0\0", 10) + std::string("own\0x", 5);
  std::string body = frame + std::string(20, '\0');
  std::string tag = std::string("ID3\x03\0\0\0\0\0", 9) + static_cast<char>(body.size()) + body;
  std::string v1 = "TAG" + std::string(125, '\0');
  v1.replace(3, 3, "Old");
  return tag + std::string("\xff\xfb\x90\x64", 4) + std::string(300, 'U') + v1;
}

struct Case {
  const char* what;
  int tab;
  const char* name;
  std::string content;
  std::function<void(PanelState&, const std::string& dir)> set;
};

TEST(JournalUndo, EveryKindOfChangeComesBackAfterARestart) {
  const std::vector<Case> cases = {
      {"text inserted", kTabAppendText, "a.txt", "one\ntwo\n",
       [](PanelState& p, const std::string&) {
         p.Set("组合框文本追加位置", std::to_string(kAppendLineStart));
         p.Set(AppendItemValueControl(kAppendLineStart), "2");
         p.Set("编辑框追加的文本", "插入");
       }},
      {"text cleared", kTabAppendText, "b.txt", "keep me",
       [](PanelState& p, const std::string&) { p.Set("选择框清空内容", "真"); }},
      {"attributes", kTabAttributes, "c.txt", "c",
       [](PanelState& p, const std::string&) {
         p.Set("文件属性", "真");
         p.Set("选择框属性只读", "真");
       }},
      {"times", kTabTimes, "d.txt", "d",
       [](PanelState& p, const std::string&) {
         p.Set("修改日期", "真");
         p.Set("选择框修改修改时间", "真");
         p.Set("日期框修改时间_日期", "2001-02-03");
       }},
      {"ID3v2 tag", kTabTags, "e.mp3", TaggedMp3(),
       [](PanelState& p, const std::string&) {
         p.Set("单选框标签写入", "真");
         p.Set("选择框标签1", "真");
         p.Set("编辑框标签1", "新歌");
       }},
      {"both tags copied", kTabTags, "f.mp3", TaggedMp3(),
       [](PanelState& p, const std::string&) { p.Set("单选框标签复制", "真"); }},
      {"moved", kTabPath, "g.txt", "g",
       [](PanelState& p, const std::string& dir) {
         p.Set("编辑框目录路径", dir + "/新/[扩展名]");
         p.Set("组合框目录操作", std::to_string(kPathMove));
       }},
      {"linked", kTabPath, "h.txt", "h",
       [](PanelState& p, const std::string& dir) {
         p.Set("编辑框目录路径", dir + "/链接");
         p.Set("组合框目录操作", std::to_string(kPathLink));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TestWorkspace t;
    std::string path = dir.File(c.name, c.content);
    ::chmod(ToDiskPath(path).c_str(), 0644);
    t.ws.list.AddFileRow(path, t.ws.panel.Columns());
    t.ws.list.SetAllChecks(1);
    t.ws.activeTab = c.tab;
    c.set(t.ws.panel, dir.path());
    const bool rewrites = c.tab == kTabAppendText || c.tab == kTabTags;
    auto snapshot = [&] { return Snapshot(dir.path(), !rewrites); };
    auto before = snapshot();
    RunRules(t.ws, RunMode::Execute);
    ASSERT_EQ(t.ws.task.failures(), 0) << t.ws.task.failureText();
    ASSERT_NE(snapshot(), before);

    test::RecordingNotices notices;
    Workspace again(notices);
    again.configFolder = t.ws.configFolder;
    EXPECT_EQ(Undo(again), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(notices.Taken().empty());
  }
}

TEST(JournalUndo, RowsBelowAMovedFolderFollowItThereAndBack) {
  TempDir dir;
  TestWorkspace t;
  std::string inside = dir.File("d/x.txt", "x");
  t.ws.list.AddFileRow(dir.path() + "/d", t.ws.panel.Columns());
  t.ws.list.AddFileRow(inside, t.ws.panel.Columns());
  t.ws.list.SetTicked(0, true);
  t.ws.activeTab = kTabPath;
  t.ws.panel.Set("编辑框目录路径", dir.path() + "/b");
  RunRules(t.ws, RunMode::Execute);
  ASSERT_EQ(t.ws.list.FullPath(0), dir.path() + "/b/d");
  EXPECT_EQ(t.ws.list.FullPath(1), dir.path() + "/b/d/x.txt");
  EXPECT_EQ(Undo(t.ws), 0);
  EXPECT_EQ(t.ws.list.FullPath(0), dir.path() + "/d");
  EXPECT_EQ(t.ws.list.FullPath(1), inside);
  EXPECT_EQ(test::ReadFile(inside), "x");
}

TEST(JournalUndo, AChangedFileIsNotOverwritten) {
  TempDir dir;
  TestWorkspace t;
  std::string path = dir.File("a.txt", "text");
  t.ws.list.AddFileRow(path, t.ws.panel.Columns());
  t.ws.list.SetAllChecks(1);
  t.ws.activeTab = kTabAppendText;
  t.ws.panel.Set("选择框清空内容", "真");
  RunRules(t.ws, RunMode::Execute);
  ASSERT_EQ(test::ReadFile(path), "");
  ASSERT_TRUE(WriteFileReplacing(path, "written since"));
  EXPECT_EQ(Undo(t.ws), 1);
  EXPECT_EQ(test::ReadFile(path), "written since");
}

TEST(JournalUndo, AChangeCutOffByAKillIsRecoveredAndUndone) {
  TempDir dir;
  TestWorkspace t;
  std::string path = dir.File("a.txt", "old");
  std::string left = dir.File(".velnor-write-" + std::to_string(getpid()) + "-Ab12Cd", "half");
  {
    // The run journals the clear and dies while the file is being rewritten.
    ChangeJournal journal;
    journal.Start(t.ws.configFolder);
    std::string kept = journal.Keep("old");
    journal.Before(change_kind::kClear, {path, kept});
    ASSERT_TRUE(WriteFileReplacing(path, ""));
    // No After, no Finish: the journal object is dropped as a kill would leave it.
  }
  ASSERT_TRUE(JournalUnfinished(t.ws.configFolder));
  ASSERT_TRUE(RecoverUnfinishedRun(t.ws));
  EXPECT_FALSE(PathExists(left));
  EXPECT_EQ(Undo(t.ws), 0);
  EXPECT_EQ(test::ReadFile(path), "old");
}

}  // namespace
}  // namespace velnor
