#include "tags/id3v2.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/text.h"
#include "support/id3_frames.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using namespace test::id3;
using test::ReadFile;
using test::TempDir;

const std::string kAudio = std::string("\xff\xfb\x90\x64", 4) + std::string(300, '\x77');

Id3v2Tag Read(const std::string& path) {
  Id3v2Tag t;
  EXPECT_TRUE(ReadId3v2(path, t)) << path;
  return t;
}

// Comment or lyrics content in UTF-16 with an empty description.
std::string Utf16Language(const char* language, const char16_t* text) {
  return "\x01" + std::string(language) + std::string("\xff\xfe\0\0", 4) + Utf16Le(text).substr(1);
}

// Field n alone written as `text`: the tag holds just `frame`, which reads back as `readBack`.
void ExpectOneFrame(const TempDir& dir, int n, const std::string& text, const std::string& frame,
                    const std::string& readBack) {
  std::string path = dir.File("one.mp3", kAudio);
  Id3v2Tag t;
  t.field[static_cast<std::size_t>(n)] = text;
  ASSERT_TRUE(WriteId3v2(path, t)) << text;
  EXPECT_EQ(ReadFile(path).substr(10, frame.size() + 1), frame + '\0') << text;
  EXPECT_EQ(Read(path).field[static_cast<std::size_t>(n)], readBack);
}

TEST(Id3v2, OneFrameTagLayout) {
  TempDir dir;
  std::string path = dir.File("a.mp3", kAudio);
  Id3v2Tag t;
  t.field[1] = "A";
  ASSERT_TRUE(WriteId3v2(path, t));
  std::string expected = std::string("ID3\x03\0\0\0\0\x01\x0a", 10) + "TIT2" +
                         std::string("\0\0\0\x02\0\0\0A", 8) + std::string(126, '\0') + kAudio;
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_EQ(Read(path).field[1], "A");
}

TEST(Id3v2, AllFieldsInTheirOrderAndBack) {
  TempDir dir;
  std::string path = dir.File("all.mp3", kAudio);
  Id3v2Tag t;
  const char* texts[14] = {"",     "歌名",           "演唱", "原创", "作曲",      "专辑", "2009",
                           "注释", "歌词\r\n第二行", "12",   "17",   "http://x/", "版权", "编码"};
  for (int i = 1; i < 14; ++i) t.field[i] = texts[i];
  ASSERT_TRUE(WriteId3v2(path, t));
  std::string file = ReadFile(path);
  std::string order;
  std::size_t pos = 10;
  while (file[pos] != '\0') {
    order += file.substr(pos, 4) + " ";
    std::uint32_t size = static_cast<unsigned char>(file[pos + 7]);
    pos += 10 + size;
  }
  EXPECT_EQ(order, "TENC WXXX TCOP COMM USLT TDRC TYER TOPE TCOM TALB TPE1 TCON TRCK TIT2 ");
  EXPECT_NE(file.find(F23("COMM", Utf16Language("chi", u"注释"))), std::string::npos);
  EXPECT_NE(file.find(F23("WXXX", std::string("\0\0", 2) + "http://x/")), std::string::npos);
  EXPECT_NE(file.find(F23("TCON", Latin("(17)"))), std::string::npos);
  EXPECT_NE(file.find(F23("TDRC", Latin("2009")) + F23("TYER", Latin("2009"))), std::string::npos);
  EXPECT_EQ(file.substr(pos, 126), std::string(126, '\0'));
  EXPECT_EQ(file.substr(pos + 126), kAudio);

  Id3v2Tag back = Read(path);
  t.field[0] = "ID3";
  EXPECT_EQ(back, t);

  // The same tag again leaves the file as it is.
  ASSERT_TRUE(WriteId3v2(path, back));
  EXPECT_EQ(ReadFile(path), file);
}

TEST(Id3v2, SizeIsSynchsafe) {
  TempDir dir;
  std::string path = dir.File("s.mp3", kAudio);
  Id3v2Tag t;
  t.field[1] = std::string(63, 'x');  // 74 bytes of frame + 126 of padding
  ASSERT_TRUE(WriteId3v2(path, t));
  EXPECT_EQ(ReadFile(path).substr(6, 4), std::string("\x00\x00\x01\x48", 4));
}

TEST(Id3v2, Genres) {
  struct Case {
    std::string written;
    std::string frameContent;
    std::string readBack;
  };
  // A name that begins with "(" is escaped as "((", so it is not read as a number or cut.
  std::vector<Case> cases = {{"17", Latin("(17)"), "17"},
                             {"0", Latin("(0)"), "0"},
                             {"Rock", Latin("Rock"), "Rock"},
                             {"流行", Utf16Le(u"流行"), "流行"},
                             {"(Weird)", Latin("((Weird)"), "(Weird)"},
                             {"(17)", Latin("((17)"), "(17)"},
                             {"((x", Latin("(((x"), "((x"}};
  TempDir dir;
  for (const Case& c : cases)
    ExpectOneFrame(dir, 10, c.written, F23("TCON", c.frameContent), c.readBack);
  for (auto [text, genre] : std::vector<std::pair<std::string, std::string>>{
           {"(17)Rock", "17"}, {"(017)", "17"}, {"((Weird)", "(Weird)"}, {"9", "9"}}) {
    std::string path = dir.File("h.mp3", TagOf(3, F23("TCON", Latin(text))) + kAudio);
    EXPECT_EQ(Read(path).field[10], genre) << text;
  }
}

TEST(Id3v2, ReadsByWalkingFrames) {
  TempDir dir;
  // The comment holds the letters of another frame's identifier before the real title.
  std::string body = F23("COMM", std::string("\0eng", 4) + "d" + '\0' + "see TIT2 here") +
                     F23("TXXX", Latin("TPE1") + '\0' + "not the artist") +
                     F23("TIT2", Latin("Title")) + F23("TDRC", Latin("2001")) +
                     std::string(20, '\0');
  std::string path = dir.File("w.mp3", TagOf(3, body) + kAudio);
  Id3v2Tag t = Read(path);
  EXPECT_EQ(t.field[0], "ID3");
  EXPECT_EQ(t.field[1], "Title");
  EXPECT_EQ(t.field[2], "");
  EXPECT_EQ(t.field[6], "2001");  // TDRC when there is no TYER
  EXPECT_EQ(t.field[7], "see TIT2 here");
}

TEST(Id3v2, TextEncodings) {
  TempDir dir;
  std::string utf8 = std::string("\x03") + GbToUtf8("专辑 ★");
  std::string utf16be = "\x02";
  for (char16_t c : std::u16string(u"作曲"))
    utf16be += static_cast<char>(c >> 8), utf16be += static_cast<char>(c & 0xff);
  // A 2.4 tag: frame sizes synchsafe (the lyrics frame is over 127 bytes).
  std::string lyrics(200, 'L');
  std::string body = F24("TIT2", Utf16Le(u"歌名😀")) +
                     F24("TPE1", Utf16Le(u"A") + std::string("\0\0\xff\xfe"
                                                             "B\0",
                                                             6)) +
                     F24("TALB", utf8) + F24("TCOM", utf16be) +
                     F24("USLT", std::string("\x03") + "eng" + "\xe2\x98\x85" + '\0' + lyrics) +
                     F24("COMM", std::string("\x01") + "eng" +
                                     std::string("\xff\xfe"
                                                 "d\0\0\0\xff\xfe"
                                                 "c\0",
                                                 10)) +
                     F24("WXXX", std::string("\x01\xff\xfe"
                                             "d\0\0\0",
                                             7) +
                                     "http://u/");
  std::string path = dir.File("e.mp3", TagOf(4, body) + kAudio);
  Id3v2Tag t = Read(path);
  EXPECT_EQ(t.field[1], "歌名😀");
  EXPECT_EQ(t.field[2], "A");
  EXPECT_EQ(t.field[5], "专辑 ★");
  EXPECT_EQ(t.field[4], "作曲");
  EXPECT_EQ(t.field[8], lyrics);
  EXPECT_EQ(t.field[7], "c");
  EXPECT_EQ(t.field[11], "http://u/");
}

// Texts written anew take a form every ID3 reader decodes alike: ASCII as it is, other text
// in UTF-16 (encoding 0 would show GBK bytes as Latin-1 mojibake elsewhere); bytes that are
// no GB18030 text were read from a Latin-1 frame and go back as they came.
TEST(Id3v2, WrittenTextEncodings) {
  struct Case {
    std::string text;
    std::string content;  // of the TIT2 frame
  };
  std::vector<Case> cases = {
      {"abc", Latin("abc")},
      {"歌名", Utf16Le(u"歌名")},
      {"歌名😀", Utf16Le(u"歌名😀")},
      {"\xA3" "1 Fish Man", Latin("\xA3" "1 Fish Man")},
      {"Caf\xE9 2\xB0 \xBD" "1", Latin("Caf\xE9 2\xB0 \xBD" "1")},
  };
  TempDir dir;
  for (const Case& c : cases) ExpectOneFrame(dir, 1, c.text, F23("TIT2", c.content), c.text);
  // Comments and lyrics likewise, their empty description included.
  std::string path = dir.File("c.mp3", kAudio);
  Id3v2Tag t;
  t.field[7] = "注😀";
  t.field[8] = "plain";
  ASSERT_TRUE(WriteId3v2(path, t));
  std::string file = ReadFile(path);
  EXPECT_NE(file.find(F23("COMM", Utf16Language("chi", u"注😀"))), std::string::npos);
  EXPECT_NE(file.find(F23("USLT", std::string("\0chi\0", 5) + "plain")), std::string::npos);
  EXPECT_EQ(Read(path).field[7], "注😀");
}

// A rewrite writes only what changed: frames of untouched fields stay byte for byte, encoding
// included (GBK of Chinese systems, Latin-1 whose "£1" looks like a GB18030 lead), and undo
// puts the changed field's own frame back.
TEST(Id3v2, UntouchedFieldsKeepTheirFrames) {
  TempDir dir;
  const std::vector<std::string> frames = {
      F23("TIT2", Latin("旧名")),
      F23("TPE1", Latin("\xA3" "1 Fish Man")),
      F23("TALB", Latin("Caf\xE9 2\xB0 \xBD" "1")),
      F23("TCON", Utf16Le(u"Rock")),
      F23("TYER", Latin("2009")),  // no TDRC beside it
      F23("COMM", Utf16Language("eng", u"c")),
  };
  std::string body;
  for (const std::string& f : frames) body += f;
  std::string path = dir.File("k.mp3", TagOf(3, body + std::string(30, '\0')) + kAudio);
  Id3v2Tag recorded = Read(path);
  EXPECT_EQ(recorded.field[1], "旧名");
  EXPECT_EQ(recorded.field[2], "\xA3" "1 Fish Man");

  Id3v2Tag t = recorded;
  t.field[1] = "新名";
  ASSERT_TRUE(WriteId3v2(path, t));
  std::string file = ReadFile(path);
  EXPECT_NE(file.find(F23("TIT2", Utf16Le(u"新名"))), std::string::npos);
  EXPECT_EQ(file.find("TDRC"), std::string::npos);
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_NE(file.find(frames[i]), std::string::npos) << frames[i];
  EXPECT_EQ(file.substr(file.size() - kAudio.size()), kAudio);

  ASSERT_TRUE(RestoreId3v2(path, recorded));
  file = ReadFile(path);
  std::size_t frameBytes = 0;
  for (const std::string& f : frames) {
    EXPECT_NE(file.find(f), std::string::npos) << f;
    frameBytes += f.size();
  }
  EXPECT_EQ(file.substr(6, 4), Safe32(static_cast<std::uint32_t>(frameBytes + 126)));
  EXPECT_EQ(Read(path), recorded);
}

TEST(Id3v2, OlderVersionsAndUnsynchronisation) {
  TempDir dir;
  // 2.2: three-letter frames.
  std::string v22 = F22("TT2", Latin("t22")) + F22("TP1", Latin("a22")) +
                    F22("COM", std::string("\0eng\0", 5) + "c22") + F22("TCO", Latin("(13)")) +
                    F22("TYE", Latin("1990")) + F22("PIC", std::string("\0PNG\x03\0", 6) + "img");
  std::string p22 = dir.File("v22.mp3", TagOf(2, v22) + kAudio);
  Id3v2Tag t = Read(p22);
  EXPECT_EQ(t.field[1], "t22");
  EXPECT_EQ(t.field[2], "a22");
  EXPECT_EQ(t.field[7], "c22");
  EXPECT_EQ(t.field[10], "13");
  EXPECT_EQ(t.field[6], "1990");
  // Rewritten as 2.3, the picture carried over with its format as a MIME type.
  t.field[1] = "new";
  ASSERT_TRUE(WriteId3v2(p22, t));
  std::string file = ReadFile(p22);
  EXPECT_EQ(file[3], '\x03');
  EXPECT_NE(file.find(F23("APIC", std::string("\0image/png\0\x03\0", 13) + "img")),
            std::string::npos);
  EXPECT_EQ(file.substr(file.size() - kAudio.size()), kAudio);
  EXPECT_EQ(Read(p22).field[1], "new");

  // 2.3 with an extended header and tag-level unsynchronisation.
  std::string title = "x\xff\xe0y";
  std::string body = Be32(6) + std::string(6, '\0') + F23("TIT2", Latin(title));
  std::string unsynced;
  for (std::size_t i = 0; i < body.size(); ++i) {
    unsynced += body[i];
    if (static_cast<unsigned char>(body[i]) == 0xff) unsynced += '\0';
  }
  std::string p23 = dir.File("u23.mp3", TagOf(3, unsynced, 0x80 | 0x40) + kAudio);
  EXPECT_EQ(Read(p23).field[1], title);
}

TEST(Id3v2, RewriteKeepsOtherFramesAndAudio) {
  TempDir dir;
  std::string picture = std::string("\0image/jpeg\0\x03\0", 14) + std::string(5000, '\xd8');
  std::string txxx = F24("TXXX", std::string("\x03") + "k" + '\0' + GbToUtf8("值"));
  std::string body = F24("TIT2", std::string("\x03") + "old") + F24("APIC", picture) + txxx +
                     F24("COMM", std::string("\0eng\0", 5) + "old comment") +
                     F24("TDRC", Latin("1999")) + std::string(50, '\0');
  std::string path = dir.File("k.mp3", TagOf(4, body) + kAudio);
  Id3v2Tag t = Read(path);
  EXPECT_EQ(t.field[6], "1999");
  t.field[1] = "新歌名";
  t.field[7] = "";
  ASSERT_TRUE(WriteId3v2(path, t));
  std::string file = ReadFile(path);
  EXPECT_EQ(file.substr(0, 4), "ID3\x03");
  std::size_t apic = file.find(F23("APIC", picture));
  ASSERT_NE(apic, std::string::npos);
  EXPECT_GT(apic, file.find("TIT2"));  // kept frames follow the program's own
  EXPECT_EQ(file.find("old comment"), std::string::npos);
  EXPECT_EQ(file.find("TDRC"), file.rfind("TDRC"));
  EXPECT_NE(file.find(F23("TXXX", std::string("\x01\xff\xfe"
                                              "k\0\0\0\xff\xfe\x3c\x50",
                                              11))),
            std::string::npos);
  EXPECT_EQ(file.substr(file.size() - kAudio.size()), kAudio);
  Id3v2Tag back = Read(path);
  EXPECT_EQ(back.field[1], "新歌名");
  EXPECT_EQ(back.field[7], "");
  EXPECT_EQ(back.field[6], "1999");

  // Idempotent with kept frames too.
  ASSERT_TRUE(WriteId3v2(path, back));
  EXPECT_EQ(ReadFile(path), file);
}

TEST(Id3v2, CommentWithoutDescriptionIsTheField) {
  TempDir dir;
  std::string norm = F23("COMM", std::string("\0eng", 4) + "iTunNORM" + '\0' + " 0000021C");
  std::string body = norm + F23("COMM", std::string("\0eng\0", 5) + "real") +
                     F23("USLT", std::string("\0eng", 4) + "d" + '\0' + "only lyrics");
  std::string path = dir.File("c.mp3", TagOf(3, body) + kAudio);
  Id3v2Tag t = Read(path);
  EXPECT_EQ(t.field[7], "real");
  EXPECT_EQ(t.field[8], "only lyrics");  // no lyrics without description: the first one
  t.field[7] = "new";
  t.field[8] = "新歌词";
  ASSERT_TRUE(WriteId3v2(path, t));
  std::string file = ReadFile(path);
  EXPECT_NE(file.find(norm), std::string::npos);  // player data stays
  EXPECT_EQ(file.find("real"), std::string::npos);
  // Lyrics with a description are not the field's own frame, though they were read as it.
  EXPECT_NE(file.find(F23("USLT", std::string("\0eng", 4) + "d" + '\0' + "only lyrics")),
            std::string::npos);
  Id3v2Tag back = Read(path);
  EXPECT_EQ(back.field[7], "new");
  EXPECT_EQ(back.field[8], "新歌词");
  ASSERT_TRUE(WriteId3v2(path, back));
  EXPECT_EQ(ReadFile(path), file);
}

// Frames with a description are never consumed, however often the tag is rewritten; a field
// read from one and then emptied gets an empty frame of its own, so it reads back empty.
TEST(Id3v2, DescribedFramesOutliveRewrites) {
  TempDir dir;
  const std::vector<std::string> described = {
      F23("COMM", std::string("\0eng", 4) + "iTunNORM" + '\0' + " 0000021C"),
      F23("COMM", std::string("\0eng", 4) + "iTunSMPB" + '\0' + " 00000000"),
      F23("USLT", std::string("\0eng", 4) + "d" + '\0' + "lyrics"),
      F23("WXXX", std::string("\0shop", 5) + '\0' + "http://s/"),
  };
  std::string body = F23("TIT2", Latin("t0"));
  for (const std::string& f : described) body += f;
  std::string path = dir.File("d.mp3", TagOf(3, body) + kAudio);
  std::size_t size = 0;
  for (int round = 1; round <= 3; ++round) {
    Id3v2Tag t = Read(path);
    EXPECT_EQ(t.field[7], " 0000021C");
    t.field[1] = "t" + std::to_string(round);
    ASSERT_TRUE(WriteId3v2(path, t));
    std::string file = ReadFile(path);
    for (const std::string& f : described) EXPECT_NE(file.find(f), std::string::npos) << round;
    if (round > 1) {
      EXPECT_EQ(file.size(), size) << round;
    }
    size = file.size();
  }

  Id3v2Tag t = Read(path);
  t.field[7] = "mine";
  t.field[8] = "";
  t.field[11] = "";
  ASSERT_TRUE(WriteId3v2(path, t));
  std::string file = ReadFile(path);
  for (const std::string& f : described) EXPECT_NE(file.find(f), std::string::npos);
  EXPECT_NE(file.find(F23("USLT", std::string("\0chi\0", 5))), std::string::npos);
  EXPECT_NE(file.find(F23("WXXX", std::string("\0\0", 2))), std::string::npos);
  Id3v2Tag back = Read(path);
  EXPECT_EQ(back.field[7], "mine");
  EXPECT_EQ(back.field[8], "");
  EXPECT_EQ(back.field[11], "");
  ASSERT_TRUE(WriteId3v2(path, back));
  EXPECT_EQ(ReadFile(path), file);
}

TEST(Id3v2, FailuresLeaveTheFileAlone) {
  TempDir dir;
  Id3v2Tag empty;
  Id3v2Tag titled;
  titled.field[1] = "t";
  std::string plain = dir.File("plain.mp3", kAudio);
  EXPECT_FALSE(WriteId3v2(plain, empty));
  EXPECT_EQ(ReadFile(plain), kAudio);

  std::string tooLong = TagOf(3, F23("TIT2", Latin("x"))).substr(0, 6) + Safe32(5000) + kAudio;
  std::string bad = dir.File("bad.mp3", tooLong);
  Id3v2Tag t;
  EXPECT_FALSE(ReadId3v2(bad, t));
  EXPECT_EQ(t.field[0], "");
  EXPECT_FALSE(WriteId3v2(bad, titled));
  EXPECT_EQ(ReadFile(bad), tooLong);

  std::string ro = dir.File("ro.mp3", kAudio);
  ASSERT_TRUE(SetAttributes(ro, kAttrReadOnly));
  EXPECT_FALSE(WriteId3v2(ro, titled));
  EXPECT_EQ(ReadFile(ro), kAudio);

  EXPECT_FALSE(ReadId3v2(plain, t));
  EXPECT_FALSE(WriteId3v2(dir.path() + "/none.mp3", titled));
  EXPECT_FALSE(PathExists(dir.path() + "/none.mp3"));

  // A tag without known frames reads as found, with every field empty.
  std::string other =
      dir.File("other.mp3", TagOf(3, F23("TXXX", Latin("a")) + std::string(10, '\0')) + kAudio);
  Id3v2Tag o = Read(other);
  Id3v2Tag expected;
  expected.field[0] = "ID3";
  EXPECT_EQ(o, expected);
  // Clearing every field of it still keeps the other frame.
  ASSERT_TRUE(WriteId3v2(other, empty));
  EXPECT_NE(ReadFile(other).find(F23("TXXX", Latin("a"))), std::string::npos);
}

TEST(Id3v2, RemoveTakesTheWholeTagAway) {
  TempDir dir;
  std::string path = dir.File("r.mp3", kAudio);
  Id3v2Tag t;
  t.field[1] = "t";
  ASSERT_TRUE(WriteId3v2(path, t));
  ASSERT_TRUE(RemoveId3v2(path));
  EXPECT_EQ(ReadFile(path), kAudio);
  EXPECT_TRUE(RemoveId3v2(path));  // nothing to remove
  EXPECT_EQ(ReadFile(path), kAudio);
  std::string bad = dir.File("bad.mp3", std::string("ID3\x03\0\0", 6) + Safe32(5000) + kAudio);
  EXPECT_FALSE(RemoveId3v2(bad));

  // Restoring what a read recorded: no tag before means no tag after.
  Id3v2Tag none;
  EXPECT_FALSE(ReadId3v2(path, none));
  ASSERT_TRUE(WriteId3v2(path, t));
  ASSERT_TRUE(RestoreId3v2(path, none));
  EXPECT_EQ(ReadFile(path), kAudio);
  ASSERT_TRUE(WriteId3v2(path, t));
  Id3v2Tag recorded = Read(path);
  Id3v2Tag changed = recorded;
  changed.field[1] = "changed";
  ASSERT_TRUE(WriteId3v2(path, changed));
  ASSERT_TRUE(RestoreId3v2(path, recorded));
  EXPECT_EQ(Read(path), recorded);
}

// Undo puts back a tag that held no frames (a header and padding only).
TEST(Id3v2, RestorePutsBackATagWithoutFrames) {
  TempDir dir;
  std::string path = dir.File("e.mp3", TagOf(3, std::string(100, '\0')) + kAudio);
  Id3v2Tag recorded;
  ASSERT_TRUE(ReadId3v2(path, recorded));
  Id3v2Tag changed = recorded;
  changed.field[1] = "t";
  ASSERT_TRUE(WriteId3v2(path, changed));
  EXPECT_TRUE(RestoreId3v2(path, recorded));
  EXPECT_EQ(Read(path), recorded);
  std::string content = ReadFile(path);
  EXPECT_EQ(content.substr(content.size() - kAudio.size()), kAudio);
  EXPECT_FALSE(WriteId3v2(path, recorded));  // a write of nothing is still refused
}

// 2.4 with an extended header, a frame with a data length indicator and a footer: the footer
// belongs to the tag, so a rewrite leaves exactly the audio after the new tag.
TEST(Id3v2, FooterAndExtendedHeaderOf24) {
  TempDir dir;
  std::string body = Safe32(6) + std::string("\x01\0", 2) +
                     F24("TIT2", Safe32(4) + Latin("abc"), std::string("\0\x01", 2)) +
                     F24("TPE1", Latin("art")) + std::string(20, '\0');
  std::string tag = TagOf(4, body, 0x40 | 0x10);
  tag += std::string("3DI\x04\0", 5) + static_cast<char>(0x50) + tag.substr(6, 4);
  for (const std::string& audio : {kAudio, std::string()}) {
    std::string path = dir.File(audio.empty() ? "only.mp3" : "f.mp3", tag + audio);
    Id3v2Tag t = Read(path);
    EXPECT_EQ(t.field[1], "abc");
    EXPECT_EQ(t.field[2], "art");
    t.field[1] = "new";
    ASSERT_TRUE(WriteId3v2(path, t));
    std::string file = ReadFile(path);
    EXPECT_EQ(file.find("3DI"), std::string::npos);
    std::size_t tagEnd = 10 + ((file[6] & 0x7f) << 21 | (file[7] & 0x7f) << 14 |
                               (file[8] & 0x7f) << 7 | (file[9] & 0x7f));
    EXPECT_EQ(file.substr(tagEnd), audio);
    EXPECT_EQ(Read(path).field[1], "new");
    EXPECT_EQ(Read(path).field[2], "art");
  }
}

TEST(Id3v2, FrameText) {
  EXPECT_EQ(FrameText(std::string("\0\0ab\0cd", 7)), "ab");
  EXPECT_EQ(FrameText("abc"), "abc");
  EXPECT_EQ(FrameText(std::string(3, '\0')), "");
}

}  // namespace
}  // namespace velnor
