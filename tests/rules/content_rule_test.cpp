/*
 * Tests the content rule, which names a file after text read from it. The pure functions are
 * checked by case tables: whether an extension is admitted by a comma list, how raw bytes are
 * decoded, and which line or HTML title is taken. The later tests build a workspace over a
 * temporary folder, tick its rows, select the content tab and call RunRules in preview and then
 * execute, so both preview cells and names on disk can be checked. Slashes and dot names from the
 * text become full-width forms, while control characters and unreadable files fail their row.
 */
#include "rules/content_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "rules/engine.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// In C++20 u8 literals are char8_t, so they are cast back to char to compare with the std::string
// results.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(ContentRule, TypeList) {
  struct Case {
    const char* name;
    const char* list;
    bool admitted;
  };
  for (const Case& c : {
           // Matching ignores case on both sides, and an empty list admits every name, even one
           // with no extension. Entries are split on commas only, so " htm", with its leading
           // space, never matches "htm".
           Case{"a.TXT", "txt", true}, Case{"b.log", "txt", false},
           Case{"index.html", "txt,htm,html", true}, Case{"index.HTM", "txt,htm,html", true},
           Case{"a.txt", "", true}, Case{"noext", "", true}, Case{"noext", "txt", false},
           Case{"a.txt", "txt, htm", true}, Case{"a.htm", "txt, htm", false},  // not trimmed
           Case{"a.md", "TXT,Md", true},
       }) {
    EXPECT_EQ(ContentTypeAdmitted(c.name, c.list), c.admitted) << c.name << " / " << c.list;
  }
}

TEST(ContentRule, TextEncodings) {
  // The inputs are UTF-8, UTF-8 with a byte-order mark, UTF-16 in both byte orders with their
  // marks, bytes that are not valid UTF-8 and are read as GBK, and ASCII, and all must come back
  // as the same text.
  EXPECT_EQ(DecodeTextFile(Utf8(u8"中文")), "中文");
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF" + Utf8(u8"中文")), "中文");
  // The FF FE mark puts the low byte first, so the bytes 2D 4E form the unit 4E2D, while FE FF
  // takes the bytes the other way round.
  EXPECT_EQ(DecodeTextFile(std::string("\xFF\xFE\x2D\x4E\x61\x00", 6)), "中a");
  EXPECT_EQ(DecodeTextFile(std::string("\xFE\xFF\x4E\x2D\x00\x61", 6)), "中a");
  EXPECT_EQ(DecodeTextFile("\xD6\xD0\xCE\xC4"), "中文");  // not UTF-8: GBK
  EXPECT_EQ(DecodeTextFile("plain"), "plain");
}

TEST(ContentRule, LinesAndTitles) {
  test::TempDir dir;
  struct Case {
    std::string content;
    bool title;
    std::int64_t line;
    bool skip;
    std::string expected;
  };
  for (const Case& c : {
           Case{"Hello\r\nWorld", false, 0, false, "Hello"},
           Case{"Hello\r\nWorld", false, 2, false, "World"},
           Case{"Hello\nWorld\n", false, 2, false, "World"},  // LF ends lines too
           Case{"Hello\nWorld\n", false, 3, false, ""},
           Case{"\r\n\r\nThird\r\n", false, 1, true, "Third"},
           Case{"\r\n\r\nThird\r\n", false, 1, false, ""},
           Case{"\r\n\r\n", false, 1, true, ""},
           Case{"a\r\nb\r\nc", false, 5, false, ""},
           Case{"  spaced \r\n", false, -3, false, "  spaced "},
           Case{"\xEF\xBB\xBF" + Utf8(u8"第一行\n第二行"), false, 1, false, "第一行"},
           Case{"<html><TITLE>Home</TITLE></html>", true, 0, false, "Home"},
           // Shown as a browser shows it: blanks collapsed, none at the ends.
           Case{"<title> Mixed Case </Title>", true, 0, false, "Mixed Case"},
           Case{"<title>\r\n  My \t Page\r\n</title>", true, 0, false, "My Page"},
           Case{"<title>\n \r\n</title>", true, 0, false, ""},
           Case{Utf8(u8"<title>主页</title>"), true, 0, false, "主页"},
           Case{"<html>no title</html>", true, 0, false, ""},
           Case{"<title>unclosed", true, 0, false, ""},
           Case{std::string("a\0b\r\n", 5), false, 1, false, "a"},
       }) {
    // Each case writes the same file afresh and deletes it afterwards, so no content carries over
    // into the next case.
    std::string path = dir.File("f.txt", c.content);
    ContentOptions o;
    o.titleMode = c.title;
    o.lineNumber = c.line;
    o.skipEmpty = c.skip;
    // An empty type list admits any extension, so the file's .txt never filters out a case.
    o.typeList = "";
    EXPECT_EQ(ContentRule(path, o), c.expected) << c.content;
    DeletePath(path);
  }
  ContentOptions o;
  o.typeList = "";
  // A folder and a missing path both give an empty name rather than an error.
  EXPECT_EQ(ContentRule(dir.Folder("folder.txt"), o), "");
  EXPECT_EQ(ContentRule(dir.path() + "/missing.txt", o), "");
  // A pipe or a device is no text file: opening a pipe would wait for a writer for ever, and
  // a link to /dev/zero would never end.
  std::string pipe = dir.path() + "/pipe.txt";
  // ASSERT stops the test if the pipe cannot be made, since the check after it would then prove
  // nothing.
  ASSERT_EQ(mkfifo(ToDiskPath(pipe).c_str(), 0600), 0);
  EXPECT_EQ(ContentRule(pipe, o), "");
  std::string zero = dir.path() + "/zero.txt";
  ASSERT_TRUE(CreateSymbolicLink("/dev/zero", zero));
  EXPECT_EQ(ContentRule(zero, o), "");
  // A link to a text file is read through.
  std::string link = dir.path() + "/link.txt";
  // dir.File writes the target and returns its path, which the link then points at.
  ASSERT_TRUE(CreateSymbolicLink(dir.File("target.txt", "Linked"), link));
  EXPECT_EQ(ContentRule(link, o), "Linked");
}

TEST(ContentRule, RunTakesTheTypeListFromTheSettingsFile) {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  ws.list.AddFileRow(dir.File("a.txt", "Hello\r\nWorld"), ws.panel.Columns());
  ws.list.AddFileRow(dir.File("b.log", "Log line"), ws.panel.Columns());
  ws.list.AddFileRow(dir.File("index.html", "<TITLE>Home</TITLE>"), ws.panel.Columns());
  ws.list.SetAllChecks(1);
  ws.activeTab = kTabContent;
  // With no settings entry the list is "txt", so only a.txt gets a preview; b.log and index.html
  // are not admitted.
  RunRules(ws, RunMode::Preview);  // default list "txt"
  EXPECT_EQ(ws.list.Cell(0, kColPreview), "Hello");
  EXPECT_EQ(ws.list.Cell(1, kColPreview), "空");
  EXPECT_EQ(ws.list.Cell(2, kColPreview), "空");

  // The type list comes from the settings file, under this section and key, and not from the
  // panel. Writing "log,html" before the next run drops txt, and with title mode index.html shows
  // "Home".
  ASSERT_TRUE(WriteIniValue(SettingsFilePath(ws.configFolder), "内容更名", "文本类型", "log,html"));
  ws.panel.Set("单选框其他网页标题", "真");
  RunRules(ws, RunMode::Preview);
  EXPECT_EQ(ws.list.Cell(0, kColPreview), "空");
  EXPECT_EQ(ws.list.Cell(2, kColPreview), "Home");

  // In line mode the first line of b.log becomes the whole new name, so the file on disk is "Log
  // line", with no extension.
  ws.panel.Set("单选框其他行文本", "真");
  RunRules(ws, RunMode::Execute);  // the old extension is not kept
  EXPECT_EQ(ws.list.Cell(1, kColName), "Log line");
  EXPECT_EQ(test::ReadFile(dir.path() + "/Log line"), "Log line");
}

// Text from a file is one part of a name: it never leads out of the folder, and text that
// cannot be a name at all fails its row.
TEST(ContentRule, TextStaysOneNameInItsFolder) {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  std::string home = dir.Folder("home");
  // The first line holds "../" and "/", which would point two folders up; its second line shows
  // that only the first line is read.
  ws.list.AddFileRow(dir.File("home/notes/a.txt", "../../xx/ev\r\nrest"), ws.panel.Columns());
  ws.list.AddFileRow(dir.File("home/notes/b.txt", ".."), ws.panel.Columns());
  ws.list.AddFileRow(dir.File("home/notes/c.txt", "two\tcolumns"), ws.panel.Columns());
  ws.list.AddFileRow(dir.File("home/notes/d.txt", "Fine name"), ws.panel.Columns());
  ws.list.SetAllChecks(1);
  ws.activeTab = kTabContent;
  RunRules(ws, RunMode::Preview);
  // Preview already shows the slashes, and the dots of "..", in full-width form, so each name
  // stays a single entry inside home/notes.
  EXPECT_EQ(ws.list.Cell(0, kColPreview), "..／..／xx／ev");
  EXPECT_EQ(ws.list.Cell(1, kColPreview), "．．");
  RunRules(ws, RunMode::Execute);
  EXPECT_EQ(test::ReadFile(home + "/notes/..／..／xx／ev"), "../../xx/ev\r\nrest");
  EXPECT_EQ(test::ReadFile(home + "/notes/．．"), "..");
  // Nothing was created at the place the relative path would have reached.
  EXPECT_FALSE(PathExists(dir.path() + "/xx"));
  EXPECT_TRUE(PathExists(home + "/notes/c.txt"));
  EXPECT_TRUE(PathExists(home + "/notes/Fine name"));
  // Only c.txt fails: its tab is a control character, which is not mapped to another form, while
  // d.txt is renamed as usual.
  EXPECT_EQ(ws.task.failures(), 1);
  EXPECT_EQ(ws.task.failureText(), "【c.txt】无法更名（新名称含有换行符等控制字符）");
}

// A file the rule cannot read fails its row, where a file without the line it asks for, or a
// folder, just has no new name.
TEST(ContentRule, UnreadableFileFailsItsRow) {
  test::TestWorkspace t;
  test::TempDir dir;
  Workspace& ws = t.ws;
  std::string locked = dir.File("locked.txt", "Secret");
  // chmod 0 removes read permission. Root, or a file system that ignores modes, can still read the
  // file, so the test is skipped there rather than failing for the wrong reason.
  ASSERT_EQ(chmod(ToDiskPath(locked).c_str(), 0), 0);
  if (geteuid() == 0 || access(ToDiskPath(locked).c_str(), R_OK) == 0)
    GTEST_SKIP() << "a file without read permission can still be read here";
  ws.list.AddFileRow(locked, ws.panel.Columns());
  // An empty file and a folder get no name and no failure, so only the locked file can add to the
  // failure count.
  ws.list.AddFileRow(dir.File("empty.txt"), ws.panel.Columns());
  ws.list.AddFileRow(dir.Folder("folder.txt"), ws.panel.Columns());
  ws.list.SetAllChecks(1);
  ws.activeTab = kTabContent;
  // Preview shows 空 for the locked file and counts no failure. Only execute reports the unreadable
  // content, and it leaves the file where it is.
  RunRules(ws, RunMode::Preview);
  EXPECT_EQ(ws.list.Cell(0, kColPreview), "空");
  EXPECT_EQ(ws.task.failures(), 0);
  RunRules(ws, RunMode::Execute);
  EXPECT_EQ(ws.task.failures(), 1);
  EXPECT_EQ(ws.task.failureText(), "【locked.txt】无法更名（无法读取文件内容）");
  EXPECT_TRUE(PathExists(locked));
}

}  // namespace
}  // namespace velnor
