/*
 * Checks how ExpandMetaVariables turns bracketed tokens in a template into facts about a path, the
 * clock, a file's attributes, contents and times, and random draws. Expansion is called with only
 * a path, with a fixed CalendarTime standing for the clock, with a FolderHandles set, or with
 * FileTimes read beforehand, and the tests expect the same text from each route. Temporary files
 * from test::TempDir supply sizes, attributes and times set by SetAccessAndWriteTimes. The
 * catalogue tests tie MetaVariableList, its hints and explanations to the tokens the expander
 * accepts, and NameComponentOf and ParentFolderOfPath are checked value by value.
 */
#include "metavars/meta_variables.h"

#include <gtest/gtest.h>

#include <set>

#include "metavars/catalogue.h"
#include "platform/file_text.h"
#include "platform/folder_handles.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// Builds a CalendarTime from fields in calendar order; any trailing field left out is 0, so
// Day(2009, 3, 15) is midnight of that day.
CalendarTime Day(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                 int millisecond = 0) {
  CalendarTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.millisecond = millisecond;
  return t;
}

// One expansion: text is expanded against path and must equal expected exactly.
struct PathCase {
  const char* path;
  const char* text;
  const char* expected;
};

TEST(MetaVariablesTest, PathTokens) {
  // Both [目录] and [父目录] give the folder holding the file and [父父目录] one level up; a leading dot
  // starts the extension, so ".profile" has an empty main name, and a file directly under the root
  // has no folder text at all.
  const PathCase cases[] = {
      {"/music/a/song.mp3", "[完整路径]", "/music/a/song.mp3"},
      {"/music/a/song.mp3", "[目录]|[父目录]|[父父目录]", "/music/a|/music/a|/music"},
      {"/music/a/song.mp3", "[文件名]|[主名]|[扩展名]", "song.mp3|song|mp3"},
      // A folder's path is treated the same way.
      {"/music/a", "[目录]|[文件名]|[主名]|[扩展名]", "/music|a|a|"},
      {"/d/archive.tar.gz", "[主名]|[扩展名]", "archive.tar|gz"},
      {"/home/u/.profile", "[文件名]|[主名]|[扩展名]", ".profile||profile"},
      {"/x.txt", "[目录]|[父目录]|[父父目录]", "||"},
      {"/音乐/专辑/歌曲 😀.flac", "[父父目录]/[主名]", "/音乐/歌曲 😀"},
      // A path that is not absolute has no file name, so its digest is "0", but a main name.
      {"share/a.txt", "[文件名]|[文件名摘要]|[主名]", "|0|a"},
      {"", "[完整路径]|[目录]|[文件名]|[主名]|[扩展名]", "||||"},
      {"/d/abc", "[文件名摘要]", "900150983CD24FB0D6963F7D28E17F72"},
      {"/d/中文.txt", "[文件名摘要]", "14920EA4F33CC5B59E3200629C71BB3B"},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(ExpandMetaVariables(c.text, c.path), c.expected) << c.path << " " << c.text;
}

// Each token is replaced once, in catalogue order, and only exact spellings count; the clock is
// fixed at 2009-03-15 so that [系统年] coming from a path expands to 2009.
TEST(MetaVariablesTest, OnlyExactTokensAndEachOnceInCatalogueOrder) {
  CalendarTime now = Day(2009, 3, 15);
  const PathCase cases[] = {
      {"/x/a.b", "[主名]-[主名]", "a-a"},
      {"/x/a.b", "[[主名]]", "[a]"},
      {"/x/a.b", "[abc] [ 主名] [主名 主名] [主名]", "[abc] [ 主名] [主名 主名] a"},
      // An earlier value is searched by later tokens only.
      {"/d/x[系统年].txt", "[文件名]", "x2009.txt"},
      {"/d/[完整路径].txt", "[主名]", "[完整路径]"},
      {"/d/[目录]", "[文件名]", "[目录]"},
      // The second byte of 乕 is "[": no token starts inside a character.
      {"/x/a.b", "乕主名]", "乕主名]"},
      {"/x/a.b", "乕[主名]", "乕a"},
  };
  // [文件名] precedes [系统年] in the catalogue, so a token brought in by the file name is still
  // expanded, while [完整路径] comes first and stays literal inside a later value.
  for (const PathCase& c : cases)
    EXPECT_EQ(ExpandMetaVariables(c.text, c.path, now), c.expected) << c.path << " " << c.text;
  // The [随机数字] brought in by [文件名] is expanded afterwards: "x", one digit and ".txt" make 6 bytes.
  EXPECT_EQ(ExpandMetaVariables("[文件名]", "/d/x[随机数字].txt").size(), 6u);
}

TEST(MetaVariablesTest, ClockTokens) {
  struct ClockCase {
    CalendarTime now;
    const char* expected;
  };
  const char* text =
      "[系统年]-[系统季]-[系统月]-[系统周]-[系统日] [系统时]:[系统分]:[系统秒] [系统星期]";
  // The expected texts have no leading zeros, quarter 1 for March and 2 for April, and weekday 7
  // for a Sunday (2009-03-15) and 3 for a Wednesday (2009-04-01).
  const ClockCase cases[] = {
      {Day(2009, 3, 15, 8, 5, 9), "2009-1-3-3-15 8:5:9 7"},
      {Day(2009, 4, 1, 0, 0, 0), "2009-2-4-1-1 0:0:0 3"},
      {Day(2024, 12, 29, 23, 59, 59), "2024-4-12-5-29 23:59:59 7"},
      {Day(2024, 2, 29, 12, 30, 0), "2024-1-2-5-29 12:30:0 4"},
  };
  // Only clock tokens appear in the text, so the empty path plays no part.
  for (const ClockCase& c : cases) EXPECT_EQ(ExpandMetaVariables(text, "", c.now), c.expected);
  // The real clock: the year is this year's.
  std::string year = ExpandMetaVariables("[系统年]", "");
  EXPECT_EQ(year.size(), 4u);
  EXPECT_GE(std::stoi(year), 2024);
}

// Size, digest, description, font and attribute tokens over a plain file, a file holding NUL
// bytes, an empty file, a folder and a missing path.
TEST(MetaVariablesTest, FileTokens) {
  test::TempDir dir;
  // 1536 bytes is one and a half KB, and [大小(转)] shows "1 KB", so the converted size drops the
  // fraction.
  std::string plain = dir.File("plain.txt", std::string(1536, 'x'));
  // The length 4 is given so the string keeps its NUL bytes and the digest covers all four.
  std::string zeros = dir.File("zeros.bin", std::string("a\0b\0", 4));
  std::string empty = dir.File("empty.txt");
  std::string folder = dir.Folder("目录");
  std::string missing = dir.path() + "/missing.txt";

  EXPECT_EQ(ExpandMetaVariables("[大小] [大小(转)]", plain), "1536 1 KB");
  EXPECT_EQ(ExpandMetaVariables("[内容摘要]", zeros), "AA3A791E273BCE9CF4A2A7CAA9028B36");
  // An empty file and a folder both give the digest "0", the same as a missing path below.
  EXPECT_EQ(ExpandMetaVariables("[内容摘要]", empty), "0");
  EXPECT_EQ(ExpandMetaVariables("[内容摘要]", folder), "0");
  EXPECT_EQ(ExpandMetaVariables("[描述]|[描述]", empty), TypeText("txt") + "|" + TypeText("txt"));
  EXPECT_EQ(ExpandMetaVariables("[描述]", folder), "无格式文件");
  EXPECT_EQ(ExpandMetaVariables("[字体名称]", plain), "");

  int bits = GetAttributes(plain);
  EXPECT_EQ(ExpandMetaVariables("[属性]|[属性(文)]", plain),
            std::to_string(bits) + "|" + AttributeText(bits));
  EXPECT_EQ(ExpandMetaVariables("[属性]", folder), std::to_string(GetAttributes(folder)));
  // The check runs only when setting the attributes succeeds; read-only together with archive
  // shows as 33 and as 只读,存档.
  if (SetAttributes(plain, kAttrReadOnly | kAttrArchive)) {
    EXPECT_EQ(ExpandMetaVariables("[属性]|[属性(文)]", plain), "33|只读,存档");
  }

  // Nothing readable: no failure, the stand-in values.
  EXPECT_EQ(
      ExpandMetaVariables("[属性]|[属性(文)]|[大小]|[大小(转)]|[内容摘要]|[字体名称]", missing),
      "-1||-1|-1 B|0|");
}

// Read by path, or (as a preview of many rows does) relative to the run's open folders, where
// a second already converted is reused: the same text either way.
TEST(MetaVariablesTest, FileTimeTokensFollowTheirOwnRecord) {
  // The two files differ only by one millisecond of modification time, so a converted second
  // reused from one file must still carry each file's own milliseconds.
  test::TempDir dir;
  std::string file = dir.File("a.txt", "x"), next = dir.File("b.txt", "x");
  CalendarTime accessed = Day(2010, 2, 1, 6, 7, 8, 90);
  CalendarTime modified = Day(2008, 11, 30, 10, 20, 30, 400);
  ASSERT_TRUE(SetAccessAndWriteTimes(file, &accessed, &modified));
  modified.millisecond = 401;
  ASSERT_TRUE(SetAccessAndWriteTimes(next, &accessed, &modified));

  for (bool viaFolders : {false, true}) {
    SCOPED_TRACE(viaFolders);
    // A fresh FolderHandles for each route, so nothing carries over from the first pass.
    FolderHandles folders;
    auto expand = [&](std::string_view text, const std::string& path) {
      return viaFolders ? ExpandMetaVariables(text, path, folders) : ExpandMetaVariables(text, path);
    };
    const char* full =
        "[修改年]-[修改季]-[修改月]-[修改周]-[修改日] [修改时]:[修改分]:[修改秒].[修改毫秒] "
        "[修改星期]";
    // 2008-11-30 falls in quarter 4, week 5 of the month, on a Sunday, shown as 7.
    EXPECT_EQ(expand(full, file), "2008-4-11-5-30 10:20:30.400 7");
    EXPECT_EQ(expand(full, next), "2008-4-11-5-30 10:20:30.401 7");
    // 2010-02-01 is in quarter 1 and week 1, and is a Monday, shown as 1.
    EXPECT_EQ(expand("[访问年]-[访问季]-[访问周] [访问毫秒] [访问星期]", file), "2010-1-1 90 1");
    // The creation time is not set here, so the expectation is built from the times read back.
    FileTimes times = ReadFileTimes(file);
    EXPECT_EQ(expand("[创建年]-[创建月]-[创建日]", file),
              std::to_string(times.created.year) + "-" + std::to_string(times.created.month) +
                  "-" + std::to_string(times.created.day));

    // A file whose times cannot be read: every field 0, the weekday empty.
    EXPECT_EQ(expand("[修改年]-[修改季]-[修改周]-[修改毫秒]-[修改星期]-[创建星期]",
                     dir.path() + "/missing"),
              "0-0-0-0--");
  }
}

// Times the caller read already stand in for the file's: the same text as reading them here,
// and the file is not asked (a missing path still takes the given times).
TEST(MetaVariablesTest, KnownFileTimesAreUsedAsGiven) {
  test::TempDir dir;
  std::string file = dir.File("a.txt", "x");
  CalendarTime modified = Day(2008, 11, 30, 10, 20, 30, 400);
  ASSERT_TRUE(SetAccessAndWriteTimes(file, &modified, &modified));
  const std::string text = "[主名] [修改年]-[修改月]-[修改日].[修改毫秒] [访问星期] [创建年] [系统年]";
  CalendarTime now = Day(2024, 5, 6, 7, 8, 9, 10);
  // Times passed in must give the same text as times read by the expander itself.
  EXPECT_EQ(ExpandMetaVariables(text, file, &now, ReadFileTimes(file)),
            ExpandMetaVariables(text, file, now));
  FileTimes given;
  // 1999-12-31 was a Friday, hence 5; the main name still comes from the missing path, and the
  // millisecond 7 has no padding.
  given.modified = given.accessed = given.created = Day(1999, 12, 31, 23, 59, 58, 7);
  EXPECT_EQ(ExpandMetaVariables(text, dir.path() + "/missing.txt", &now, given),
            "missing 1999-12-31.7 5 1999 2024");
}

// A token repeated in one call gets one draw, while separate calls draw again.
TEST(MetaVariablesTest, RandomTokensDrawOncePerCall) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string two = ExpandMetaVariables("[随机数字][随机数字]", "");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], two[1]);
    EXPECT_TRUE(two[0] >= '0' && two[0] <= '9');
    seen.insert(two);

    std::string hanzi = ExpandMetaVariables("[随机汉字]", "");
    ASSERT_EQ(hanzi.size(), 2u);
    auto lead = static_cast<unsigned char>(hanzi[0]), trail = static_cast<unsigned char>(hanzi[1]);
    // The two bytes must lie in the GB2312 ideograph area: lead 0xB0–0xF7, trail 0xA1–0xFE.
    EXPECT_TRUE(lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE);

    std::string letters =
        ExpandMetaVariables("[随机字母][随机数字字母][随机大写字母][随机小写字母]", "");
    ASSERT_EQ(letters.size(), 4u);
    EXPECT_TRUE(isalpha(static_cast<unsigned char>(letters[0])));
    EXPECT_TRUE(isalnum(static_cast<unsigned char>(letters[1])));
    EXPECT_TRUE(isupper(static_cast<unsigned char>(letters[2])));
    EXPECT_TRUE(islower(static_cast<unsigned char>(letters[3])));
  }
  // With 200 calls and at most ten possible pairs, more than three distinct pairs shows that calls
  // do not share one draw.
  EXPECT_GT(seen.size(), 3u);  // each call draws anew
}

TEST(MetaVariablesTest, CatalogueListsWorkingNames) {
  const auto& names = MetaVariableList();
  // 73 names but 15 explanations: MetaVariableHint maps a name's index to its text, returns
  // "返回随机数字" for index 15, and returns empty at index 73, just past the list.
  ASSERT_EQ(names.size(), 73u);
  EXPECT_EQ(names.front(), "完整路径");
  EXPECT_EQ(names[20], "随机汉字");
  EXPECT_EQ(names[55], "修改毫秒");
  EXPECT_EQ(names.back(), "流派");
  ASSERT_EQ(MetaVariableExplanations().size(), 15u);
  // The list text joins the names with CRLF, while the explanation text has 14 line breaks for its
  // 15 entries.
  EXPECT_EQ(MetaVariableListText().substr(0, 16), "完整路径\r\n目录\r\n");
  std::string explanations = MetaVariableExplanationText();
  EXPECT_EQ(std::count(explanations.begin(), explanations.end(), '\n'), 14);
  EXPECT_EQ(MetaVariableHint(0), MetaVariableExplanations()[0]);
  EXPECT_EQ(MetaVariableHint(15), "返回随机数字");
  EXPECT_EQ(MetaVariableHint(73), "");

  test::TempDir dir;
  std::string file = dir.File("f.txt", "x");
  // Every listed name must be recognised by the expander: the bracketed name may not come back
  // unchanged.
  for (const std::string& name : names)
    EXPECT_NE(ExpandMetaVariables("[" + name + "]", file), "[" + name + "]") << name;
}

// Values read from inside a file become one part of a name; only "/" and a whole "." or ".."
// change.
TEST(MetaVariablesTest, FileContentValuesAreOneNameComponent) {
  struct Case {
    const char* value;
    const char* component;
  };
  // Only "/" and a whole "." or ".." become full-width forms; "...", a leading dot and a backslash
  // pass through, and an empty value stays empty.
  for (const Case& c : {
           Case{"../../xx/ev", "..／..／xx／ev"}, Case{"AC/DC", "AC／DC"}, Case{"/", "／"},
           Case{".", "．"}, Case{"..", "．．"}, Case{"...", "..."}, Case{".hidden", ".hidden"},
           Case{"中/文", "中／文"}, Case{"", ""}, Case{"a\\b", "a\\b"},
       }) {
    EXPECT_EQ(NameComponentOf(c.value), c.component) << c.value;
  }
}

TEST(MetaVariablesTest, ParentFolderOfPath) {
  // A trailing slash is dropped before the parent is taken, and a path with no folder above it,
  // relative or root, gives empty.
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b/c.txt", "/a/b"}, {"/a/b/", "/a"}, {"/x.txt", ""}, {"/", ""}, {"x", ""}, {"", ""},
  };
  for (auto [path, expected] : cases) EXPECT_EQ(ParentFolderOfPath(path), expected) << path;
}

}  // namespace
}  // namespace velnor
