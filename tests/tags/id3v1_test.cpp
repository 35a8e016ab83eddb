/*
 * Tests for the 128-byte ID3v1 block at the end of a file. Each test builds a file in a temporary
 * folder and writes it with WriteId3v1. It then checks the raw bytes with ReadFile and the parsed
 * fields with ReadId3v1. Restore, remove and captured-block undo must bring back the earlier bytes
 * exactly, and refused or failed writes must leave the file as it was.
 */
#include "tags/id3v1.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;

// The last 128 of these 404 bytes are all 0x55, so they hold no "TAG" marker and the file reads as
// untagged until a write appends a block.
const std::string kAudio = std::string("\xff\xfb\x90\x64", 4) + std::string(400, '\x55');

// The field indexes used throughout: 1 is the title, 7 the track and 8 the genre, kept as decimal
// text that the writer turns into single bytes.
Id3v1Tag Tag(std::string title, std::string track = {}, std::string genre = {}) {
  Id3v1Tag t;
  t.field[1] = std::move(title);
  t.field[7] = std::move(track);
  t.field[8] = std::move(genre);
  return t;
}

// This expects a file of at least 128 bytes; a shorter one makes size() - 128 wrap and substr
// throw.
std::string Block(const std::string& file) { return file.substr(file.size() - 128); }

TEST(Id3v1, BlockLayoutAppendThenOverwrite) {
  TempDir dir;
  std::string path = dir.File("a.mp3", kAudio);
  // Block offsets checked below: title 3–32, artist 33–62, album 63–92, year 93–96, comment
  // 97–124, a zero at 125, track at 126 and genre at 127. Here track "12" becomes 0x0c and genre
  // "17" becomes 0x11.
  Id3v1Tag t = Tag(std::string(30, 'T'), "12", "17");
  t.field[2] = "演唱者";
  t.field[3] = "专辑";
  t.field[4] = "2009";
  t.field[5] = std::string(28, 'c');
  ASSERT_TRUE(WriteId3v1(path, t));
  std::string file = ReadFile(path);
  ASSERT_EQ(file.size(), kAudio.size() + 128);
  EXPECT_EQ(file.substr(0, kAudio.size()), kAudio);
  std::string b = Block(file);
  EXPECT_EQ(b.substr(0, 3), "TAG");
  EXPECT_EQ(b.substr(3, 30), std::string(30, 'T'));  // no terminator after a full field
  // The artist text takes 6 bytes in this file's encoding, so 24 NULs fill its 30-byte field.
  EXPECT_EQ(b.substr(33, 30), std::string("演唱者") + std::string(24, '\0'));
  EXPECT_EQ(b.substr(93, 4), "2009");
  EXPECT_EQ(b.substr(97, 28), std::string(28, 'c'));
  EXPECT_EQ(b[125], '\0');
  EXPECT_EQ(b[126], '\x0c');
  EXPECT_EQ(b[127], '\x11');

  Id3v1Tag read;
  ASSERT_TRUE(ReadId3v1(path, read));
  EXPECT_EQ(read.field[0], "TAG");
  EXPECT_EQ(read.field[1], t.field[1]);
  EXPECT_EQ(read.field[2], "演唱者");
  EXPECT_EQ(read.field[5], t.field[5]);
  EXPECT_EQ(read.field[6], "");
  EXPECT_EQ(read.field[7], "12");
  EXPECT_EQ(read.field[8], "17");

  // A second write changes the same 128 bytes.
  ASSERT_TRUE(WriteId3v1(path, Tag("B")));
  file = ReadFile(path);
  ASSERT_EQ(file.size(), kAudio.size() + 128);
  EXPECT_EQ(file.substr(0, kAudio.size()), kAudio);
  read = Id3v1Tag{};
  ASSERT_TRUE(ReadId3v1(path, read));
  EXPECT_EQ(read.field[1], "B");
  // An empty track is stored as byte 0 and reads back as "0". An empty genre is stored as 0xff and
  // reads back as "".
  EXPECT_EQ(read.field[7], "0");  // an empty track is written as 0
  EXPECT_EQ(read.field[8], "");   // an empty genre stays unset
  EXPECT_EQ(Block(file)[127], '\xff');
}

TEST(Id3v1, RefusedWritesLeaveTheFileAlone) {
  struct Case {
    const char* what;
    Id3v1Tag tag;
  };
  Id3v1Tag year = Tag("a");
  year.field[4] = "2009-05-01";
  Id3v1Tag onlyNumbers = Tag("", "3", "17");
  // Each case breaks a size or range limit: 30 bytes for a text, 4 for the year, 0–255 for track
  // and genre. A tag whose texts are all empty is also refused.
  std::vector<Case> cases = {
      {"31-byte title", Tag(std::string(31, 'x'))},
      {"16 Chinese characters", Tag("一二三四五六七八九十一二三四五六")},
      {"year too long", year},
      {"only track and genre", onlyNumbers},
      {"track 256", Tag("a", "256")},
      {"track -1", Tag("a", "-1")},
      {"genre 300", Tag("a", "", "300")},
  };
  TempDir dir;
  // This runs once on an untagged file (the append path) and once on a file that already ends in a
  // block (the overwrite path).
  for (const std::string& content : {kAudio, kAudio + "TAG" + std::string(125, 'x')}) {
    std::string path = dir.File("r.mp3", content);
    for (const Case& c : cases) {
      EXPECT_FALSE(WriteId3v1(path, c.tag)) << c.what;
      EXPECT_EQ(ReadFile(path), content) << c.what;
    }
  }
}

TEST(Id3v1, NumbersAndGenres) {
  struct Case {
    std::string genre;
    unsigned char byte;
    std::string readBack;
  };
  // A genre may be a number, a known name or a parenthesised number. All become one byte, and an
  // unknown name or an empty genre gives 255, which reads back as "".
  std::vector<Case> cases = {
      {"0", 0, "0"},        {"146", 146, "146"}, {"150", 150, "150"},   {"Rock", 17, "17"},
      {"jpop", 146, "146"}, {"(17)", 17, "17"},  {"Zzz Wave", 255, ""}, {"", 255, ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::string path = dir.File("g.mp3", kAudio);
    ASSERT_TRUE(WriteId3v1(path, Tag("t", "7", c.genre))) << c.genre;
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(path).back()), c.byte) << c.genre;
    Id3v1Tag read;
    ASSERT_TRUE(ReadId3v1(path, read));
    EXPECT_EQ(read.field[8], c.readBack) << c.genre;
    EXPECT_EQ(read.field[7], "7");
  }
}

TEST(Id3v1, RecordReadIsWrittenBackByteForByte) {
  TempDir dir;
  // An ID3v1.0 block: the comment runs over bytes 125 and 126, genre 255.
  std::string block = "TAG" + std::string(30, 'a') + std::string("ar\0\0junk", 8) +
                      std::string(22, '\0') + std::string(30, '\0') + "1999" +
                      std::string(30, 'c') + "\xff";
  // 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128. The artist stops at its first NUL and reads as "ar". Byte
  // 126 is 'c' (0x63 = 99), which reads as track "99".
  ASSERT_EQ(block.size(), 128u);
  std::string path = dir.File("v10.mp3", kAudio + block);
  Id3v1Tag read;
  ASSERT_TRUE(ReadId3v1(path, read));
  EXPECT_EQ(read.field[2], "ar");
  EXPECT_EQ(read.field[6], "c");
  EXPECT_EQ(read.field[7], "99");
  EXPECT_EQ(read.field[8], "");
  ASSERT_TRUE(WriteId3v1(path, read));
  std::string expected = block;
  // The "junk" at offsets 37–40 follows the artist's terminator, so the rewrite turns it into
  // NULs.
  expected.replace(33 + 4, 4, std::string(4, '\0'));  // bytes after a text's end are not kept
  EXPECT_EQ(ReadFile(path), kAudio + expected);
}

// Undo puts back a block whose texts were all empty (only a genre, or nothing at all).
TEST(Id3v1, RestorePutsBackABlockWithoutTexts) {
  TempDir dir;
  // One block has only a genre and the other has nothing at all. Both must come back byte for
  // byte, though a plain write of the same tag is refused.
  for (char genre : {'\x11', '\xff'}) {
    std::string block = "TAG" + std::string(124, '\0') + genre;
    std::string path = dir.File("empty.mp3", kAudio + block);
    Id3v1Tag recorded;
    ASSERT_TRUE(ReadId3v1(path, recorded));
    Id3v1Tag changed = recorded;
    changed.field[1] = "X";
    ASSERT_TRUE(WriteId3v1(path, changed));
    EXPECT_TRUE(RestoreId3v1(path, recorded));
    EXPECT_EQ(ReadFile(path), kAudio + block);
    EXPECT_FALSE(WriteId3v1(path, recorded));  // a write of nothing is still refused
  }
}

// A file under 128 bytes, a file without a tag, a missing path and a folder all read as no tag.
// The passed tag stays untouched in each case.
TEST(Id3v1, FilesWithoutTag) {
  TempDir dir;
  Id3v1Tag t = Tag("keep");
  EXPECT_FALSE(ReadId3v1(dir.File("short.mp3", std::string(100, 'x')), t));
  EXPECT_FALSE(ReadId3v1(dir.File("tagless.mp3", kAudio), t));
  EXPECT_FALSE(ReadId3v1(dir.path() + "/missing.mp3", t));
  EXPECT_FALSE(ReadId3v1(dir.Folder("folder.mp3"), t));
  EXPECT_EQ(t.field[1], "keep");
  EXPECT_FALSE(WriteId3v1(dir.path() + "/missing.mp3", Tag("a")));
  // A failed write must not create the file.
  EXPECT_FALSE(PathExists(dir.path() + "/missing.mp3"));
}

TEST(Id3v1, ReadOnlyFileIsNotWritten) {
  TempDir dir;
  std::string path = dir.File("ro.mp3", kAudio);
  ASSERT_TRUE(SetAttributes(path, kAttrReadOnly));
  // The read-only attribute makes the write fail before any byte changes.
  EXPECT_FALSE(WriteId3v1(path, Tag("a")));
  EXPECT_EQ(ReadFile(path), kAudio);
}

TEST(Id3v1, WritesThroughALinkIntoItsTarget) {
  TempDir dir;
  std::string target = dir.File("real.mp3", kAudio);
  std::string link = dir.path() + "/link.mp3";
  ASSERT_TRUE(CreateSymbolicLink(target, link));
  ASSERT_TRUE(WriteId3v1(link, Tag("a")));
  // The link itself stays a link; only its target grows by the 128-byte block.
  EXPECT_EQ(ReadLinkTarget(link), target);
  EXPECT_EQ(ReadFile(target).size(), kAudio.size() + 128);
}

TEST(Id3v1, RemoveCutsOnlyTheBlock) {
  TempDir dir;
  std::string path = dir.File("r.mp3", kAudio);
  ASSERT_TRUE(WriteId3v1(path, Tag("a")));
  ASSERT_TRUE(RemoveId3v1(path));
  EXPECT_EQ(ReadFile(path), kAudio);
  // Removing from an untagged file succeeds and changes nothing.
  EXPECT_TRUE(RemoveId3v1(path));
  EXPECT_EQ(ReadFile(path), kAudio);

  Id3v1Tag none;
  EXPECT_FALSE(ReadId3v1(path, none));
  ASSERT_TRUE(WriteId3v1(path, Tag("a")));
  // A tag recorded from a failed read means "no block", so restoring it cuts the block that was
  // written since.
  ASSERT_TRUE(RestoreId3v1(path, none));
  EXPECT_EQ(ReadFile(path), kAudio);
}

TEST(Id3v1, CapturedBlockPutsBackAppendAndOverwrite) {
  TempDir dir;
  std::string path = dir.File("c.mp3", kAudio);
  Id3v1Block before = CaptureId3v1Block(path);
  ASSERT_TRUE(WriteId3v1(path, Tag("a")));
  std::string tagged = ReadFile(path);
  ASSERT_TRUE(RestoreId3v1Block(path, before));
  EXPECT_EQ(ReadFile(path), kAudio);

  ASSERT_TRUE(WriteId3v1(path, Tag("a")));
  before = CaptureId3v1Block(path);
  ASSERT_TRUE(WriteId3v1(path, Tag("bbb")));
  ASSERT_TRUE(RestoreId3v1Block(path, before));
  EXPECT_EQ(ReadFile(path), tagged);

  // Bytes added by someone else since the capture are not taken for the appended block.
  std::string plain = dir.File("p.mp3", kAudio);
  // The capture sees a 404-byte file with no block. Later someone else appends 128 bytes, and
  // restoring must refuse to cut those bytes, leaving the grown file as it is.
  before = CaptureId3v1Block(plain);
  std::string grown = kAudio + std::string(128, 'z');
  dir.File("p.mp3", grown);
  EXPECT_FALSE(RestoreId3v1Block(plain, before));
  EXPECT_EQ(ReadFile(plain), grown);
}

}  // namespace
}  // namespace velnor
