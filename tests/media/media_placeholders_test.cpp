// The placeholders of a file's own facts, as a rename template expands them.
#include "metavars/media_placeholders.h"

#include <gtest/gtest.h>

#include "metavars/catalogue.h"
#include "metavars/meta_variables.h"
#include "platform/folder_handles.h"
#include "platform/text.h"
#include "support/id3_frames.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using namespace test::media;

constexpr const char* kTaken = "[拍摄年]-[拍摄月]-[拍摄日] [拍摄时]:[拍摄分]:[拍摄秒]";

TEST(MediaPlaceholdersTest, PhotoFacts) {
  test::TempDir dir;
  const std::string photo = dir.path() + "/旅行/照片.jpg";
  dir.Folder("旅行");
  PhotoTags tags = Camera("Canon", "EOS R6", 6);
  tags.dateTimeOriginal = "2019:08:07 06:05:04";
  WriteJpeg(photo, 640, 480, tags);
  const std::string text = std::string(kTaken) + "|[相机品牌]|[相机型号]|[图像宽度]x[图像高度]";
  EXPECT_EQ(ExpandMetaVariables(text, photo), "2019-8-7 6:5:4|Canon|EOS R6|480x640");
  // The same through the run's open folders, and with the facts read ahead.
  FolderHandles folders;
  EXPECT_EQ(ExpandMetaVariables(text, photo, folders), "2019-8-7 6:5:4|Canon|EOS R6|480x640");
  MediaFactsRead ahead = ReadPlaceholderFacts(photo, MentionedMediaFacts(text), &folders);
  EXPECT_EQ(ExpandMetaVariables(text, dir.path() + "/gone.jpg", folders, nullptr, &ahead),
            "2019-8-7 6:5:4|Canon|EOS R6|480x640");
}

// Without a time of taking the file's last modification stands in; what a file lacks is empty,
// and a file that is not there has no time either.
TEST(MediaPlaceholdersTest, TakenFallsBackToTheModificationTime) {
  test::TempDir dir;
  CalendarTime modified;
  modified.year = 2008, modified.month = 11, modified.day = 30, modified.hour = 10,
  modified.minute = 20, modified.second = 30;
  const std::string plain = dir.File("plain.jpg", PlainJpeg(20, 10));
  const std::string text = dir.File("notes.txt", "x");
  const std::string noExif = dir.path() + "/camera.jpg";
  WriteJpeg(noExif, 20, 10, Camera("Canon", ""));
  for (const std::string& path : {plain, text, noExif}) {
    ASSERT_TRUE(SetAccessAndWriteTimes(path, &modified, &modified));
    EXPECT_EQ(ExpandMetaVariables(kTaken, path), "2008-11-30 10:20:30") << path;
  }
  EXPECT_EQ(ExpandMetaVariables("[相机型号]|[媒体时长]|[歌手]|[音轨号]", plain), "|||");
  EXPECT_EQ(ExpandMetaVariables("[图像宽度]|[相机品牌]", noExif), "20|Canon");
  EXPECT_EQ(ExpandMetaVariables(std::string(kTaken) + "|[图像宽度]", dir.path() + "/missing.jpg"),
            "-- ::|");
}

TEST(MediaPlaceholdersTest, AudioAndVideoFacts) {
  test::TempDir dir;
  const std::string flac = dir.path() + "/a.flac", video = dir.path() + "/v.mp4";
  WriteFlac(flac, 3725,
            {.title = "AC/DC", .artist = GbToUtf8("邓丽君"), .album = GbToUtf8("[主名]"), .genre = "Pop",
             .track = 3, .year = 1977});
  WriteMp4(video, 640, 360, 0, 4, "2021-07-08T09:10:11.000000Z");
  // A text from inside a file is one part of a name, and never taken for a placeholder.
  EXPECT_EQ(ExpandMetaVariables("[歌曲标题]|[歌手]|[专辑]|[音轨号]|[年份]|[流派]|[媒体时长]", flac),
            "AC／DC|邓丽君|[主名]|3|1977|Pop|1:02:05");
  EXPECT_EQ(ExpandMetaVariables("[媒体时长] [图像宽度]x[图像高度]", video), "0:00:04 640x360");
  EXPECT_EQ(ExpandMetaVariables("[拍摄年]", video), "2021");  // July 8 in every zone
}

// MP3 tags are read by the program's own reader: a frame of encoding 0 written on a Chinese
// system holds GBK, and a field the ID3v2 tag lacks comes from ID3v1.
TEST(MediaPlaceholdersTest, Mp3TagsAsTheTagTabReadsThem) {
  namespace id3 = test::id3;
  test::TempDir dir;
  std::string body = id3::F23("TPE1", id3::Latin("邓丽君")) + id3::F23("TCON", id3::Latin("(17)")) +
                     id3::F23("TRCK", id3::Latin("3/12")) + id3::F23("TYER", id3::Latin("1977"));
  std::string v1(128, '\0');
  v1.replace(0, 3, "TAG");
  v1.replace(3, 5, "Title");
  v1.replace(63, 5, "Album");
  v1[127] = 13;  // Pop
  const std::string mp3 = dir.File("song.MP3", id3::TagOf(3, body) + std::string(256, '\0') + v1);
  EXPECT_EQ(ExpandMetaVariables("[歌曲标题]|[歌手]|[专辑]|[音轨号]|[年份]|[流派]", mp3),
            "Title|邓丽君|Album|3|1977|Rock");
}

TEST(MediaPlaceholdersTest, CatalogueExplainsEveryFact) {
  const auto& names = MetaVariableList();
  const auto& media = MediaPlaceholders();
  ASSERT_EQ(names.size(), 56u + media.size());
  for (std::size_t i = 0; i < media.size(); ++i) {
    EXPECT_EQ("[" + names[56 + i] + "]", media[i].token);
    EXPECT_EQ(MetaVariableHint(static_cast<int>(56 + i)), media[i].explanation);
    EXPECT_EQ(media[i].explanation.substr(0, 4), "返回");
  }
  EXPECT_NE(MetaVariableHint(56).find("修改时间"), std::string::npos);  // the fallback is told
}

}  // namespace
}  // namespace velnor
