/*
 * Runs the CLI's tag tab (9) on files holding kAudio with an added tag. The tests cover naming a
 * file from its tag fields, previewing and writing a field, and undoing in the same process. They
 * also check that undo removes a tag version the write added, and that a failed write exits with
 * 1. Byte-for-byte comparison of the whole file before and after is the check that undo and
 * failures leave nothing behind.
 */
#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/test_support.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::RunCli;
using test::TempDir;
using test::U8;

// This is the fixed 204-byte body (4 + 200) of every test file. Tags are added around it, so a
// file equal to its earlier bytes has exactly its earlier tags.
const std::string kAudio = std::string("\xff\xfb\x90\x00", 4) + std::string(200, '\x22');

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function returning a value. A
// failed write is recorded, and the test goes on with an untagged file.
std::string TaggedFile(const TempDir& dir, const std::string& name) {
  std::string path = dir.File(name, kAudio);
  Id3v2Tag t;
  t.field[1] = "B";
  t.field[2] = "A";
  t.field[5] = "专辑";
  EXPECT_TRUE(WriteId3v2(path, t));
  return path;
}

// "#2 - #1" takes field 2 ("A") and field 1 ("B"), giving "A - B.mp3". The text file has no tag
// and keeps its name.
TEST(TagCli, ReadNamesTheFileFromItsTag) {
  TempDir dir;
  TaggedFile(dir, "x.mp3");
  dir.File("y.txt", "not a song");
  auto r = RunCli({"--read", GbToUtf8(dir.path()), "--tab", "9", "--set",
                   U8(u8"编辑框标签读出表达式=#2 - #1"), "--execute"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(PathExists(dir.path() + "/A - B.mp3"));
  EXPECT_FALSE(PathExists(dir.path() + "/x.mp3"));
  EXPECT_TRUE(PathExists(dir.path() + "/y.txt"));
}

TEST(TagCli, WriteThenUndoRestoresTheTag) {
  TempDir dir;
  std::string path = TaggedFile(dir, "歌.mp3");
  std::string before = ReadFile(path);
  auto r =
      RunCli({"--read", GbToUtf8(dir.path()), "--tab", "9", "--set", U8(u8"单选框标签写入=真"),
              "--set", U8(u8"选择框标签1=真"), "--set", U8(u8"编辑框标签1=新标题"), "--preview"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = r.Rows();
  ASSERT_EQ(rows.size(), 1u);
  // The preview lists field 1 with the new title next to fields 2 and 5 as read from the tag. The
  // file is not touched.
  EXPECT_EQ(rows[0][2], U8(u8"歌曲:新标题,歌手:A,专辑:专辑"));
  EXPECT_EQ(ReadFile(path), before);

  // The undo record lives only in this process, so execute and undo must share one call. After the
  // undo the file matches its earlier bytes, not just its field 1.
  r = RunCli({"--read", GbToUtf8(dir.path()), "--tab", "9", "--set", U8(u8"单选框标签写入=真"),
              "--set", U8(u8"选择框标签1=真"), "--set", U8(u8"编辑框标签1=新标题"), "--execute",
              "--undo"});
  ASSERT_EQ(r.status, 0) << r.err;
  Id3v2Tag t;
  ASSERT_TRUE(ReadId3v2(path, t));
  EXPECT_EQ(t.field[1], "B");
  EXPECT_EQ(ReadFile(path), before);

  // Without the undo the new title stays.
  r = RunCli({"--read", GbToUtf8(dir.path()), "--tab", "9", "--set", U8(u8"单选框标签写入=真"),
              "--set", U8(u8"选择框标签1=真"), "--set", U8(u8"编辑框标签1=新标题"), "--execute"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(ReadId3v2(path, t));
  EXPECT_EQ(t.field[1], "新标题");
}

// For version 1 the file starts with only an ID3v2 tag, and for version 2 with only an ID3v1 tag.
// Each write therefore adds a tag of the other kind, and the undo has to take that tag off again
// to match the bytes.
TEST(TagCli, UndoRemovesATagTheRunAdded) {
  // A file with only one of the two tags gains the other by a write; undo takes it away again.
  for (const char* version : {"单选框版本1=真", "单选框版本2=真"}) {
    TempDir dir;
    std::string path = dir.File("one-tag.mp3", kAudio);
    if (std::string(version) == "单选框版本1=真") {
      Id3v2Tag v2;
      v2.field[1] = "B";
      ASSERT_TRUE(WriteId3v2(path, v2));
    } else {
      Id3v1Tag v1;
      v1.field[1] = "B";
      ASSERT_TRUE(WriteId3v1(path, v1));
    }
    std::string before = ReadFile(path);
    auto r = RunCli({"--read", GbToUtf8(dir.path()), "--tab", "9", "--set",
                     U8(u8"单选框标签写入=真"), "--set", GbToUtf8(version), "--set",
                     U8(u8"选择框标签1=真"), "--set", U8(u8"编辑框标签1=标题"), "--execute",
                     "--undo"});
    ASSERT_EQ(r.status, 0) << version << r.err;
    EXPECT_EQ(ReadFile(path), before) << version;
  }
}

// Writing "2009-10" into field 6 of version 1 fails. The run ends with status 1, and the file is
// left byte for byte as it was.
TEST(TagCli, FailedWriteExitsWithOne) {
  TempDir dir;
  std::string path = TaggedFile(dir, "f.mp3");
  std::string before = ReadFile(path);
  auto r = RunCli({"--read", GbToUtf8(dir.path()), "--tab", "9", "--set", U8(u8"单选框标签写入=真"),
                   "--set", U8(u8"单选框版本1=真"), "--set", U8(u8"选择框标签6=真"), "--set",
                   U8(u8"编辑框标签6=2009-10"), "--execute"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(ReadFile(path), before);
}

}  // namespace
}  // namespace velnor
