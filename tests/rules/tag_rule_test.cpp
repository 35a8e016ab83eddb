/*
 * Tests the tag rule across its four operations: reading tag fields into a new name through a #
 * expression, writing ticked fields, converting field text, and copying between ID3v1 and ID3v2
 * tags. A Fixture creates files from kAudio, adds tags with WriteId3v1 or WriteId3v2, and ticks
 * them. RunRules then previews or executes each operation. Results are checked in the preview
 * column, by reading tags back from disk, and through the journal entries that undo would restore.
 * Further tests cover the summary text used in previews, the panel readers, and a large run whose
 * tags are read on a second thread.
 */
#include "rules/tag_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "rules/engine.h"
#include "support/id3_frames.h"
#include "support/test_support.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestWorkspace;

// The body of every test file before any tag is added. A file still equal to it shows that a
// failed write changed nothing.
const std::string kAudio = std::string("\xff\xfb\x90\x00", 4) + std::string(200, '\x11');

using Fields = std::vector<std::pair<int, std::string>>;

// The kinds of change the journal holds for undo, last first.
std::vector<std::string> JournalledKinds(const Workspace& ws) {
  std::vector<std::string> kinds;
  for (const JournalChange& c : JournalUndoChanges(ws.JournalFolder())) kinds.push_back(c.kind);
  return kinds;
}

// Indices are the field numbers the panel and expressions use; "#1" reads field 1.
Id3v1Tag V1(const Fields& fields) {
  Id3v1Tag t;
  for (auto& [i, text] : fields) t.field[i] = text;
  return t;
}
Id3v2Tag V2(const Fields& fields) {
  Id3v2Tag t;
  for (auto& [i, text] : fields) t.field[i] = text;
  return t;
}

struct Fixture {
  TempDir dir;
  TestWorkspace t;
  Workspace& ws = t.ws;
  // Every Fixture starts on the tags tab with the panel's defaults.
  Fixture() { ws.activeTab = kTabTags; }
  void Set(const std::string& name, const std::string& value) {
    // An unknown control name fails the assertion, so a mistyped name cannot pass silently.
    ASSERT_TRUE(ws.panel.Set(name, value)) << name;
  }
  // A file with the given tags (empty lists: no such tag), ticked in the list.
  std::string Add(const std::string& name, const Fields& v1, const Fields& v2) {
    std::string path = dir.File(name, kAudio);
    if (!v1.empty()) {
      EXPECT_TRUE(WriteId3v1(path, V1(v1)));
    }
    if (!v2.empty()) {
      EXPECT_TRUE(WriteId3v2(path, V2(v2)));
    }
    // Only rows added here are ticked; AddFileRow returns the row index used for ticking.
    int row = ws.list.AddFileRow(path, ws.panel.Columns());
    ws.list.SetTicked(row, true);
    return path;
  }
  std::string Preview(int row) { return ws.list.Cell(row, kColPreview); }
};

// An EXPECT rather than an ASSERT: a missing tag fails the test but still returns an empty tag.
Id3v1Tag ReadV1(const std::string& path) {
  Id3v1Tag t;
  EXPECT_TRUE(ReadId3v1(path, t));
  return t;
}
Id3v2Tag ReadV2(const std::string& path) {
  Id3v2Tag t;
  EXPECT_TRUE(ReadId3v2(path, t));
  return t;
}

TEST(TagRule, ReadExpressions) {
  struct Case {
    const char* what;
    bool id3v1;
    bool interchange;
    std::string expression;
    Fields v1, v2;
    std::string expected;
  };
  // "#00" reads the genre, which is ID3v1 field 8 or ID3v2 field 10. A token the chosen tag has no
  // field for stays literal. Values are substituted once and never scanned again. With interchange
  // on, the other version's tag is read, and without it the empty field gives "空". For example,
  // "#1#00#03#04#0" reads "a", "9" and "e", and the last two tokens stay as text.
  std::vector<Case> cases = {
      {"tokens", false, false, "#2 - #1", {}, {{1, "B"}, {2, "A"}}, "A - B.mp3"},
      {"empty expression", false, false, "", {}, {{1, "B"}}, "空"},
      {"ID3v1 genre", true, false, "#00", {{1, "t"}, {8, "17"}}, {}, "17.mp3"},
      {"token ID3v1 lacks", true, false, "#3", {{1, "t"}}, {}, "#3.mp3"},
      // Values are never read as tokens, whichever field they come from.
      {"value holding a later token", false, false, "#1", {}, {{1, "x#2"}, {2, "y"}}, "x#2.mp3"},
      {"value holding an earlier token",
       false,
       false,
       "#2 - #1",
       {},
       {{1, "Symphony #5"}, {2, "Ludwig"}, {5, "Alb"}},
       "Ludwig - Symphony #5.mp3"},
      {"ID3v1 value holding a token", true, false, "#1#2", {{1, "#2#00"}, {2, "b"}, {8, "17"}},
       {}, "#2#00b.mp3"},
      {"tokens side by side", false, false, "#1#00#03#04#0", {}, {{1, "a"}, {10, "9"}, {13, "e"}},
       "a9e#04#0.mp3"},
      {"interchange", true, true, "#1", {{2, "a"}}, {{1, "T"}}, "T.mp3"},
      {"no interchange", true, false, "#1", {{2, "a"}}, {{1, "T"}}, "空"},
      {"two-digit tokens",
       false,
       false,
       "#00 #01 #02 #03 #9",
       {},
       {{10, "Rock"}, {11, "u"}, {12, "版权"}, {13, "编码"}, {9, "3"}},
       "Rock u 版权 编码 3.mp3"},
      {"ID3v2 genre number", false, false, "#00", {}, {{10, "17"}}, "17.mp3"},
      // A tag's text is one part of the name: no "/" and no "." or ".." of its own.
      {"slashes in values", false, false, "#2 - #1", {}, {{1, "../../xx/ev"}, {2, "AC/DC"}},
       "AC／DC - ..／..／xx／ev.mp3"},
      {"dots as values", true, false, "#1#2", {{1, ".."}, {2, "."}}, {}, "．．．.mp3"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh Fixture, so no file or panel setting carries over.
    Fixture f;
    f.Set(c.id3v1 ? "单选框版本1" : "单选框版本2", "真");
    f.Set("选择框交换标签版本", c.interchange ? "真" : "假");
    f.Set("编辑框标签读出表达式", c.expression);
    f.Add("song.mp3", c.v1, c.v2);
    RunRules(f.ws, RunMode::Preview);
    EXPECT_EQ(f.Preview(0), c.expected) << c.what;
  }
}

TEST(TagRule, ReadRenamesOnlyTaggedMp3Files) {
  Fixture f;
  f.Set("编辑框标签读出表达式", "#2 - #1");
  f.Add("song.MP3", {}, {{1, "B"}, {2, "中文😀"}});
  f.Add("song.wav", {}, {{1, "B"}, {2, "A"}});
  f.Add("bare.mp3", {}, {});
  // Only the tagged file with an .mp3 extension, in any letter case, is renamed. The wav file and
  // the untagged file show "空" without failing, and the journal holds one step.
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.list.Cell(0, kColName), "中文😀 - B.mp3");
  EXPECT_TRUE(PathExists(f.dir.path() + "/中文😀 - B.mp3"));
  EXPECT_EQ(f.Preview(1), "空");
  EXPECT_EQ(f.Preview(2), "空");
  EXPECT_EQ(f.ws.task.failures(), 0);
  EXPECT_EQ(ReadJournal(f.ws.JournalFolder()).steps.size(), 1u);
}

TEST(TagRule, ReadNamesFromTagsStayInTheirFolder) {
  Fixture f;
  f.Set("编辑框标签读出表达式", "#1");
  // The tag value is full of "../", but the new name gets fullwidth slashes and stays in a/b, so
  // no folder is created outside it.
  f.Add("a/b/song.mp3", {}, {{1, "../../xx/ev"}});
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.task.failures(), 0) << f.ws.task.failureText();
  EXPECT_TRUE(PathExists(f.dir.path() + "/a/b/..／..／xx／ev.mp3"));
  EXPECT_FALSE(PathExists(f.dir.path() + "/xx"));
}

TEST(TagRule, ReadFailsAFileThatCannotBeRead) {
  Fixture f;
  f.Set("编辑框标签读出表达式", "#1");
  std::string locked = f.Add("locked.mp3", {}, {{1, "T"}});
  f.Add("bare.mp3", {}, {});
  // Removing read permission is ignored for root and on some file systems; there the failure
  // cannot be produced and the test is skipped.
  ASSERT_EQ(chmod(ToDiskPath(locked).c_str(), 0), 0);
  if (geteuid() == 0 || access(ToDiskPath(locked).c_str(), R_OK) == 0)
    GTEST_SKIP() << "a file without read permission can still be read here";
  // The preview shows no name and no failure; only the execute counts the unreadable file as
  // failed, with its reason.
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.Preview(0), "空");
  EXPECT_EQ(f.ws.task.failures(), 0);
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.task.failures(), 1);
  EXPECT_EQ(f.ws.task.failureText(), "【locked.mp3】无法更名（无法读取文件内容）");
  EXPECT_TRUE(PathExists(locked));
}

TEST(TagRule, WriteChosenFields) {
  Fixture f;
  f.Set("单选框标签写入", "真");
  f.Set("选择框标签1", "真");
  f.Set("编辑框标签1", "新歌");
  f.Set("选择框标签3", "真");  // disabled for ID3v1
  f.Set("编辑框标签3", "原创");
  f.Set("选择框标签11", "真");
  f.Set("编辑框标签11", "http://u/");
  f.Set("选择框标签2", "真");  // ticked with an empty text: cleared
  Fields old2 = {{1, "old"}, {2, "A"}, {5, "专辑"}};
  std::string both = f.Add("both.mp3", {{1, "v1"}, {2, "a1"}}, old2);

  // The ticked fields are written to the ID3v2 tag.
  f.Set("单选框版本2", "真");
  RunRules(f.ws, RunMode::Preview);
  // The preview summarises the tag as it would be written: the cleared artist is gone and the
  // untouched album stays.
  EXPECT_EQ(f.Preview(0), "歌曲:新歌,原创:原创,专辑:专辑,网址:http://u/");
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.task.processed(), 1);
  EXPECT_EQ(f.ws.task.failures(), 0);
  Id3v2Tag v2 = ReadV2(both);
  EXPECT_EQ(v2.field[1], "新歌");
  EXPECT_EQ(v2.field[2], "");
  EXPECT_EQ(v2.field[3], "原创");
  EXPECT_EQ(v2.field[5], "专辑");
  EXPECT_EQ(v2.field[11], "http://u/");
  // Undo will find the old ID3v2 tag, and only that, in the journal.
  EXPECT_EQ(JournalledKinds(f.ws), (std::vector<std::string>{"id3v2"}));
  // Writing tags leaves the file name alone.
  EXPECT_EQ(f.ws.list.Cell(0, kColName), "both.mp3");

  // ID3v1: field 3 and 11 are not written; the rest is.
  f.Set("单选框版本1", "真");
  RunRules(f.ws, RunMode::Execute);
  Id3v1Tag v1 = ReadV1(both);
  EXPECT_EQ(v1.field[1], "新歌");
  EXPECT_EQ(v1.field[2], "");
  EXPECT_EQ(v1.field[3], "");
  // The journal holds only this latest execute's ID3v1 change.
  EXPECT_EQ(JournalledKinds(f.ws), (std::vector<std::string>{"id3v1"}));
}

// A write changes the ticked fields only: the rest of the tag stays as the file holds it (a
// Latin-1 artist of another program, player data in a described comment, a text that looks
// like a placeholder), however often the run is repeated, and undo puts the title back.
TEST(TagRule, WriteLeavesUntickedFieldsAsTheyWere) {
  using namespace test::id3;
  Fixture f;
  f.Set("单选框标签写入", "真");
  f.Set("选择框标签1", "真");
  // "[主名]" expands to the main name, so the title becomes "歌".
  f.Set("编辑框标签1", "[主名]");
  const std::vector<std::string> untouched = {
      F23("TPE1", Latin("\xA3" "1 Fish Man")),
      F23("TALB", Latin("[主名]")),
      F23("COMM", std::string("\0eng", 4) + "iTunNORM" + '\0' + " 0000021C"),
  };
  std::string title = F23("TIT2", Latin("旧"));
  std::string body = title;
  for (const std::string& frame : untouched) body += frame;
  std::string path = f.dir.File("歌.mp3", TagOf(3, body) + kAudio);
  f.ws.list.SetTicked(f.ws.list.AddFileRow(path, f.ws.panel.Columns()), true);
  // The second round must give the same file size as the first, so repeating the write does not
  // grow the tag.
  std::size_t size = 0;
  Id3v2Tag found;
  // The tag as first found, which is later given to RestoreId3v2.
  ASSERT_TRUE(ReadId3v2(path, found));
  for (int round = 1; round <= 2; ++round) {
    RunRules(f.ws, RunMode::Execute);
    EXPECT_EQ(f.ws.task.failures(), 0);
    EXPECT_EQ(JournalledKinds(f.ws), (std::vector<std::string>{"id3v2"}));
    std::string file = ReadFile(path);
    for (const std::string& frame : untouched)
      EXPECT_NE(file.find(frame), std::string::npos) << round << " " << frame;
    if (round == 2) {
      EXPECT_EQ(file.size(), size);
    }
    size = file.size();
  }
  Id3v2Tag t = ReadV2(path);
  EXPECT_EQ(t.field[1], "歌");
  // Field 7 reads the described comment's text, which the write left as it was.
  EXPECT_EQ(t.field[7], " 0000021C");
  // What the first run found, title frame included, goes back as it was.
  ASSERT_TRUE(RestoreId3v2(path, found));
  std::string file = ReadFile(path);
  EXPECT_NE(file.find(title), std::string::npos);
  for (const std::string& frame : untouched) EXPECT_NE(file.find(frame), std::string::npos);
}

TEST(TagRule, WriteFailuresAndPlaceholders) {
  Fixture f;
  f.Set("单选框标签写入", "真");
  f.Set("单选框版本1", "真");
  f.Set("选择框标签6", "真");
  f.Set("编辑框标签6", "2009-10");
  std::string tagged = f.Add("歌.mp3", {{1, "t"}}, {});
  std::string bare = f.Add("bare.mp3", {}, {});
  std::string before = ReadFile(tagged);
  // Both rows fail. Neither file changes, the failure text lists each name on its own line
  // separated by CRLF, and nothing is journalled.
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.task.processed(), 2);
  EXPECT_EQ(f.ws.task.failures(), 2);
  EXPECT_EQ(f.ws.task.failureText(), "歌.mp3\r\nbare.mp3");
  EXPECT_EQ(ReadFile(tagged), before);
  EXPECT_EQ(ReadFile(bare), kAudio);
  EXPECT_FALSE(test::HasUndo(f.ws));

  // Placeholders in the written texts.
  f.Set("编辑框标签6", "2010");
  f.Set("选择框标签1", "真");
  f.Set("编辑框标签1", "[主名]");
  RunRules(f.ws, RunMode::Preview);
  // The preview shows track 0 for the ID3v1 tag, whose track was never set.
  EXPECT_EQ(f.Preview(0), "歌曲:歌,年代:2010,音轨:0");
  f.Set("选择框启用元变量", "假");
  RunRules(f.ws, RunMode::Preview);
  EXPECT_EQ(f.Preview(0), "歌曲:[主名],年代:2010,音轨:0");
}

TEST(TagRule, ConvertLeavesLyricsAlone) {
  Fixture f;
  f.Set("单选框标签转换", "真");
  // Case mode 1 upper-cases every field except lyrics, field 8 of the ID3v2 tag.
  f.Set("组合框字母大小写1", "1");
  std::string path = f.Add("c.mp3", {}, {{1, "abc"}, {8, "lyrics"}, {13, "lame"}});
  RunRules(f.ws, RunMode::Execute);
  Id3v2Tag t = ReadV2(path);
  EXPECT_EQ(t.field[1], "ABC");
  EXPECT_EQ(t.field[8], "lyrics");
  EXPECT_EQ(t.field[13], "LAME");
}

// ID3v1 keeps track and genre as numbers: a digit or code conversion of their texts could only
// store track 0 and no genre.
TEST(TagRule, ConvertKeepsId3v1TrackAndGenre) {
  Fixture f;
  f.Set("单选框标签转换", "真");
  f.Set("单选框版本1", "真");
  // Digit conversion changes the title but keeps track 5 and genre 17 as they were.
  f.Set("组合框数字到汉字1", "1");
  std::string path = f.Add("c.mp3", {{1, "第3集"}, {7, "5"}, {8, "17"}}, {});
  RunRules(f.ws, RunMode::Preview);
  EXPECT_NE(f.Preview(0).find("音轨:5,流派:17"), std::string::npos) << f.Preview(0);
  RunRules(f.ws, RunMode::Execute);
  EXPECT_EQ(f.ws.task.failures(), 0);
  Id3v1Tag t = ReadV1(path);
  EXPECT_NE(t.field[1], "第3集");
  EXPECT_EQ(t.field[7], "5");
  EXPECT_EQ(t.field[8], "17");
}

TEST(TagRule, CopyKinds) {
  struct Case {
    const char* radio;
    Fields v1, v2;
    Fields v1After, v2After;  // fields checked afterwards
  };
  // Version 1 to 2 moves genre from field 8 to field 10 and fills track field 9 with "0". Version
  // 2 to 1 maps "Rock" to 17 and track 5 to field 7. Swap exchanges the titles but keeps the
  // ID3v2-only field 3. Complement fills each tag's empty fields from the other, putting ID3v2
  // field 6 into ID3v1 field 4.
  std::vector<Case> cases = {
      {"单选框版本1到版本2",
       {{1, "a"}, {2, "b"}, {8, "17"}},
       {},
       {{1, "a"}},
       {{1, "a"}, {2, "b"}, {10, "17"}, {9, "0"}, {3, ""}}},
      {"单选框版本2到版本1",
       {{1, "a"}},
       {{1, "B"}, {10, "Rock"}, {9, "5"}},
       {{1, "B"}, {8, "17"}, {7, "5"}},
       {{1, "B"}}},
      {"单选框交换标签", {{1, "a"}}, {{1, "b"}, {3, "orig"}}, {{1, "b"}}, {{1, "a"}, {3, "orig"}}},
      {"单选框互补标签",
       {{1, "t"}},
       {{6, "2001"}, {2, "art"}},
       {{1, "t"}, {4, "2001"}, {2, "art"}},
       {{1, "t"}, {6, "2001"}}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Set("单选框标签复制", "真");
    // Complement is the panel default, so no radio button is set for it.
    if (std::string(c.radio) != "单选框互补标签") f.Set(c.radio, "真");
    std::string path = f.Add("c.mp3", c.v1, c.v2);
    Id3v2Tag oldV2;
    ReadId3v2(path, oldV2);
    RunRules(f.ws, RunMode::Execute);
    EXPECT_EQ(f.ws.task.failures(), 0) << c.radio << f.ws.task.failureText();
    Id3v1Tag v1 = ReadV1(path);
    Id3v2Tag v2 = ReadV2(path);
    for (auto& [i, text] : c.v1After) EXPECT_EQ(v1.field[i], text) << c.radio << " v1 " << i;
    for (auto& [i, text] : c.v2After) EXPECT_EQ(v2.field[i], text) << c.radio << " v2 " << i;
    // Both tags are journalled for undo, last first; an absent ID3v2 tag too.
    EXPECT_EQ(JournalledKinds(f.ws), (std::vector<std::string>{"id3v2", "id3v1"})) << c.radio;
  }
}

TEST(TagRule, CopyPreviewAndFailure) {
  Fixture f;
  f.Set("单选框标签复制", "真");
  f.Set("单选框版本1到版本2", "真");
  f.Add("p.mp3", {{1, "a"}, {2, "b"}}, {});
  RunRules(f.ws, RunMode::Preview);
  // The copy preview shows both tags as they would be after the copy.
  EXPECT_EQ(f.Preview(0), "ＩＤ３Ｖ１歌曲:a,歌手:b,音轨:0   ＩＤ３Ｖ２：歌曲:a,歌手:b,音轨:0");

  // ID3v2 -> ID3v1 with a title too long for ID3v1: nothing is written.
  Fixture g;
  g.Set("单选框标签复制", "真");
  g.Set("单选框版本2到版本1", "真");
  std::string path = g.Add("long.mp3", {{1, "a"}}, {{1, std::string(31, 'x')}});
  std::string before = ReadFile(path);
  RunRules(g.ws, RunMode::Execute);
  EXPECT_EQ(g.ws.task.failures(), 1);
  EXPECT_EQ(g.ws.task.failureText(), "long.mp3");
  EXPECT_EQ(ReadFile(path), before);
  // No undo record is made for a copy that wrote nothing.
  EXPECT_FALSE(test::HasUndo(g.ws));
}

TEST(TagSummaryText, Pieces) {
  Id3v1Tag v1 = V1({{1, "t1"}, {3, "al"}, {7, "3"}, {8, "17"}});
  Id3v2Tag v2 = V2({{1, "t2"}, {4, "comp"}, {8, "lyr"}, {13, "enc"}});
  // A null tag is skipped, and the separator defaults to a comma.
  EXPECT_EQ(TagSummaryText(&v1, nullptr), "歌曲:t1,专辑:al,音轨:3,流派:17");
  EXPECT_EQ(TagSummaryText(nullptr, &v2, " "), "歌曲:t2 作曲:comp 编码:enc");
  std::string lyrics;
  // With both tags, the title comes from ID3v2 and the ID3v1-only album, track and genre are
  // added. Lyrics go into the out parameter instead of the text.
  EXPECT_EQ(TagSummaryText(&v1, &v2, ",", &lyrics),
            "歌曲:t2,作曲:comp,专辑:al,音轨:3,流派:17,编码:enc");
  EXPECT_EQ(lyrics, "lyr");
  EXPECT_EQ(TagSummaryText(nullptr, nullptr), "");
  EXPECT_EQ(TagSummaryText(&v1, nullptr).find("注释"), std::string::npos);
}

TEST(TagRule, PanelOptions) {
  TestWorkspace t;
  PanelState& p = t.ws.panel;
  // The panel defaults are the read operation, the complement copy and the ID3v2 tag.
  EXPECT_EQ(ReadTagOperation(p), kTagRead);
  EXPECT_EQ(ReadTagCopyKind(p), kTagComplement);
  EXPECT_FALSE(ReadTagUsesId3v1(p));
  for (int n : {1, 3, 8, 10}) p.Set("选择框标签" + std::to_string(n), "真");
  p.Set("编辑框标签10", "17");
  auto pairs = ReadTagWritePairs(p);
  ASSERT_EQ(pairs.size(), 4u);
  // Pairs come in ascending field order, each with the text of its edit box.
  EXPECT_EQ(pairs[3].field, 10);
  EXPECT_EQ(pairs[3].text, "17");
  p.Set("单选框版本1", "真");
  pairs = ReadTagWritePairs(p);
  // With ID3v1 chosen, fields 3 and 8 are dropped from the write.
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].field, 1);
  EXPECT_EQ(pairs[1].field, 10);
  p.Set("单选框标签复制", "真");
  p.Set("单选框交换标签", "真");
  EXPECT_EQ(ReadTagOperation(p), kTagCopy);
  EXPECT_EQ(ReadTagCopyKind(p), kTagSwap);
}

}  // namespace
}  // namespace velnor

namespace velnor {
namespace {

// Enough rows that the tags are read ahead on a second thread: each row still gets its own
// file's tags, other files are passed over, and an execute renames each file by them.
TEST(TagRule, ManyRowsEachGetTheirOwnTags) {
  Fixture f;
  f.Set("编辑框标签读出表达式", "#1");
  constexpr int kRows = 300;
  for (int i = 0; i < kRows; ++i) {
    // Every tenth row is a tagged wav file that the rule passes over with "空".
    if (i % 10 == 7)
      f.Add("other" + std::to_string(i) + ".wav", {}, {{1, "x"}});
    else
      f.Add("s" + std::to_string(i) + ".mp3", {}, {{1, "T" + std::to_string(i)}});
  }
  RunRules(f.ws, RunMode::Preview);
  for (int i = 0; i < kRows; ++i)
    EXPECT_EQ(f.Preview(i), i % 10 == 7 ? "空" : "T" + std::to_string(i) + ".mp3") << i;
  // The execute renames by the same tags: the first and last files move, and a skipped wav stays.
  RunRules(f.ws, RunMode::Execute);
  EXPECT_TRUE(PathExists(f.dir.path() + "/T0.mp3"));
  EXPECT_TRUE(PathExists(f.dir.path() + "/T299.mp3"));
  EXPECT_TRUE(PathExists(f.dir.path() + "/other7.wav"));
}

}  // namespace
}  // namespace velnor
