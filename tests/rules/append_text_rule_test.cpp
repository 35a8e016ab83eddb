/*
 * Tests the append-text rule at two levels: the pure helpers InsertAppendText and IsListedTextType
 * against tables of cases, and whole runs through RunRules on files in a temporary folder that are
 * added as ticked list rows. A run takes its settings from the workspace panel (the text, the
 * position mode and its value, the clear box) and its type list from the settings file. Each run
 * is then judged by the files' bytes, the preview column and the task's processed and failure
 * counts. The later tests cover a folder, a read-only file, stored attribute marks and named
 * pipes.
 */
#include "rules/append_text_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ini.h"
#include "platform/text.h"
#include "rules/engine.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestWorkspace;

TEST(AppendText, InsertionPoints) {
  const std::string lines = "one\r\ntwo";
  const std::string gb = "中文";  // internal text: not UTF-8
  const std::string utf8 = GbToUtf8("中文");
  struct Case {
    std::string content;
    int mode;
    std::int64_t n;
    std::string expected;
  };
  for (const Case& c : {
           // Line numbers count from 1. LineStart 2 goes before "two", and 0 goes to the head.
           // LineEnd 1 goes before the first "\r\n", not between its two bytes. LineEnd 9 is past
           // the last line, so the text lands at the end. On empty content every mode gives just
           // the text.
           Case{lines, kAppendHead, 0, "#one\r\ntwo"},
           Case{lines, kAppendTail, 0, "one\r\ntwo#"},
           Case{lines, kAppendLineStart, 2, "one\r\n#two"},
           Case{lines, kAppendLineStart, 0, "#one\r\ntwo"},
           Case{lines, kAppendLineEnd, 1, "one#\r\ntwo"},
           Case{lines, kAppendLineEnd, 9, "one\r\ntwo#"},
           Case{"one\ntwo\n", kAppendLineEnd, 1, "one#\ntwo\n"},
           Case{"one\ntwo\n", kAppendLineStart, 2, "one\n#two\n"},
           Case{gb, kAppendCharOffset, 1, "中#文"},
           Case{gb, kAppendByteOffset, 1, gb.substr(0, 1) + "#" + gb.substr(1)},
           Case{gb, kAppendByteOffset, -3, "#" + gb},
           Case{gb, kAppendByteOffset, 99, gb + "#"},
           Case{utf8, kAppendCharOffset, 1, GbToUtf8("中#文")},
           Case{"\xEF\xBB\xBF"
                "ab",
                kAppendHead, 0,
                "\xEF\xBB\xBF"
                "#ab"},
           Case{std::string("a\0b\0", 4), kAppendTail, 0, std::string("a\0b\0#", 5)},
           Case{"", kAppendLineEnd, 3, "#"},
       }) {
    // Byte offsets are clamped to the content: -3 gives the head and 99 the end. Byte offset 1
    // splits the two-byte 中, while char offset 1 counts 中 as one character in both encodings. A
    // UTF-8 BOM stays ahead of text added at the head, and zero bytes are kept.
    EXPECT_EQ(InsertAppendText(c.content, "#", c.mode, c.n), c.expected)
        << c.mode << " " << c.n << " " << c.content;
  }
  // The text goes in the file's own encoding.
  EXPECT_EQ(InsertAppendText(utf8, "字", kAppendTail, 0), GbToUtf8("中文字"));
  EXPECT_EQ(InsertAppendText(gb, "字", kAppendTail, 0), "中文字");
}

// The extension is looked up in the list text, ignoring case. So "htm" is found inside "html", and
// an empty extension is never listed.
TEST(AppendText, TypeListIsASubstringMatch) {
  EXPECT_TRUE(IsListedTextType("txt", "txt"));
  EXPECT_TRUE(IsListedTextType("TXT", "ini,txt"));
  EXPECT_TRUE(IsListedTextType("htm", "html"));
  EXPECT_FALSE(IsListedTextType("jpg", "txt"));
  EXPECT_FALSE(IsListedTextType("", "txt"));
}

// Each fixture starts on the append-text tab with 追加 as the text. Add writes a file into the
// temporary folder and ticks its row, so the next run includes it.
struct Fixture {
  TempDir dir;
  TestWorkspace t;
  Fixture() {
    t.ws.activeTab = kTabAppendText;
    t.ws.panel.Set("编辑框追加的文本", "追加");
  }
  std::string Add(const std::string& name, const std::string& content) {
    std::string path = dir.File(name, content);
    int row = t.ws.list.AddFileRow(path, t.ws.panel.Columns());
    t.ws.list.SetTicked(row, true);
    return path;
  }
};

// Only a.txt has a listed type. The .jpg and the extensionless file keep their bytes and count as
// neither processed nor failed; only their preview cell reports the refusal.
TEST(AppendText, RunWritesTextFilesOnly) {
  Fixture f;
  std::string a = f.Add("a.txt", "one\r\ntwo");
  std::string b = f.Add("b.jpg", "\xFF\xD8");
  std::string c = f.Add("README", "plain");
  f.t.ws.panel.Set("组合框文本追加位置", std::to_string(kAppendLineStart));
  f.t.ws.panel.Set(AppendItemValueControl(kAppendLineStart), "2");
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadFile(a), "one\r\n" + GbToUtf8("追加") + "two");
  EXPECT_EQ(ReadFile(b), "\xFF\xD8");
  EXPECT_EQ(ReadFile(c), "plain");
  EXPECT_EQ(f.t.ws.list.Cell(0, kColPreview), "追加完毕");
  EXPECT_EQ(f.t.ws.list.Cell(1, kColPreview), "非文本文件，不能追加");
  EXPECT_EQ(f.t.ws.list.Cell(2, kColPreview), "非文本文件，不能追加");
  EXPECT_EQ(f.t.ws.task.processed(), 1);
  EXPECT_EQ(f.t.ws.task.failures(), 0);
}

// The list in the settings file replaces the default one, so c.txt stays untouched even though
// .txt was processed in the test above, and "INI" matches "ini" across case. With the clear box
// ticked, files are emptied rather than appended to, and the preview cell stays blank.
TEST(AppendText, TypeListComesFromTheSettingsAndEmptyingEmpties) {
  Fixture f;
  ASSERT_TRUE(
      WriteIniValue(SettingsFilePath(f.t.ws.configFolder), "追加文本", "文本类型", "html,ini"));
  std::string a = f.Add("a.htm", "x");
  std::string b = f.Add("b.INI", "y");
  std::string c = f.Add("c.txt", "z");
  f.t.ws.panel.Set("选择框清空内容", "真");
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadFile(a), "");
  EXPECT_EQ(ReadFile(b), "");
  EXPECT_EQ(ReadFile(c), "z");
  EXPECT_EQ(f.t.ws.task.processed(), 2);
  EXPECT_EQ(f.t.ws.list.Cell(0, kColPreview), "");
}

// A folder whose name ends in .txt passes the type check but cannot be written. It counts as a
// failure whose text starts with its name, and it is still a folder afterwards.
TEST(AppendText, AFileThatCannotBeWrittenIsAFailure) {
  Fixture f;
  f.dir.Folder("folder.txt");
  int row = f.t.ws.list.AddFileRow(f.dir.path() + "/folder.txt", f.t.ws.panel.Columns());
  f.t.ws.list.SetTicked(row, true);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failures(), 1);
  EXPECT_EQ(f.t.ws.task.failureText().rfind("folder.txt", 0), 0u);
  EXPECT_TRUE(IsDirectory(f.dir.path() + "/folder.txt"));

  // A read-only file keeps its content.
  f.t.ws.list.SetTicked(row, false);
  std::string locked = f.Add("locked.txt", "keep");
  ASSERT_TRUE(SetAttributes(locked, kAttrReadOnly));
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(f.t.ws.task.failureText(), "locked.txt（只读文件）");
  EXPECT_EQ(ReadFile(locked), "keep");
}

// The content is replaced through a new file; the hidden, system and archive marks go with it.
TEST(AppendText, StoredAttributesSurviveTheRewrite) {
  Fixture f;
  std::string a = f.Add("a.txt", "x");
  std::string b = f.Add("b.txt", "y");
  const int bits = kAttrHidden | kAttrSystem | kAttrArchive;
  // Setting these marks can fail on some file systems; the test skips rather than fails there.
  if (!SetAttributes(a, bits) || !SetAttributes(b, bits))
    GTEST_SKIP() << "no extended attributes on this file system";
  // b is left out of the first run so that the second run can empty it and check that the marks
  // survive clearing as well.
  f.t.ws.list.SetTicked(1, false);
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadFile(a), GbToUtf8("追加") + "x");
  EXPECT_EQ(GetAttributes(a), bits);
  f.t.ws.list.SetTicked(1, true);
  f.t.ws.panel.Set("选择框清空内容", "真");
  RunRules(f.t.ws, RunMode::Execute);
  EXPECT_EQ(ReadFile(b), "");
  EXPECT_EQ(GetAttributes(b), bits);
}

// A named pipe (or a link to one) is no text file: reading it would wait forever, and emptying
// it must not put a regular file in its place.
TEST(AppendText, SpecialFilesAreFailuresAndStayAsTheyAre) {
  Fixture f;
  std::string pipe = f.dir.path() + "/p.txt";
  ASSERT_EQ(::mkfifo(ToDiskPath(pipe).c_str(), 0644), 0);
  // The link l.txt points at the pipe, so both a special file and a link to one are tried.
  ASSERT_EQ(::symlink(ToDiskPath(pipe).c_str(), ToDiskPath(f.dir.path() + "/l.txt").c_str()), 0);
  for (const char* name : {"p.txt", "l.txt"}) {
    int row = f.t.ws.list.AddFileRow(f.dir.path() + "/" + name, f.t.ws.panel.Columns());
    f.t.ws.list.SetTicked(row, true);
  }
  // In both the append pass and the clear pass, each special file counts as processed and failed.
  for (const char* clear : {"假", "真"}) {
    f.t.ws.panel.Set("选择框清空内容", clear);
    RunRules(f.t.ws, RunMode::Execute);
    EXPECT_EQ(f.t.ws.task.processed(), 2);
    EXPECT_EQ(f.t.ws.task.failures(), 2);
    EXPECT_EQ(f.t.ws.task.failureText(), "p.txt（不是普通文件）\r\nl.txt（不是普通文件）");
    // lstat on the pipe's own path shows it is still a FIFO and was not replaced by a regular
    // file.
    struct stat st {};
    ASSERT_EQ(::lstat(ToDiskPath(pipe).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
  }
}

// The line modes show only their prompt. The byte and char modes put the given explanation and a
// blank line before theirs.
TEST(AppendText, ItemPrompts) {
  EXPECT_EQ(AppendItemPrompt(kAppendLineStart, "说明"), "请输入行号：");
  EXPECT_EQ(AppendItemPrompt(kAppendLineEnd, "说明"), "请输入行号：");
  EXPECT_EQ(AppendItemPrompt(kAppendByteOffset, "说明"), "说明\r\n\r\n请输入字节位置：");
  EXPECT_EQ(AppendItemPrompt(kAppendCharOffset, "说明"), "说明\r\n\r\n请输入字符位置：");
  // The explanation comes from its edit box.
  TestWorkspace t;
  EXPECT_EQ(AppendItemPrompt(kAppendByteOffset, t.ws.panel.Get("编辑框字节字符")),
            "首先我们需要知道的是，字节和字符的区别。\r\n字节是依据字符的存储尺寸而言的，一般半角字符"
            "都是按字节计算的，一个半角字符等于 1 字节，如英文的a、b、c和阿拉伯数字1、2、3，而汉字和"
            "一些特殊符号都是全角字符，一个全角字符等于 2 字节；\r\n而字符则是依据字符的纯粹数量而言"
            "的，有多少个字符就有多少个字符长度，不管是全角还是半角，英文还是中文，抑或其他字符。\r\n\r\n"
            "请输入字节位置：");
}

}  // namespace
}  // namespace velnor
