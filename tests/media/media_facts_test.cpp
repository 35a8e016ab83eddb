// The platform's media reader over files made by the libraries themselves, and over damaged
// and hostile ones.
#include "platform/media_facts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <random>

#include "platform/text.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using namespace test::media;

// The calendar fields the placeholders use (a reader leaves the weekday and milliseconds).
std::string Fields(const std::optional<CalendarTime>& t) {
  if (!t) return "none";
  char s[64];
  std::snprintf(s, sizeof s, "%d-%d-%d %d:%d:%d", t->year, t->month, t->day, t->hour, t->minute,
                t->second);
  return s;
}

bool Empty(const MediaFacts& f) {
  return !f.taken && !f.cameraMake && !f.cameraModel && !f.width && !f.height && !f.durationMs &&
         !f.title && !f.artist && !f.album && !f.genre && !f.track && !f.year;
}

// A photo's time comes from the first of its fields that holds one: the moment it was taken,
// then stored, then XMP, then the camera's last change of the file; a blank field is none.
TEST(MediaFactsTest, PhotoTakenFromTheBestFieldItHas) {
  test::TempDir dir;
  const char* blank = "    :  :     :  :  ";
  const struct {
    const char *original, *digitized, *image, *xmp;
    std::string taken;
  } cases[] = {
      {"2019:08:07 06:05:04", "2019:08:07 06:05:09", "2020:01:01 00:00:00",
       "2018-01-02T03:04:05", "2019-8-7 6:5:4"},
      {"", "2019:08:07 06:05:09", "2020:01:01 00:00:00", "", "2019-8-7 6:5:9"},
      {blank, "", "2020:01:01 00:00:00", "2018-01-02T03:04:05+08:00", "2018-1-2 3:4:5"},
      {"0000:00:00 00:00:00", "", "2020:12:31 23:59:58", "", "2020-12-31 23:59:58"},
      {"", "", "", "", "none"},
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string path = dir.path() + "/p" + std::to_string(i++) + ".jpg";
    PhotoTags tags = Camera("Canon", "");
    tags.dateTimeOriginal = c.original, tags.dateTimeDigitized = c.digitized;
    tags.imageDateTime = c.image, tags.xmpCreateDate = c.xmp;
    WriteJpeg(path, 64, 48, tags);
    EXPECT_EQ(Fields(ReadMediaFacts(path, kFactTaken).taken), c.taken) << path;
  }
}

TEST(MediaFactsTest, PhotoCameraAndSizeAfterOrientation) {
  test::TempDir dir;
  const struct {
    int orientation;
    int width, height;
  } cases[] = {{0, 640, 480}, {1, 640, 480}, {3, 640, 480}, {5, 480, 640}, {6, 480, 640},
               {8, 480, 640}};
  for (const auto& c : cases) {
    const std::string path = dir.path() + "/o" + std::to_string(c.orientation) + ".jpg";
    WriteJpeg(path, 640, 480, Camera("Canon", "Canon EOS R6", c.orientation));
    MediaFacts f = ReadMediaFacts(path, kFactCamera | kFactSize);
    EXPECT_EQ(f.width, c.width) << c.orientation;
    EXPECT_EQ(f.height, c.height) << c.orientation;
    EXPECT_EQ(f.cameraMake, "Canon");
    EXPECT_EQ(f.cameraModel, "Canon EOS R6");
    EXPECT_FALSE(f.taken);  // not asked for
  }
  // A picture without metadata still has its size.
  MediaFacts plain = ReadMediaFacts(dir.File("plain.jpg", PlainJpeg(33, 22)), kAllMediaFacts);
  EXPECT_EQ(plain.width, 33);
  EXPECT_EQ(plain.height, 22);
  EXPECT_FALSE(plain.cameraMake);
  EXPECT_FALSE(plain.taken);
}

TEST(MediaFactsTest, AudioTagsAndLength) {
  test::TempDir dir;
  const AudioTags tags{.title = "月亮代表我的心", .artist = "邓丽君", .album = "Best",
                       .genre = "Pop", .track = 3, .year = 1977};
  // Texts arrive as internal text.
  const AudioTags utf8{.title = GbToUtf8(tags.title), .artist = GbToUtf8(tags.artist),
                       .album = tags.album, .genre = tags.genre, .track = 3, .year = 1977};
  const std::string flac = dir.path() + "/a.flac", m4a = dir.path() + "/a.m4a";
  WriteFlac(flac, 3725, utf8);
  WriteM4a(m4a, 10, utf8);
  for (const std::string& path : {flac, m4a}) {
    SCOPED_TRACE(path);
    MediaFacts f = ReadMediaFacts(path, kAllMediaFacts);
    EXPECT_EQ(f.title, tags.title);
    EXPECT_EQ(f.artist, tags.artist);
    EXPECT_EQ(f.album, "Best");
    EXPECT_EQ(f.genre, "Pop");
    EXPECT_EQ(f.track, 3);
    EXPECT_EQ(f.year, 1977);
    ASSERT_TRUE(f.durationMs);
    EXPECT_NEAR(static_cast<double>(*f.durationMs), path == flac ? 3725000.0 : 10000.0, 100.0);
    EXPECT_FALSE(f.taken);
  }
  // Asked for the length only: no tags.
  MediaFacts length = ReadMediaFacts(flac, kFactDuration);
  EXPECT_TRUE(length.durationMs);
  EXPECT_FALSE(length.title);
}

// A video's creation time is stored in universal time and read as local time; a phone held
// upright turns the picture a quarter.
TEST(MediaFactsTest, VideoTakenSizeAndLength) {
  test::TempDir dir;
  const std::string turned = dir.path() + "/v.mp4", plain = dir.path() + "/w.mov";
  WriteMp4(turned, 640, 360, 90, 4, "2021-07-08T09:10:11.000000Z");
  WriteMp4(plain, 320, 240, 0, 2, "");
  MediaFacts f = ReadMediaFacts(turned, kAllMediaFacts);
  std::tm utc{};
  utc.tm_year = 121, utc.tm_mon = 6, utc.tm_mday = 8, utc.tm_hour = 9, utc.tm_min = 10,
  utc.tm_sec = 11;
  EXPECT_EQ(Fields(f.taken), Fields(LocalCalendarTime(timegm(&utc))));
  EXPECT_EQ(f.width, 360);
  EXPECT_EQ(f.height, 640);
  ASSERT_TRUE(f.durationMs);
  EXPECT_NEAR(static_cast<double>(*f.durationMs), 4000.0, 100.0);

  MediaFacts g = ReadMediaFacts(plain, kAllMediaFacts);
  EXPECT_FALSE(g.taken);
  EXPECT_EQ(g.width, 320);
  EXPECT_EQ(g.height, 240);
  EXPECT_TRUE(g.durationMs);
}

// Damaged, cut and false files, folders, pipes and missing paths give no facts, at once.
TEST(MediaFactsTest, DamagedAndHostileFilesGiveNothing) {
  test::TempDir dir;
  const std::string photo = dir.path() + "/whole.jpg", video = dir.path() + "/whole.mp4";
  WriteJpeg(photo, 640, 480, TakenAt("2019:08:07 06:05:04"));
  WriteMp4(video, 640, 360, 0, 2, "2021-07-08T09:10:11.000000Z");
  const std::string jpeg = test::ReadFile(photo), mp4 = test::ReadFile(video);
  std::mt19937 gen(7);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(gen());

  const std::string fifo = dir.path() + "/pipe.mp4";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string paths[] = {
      dir.File("cut.jpg", jpeg.substr(0, 20)),  // inside the EXIF block
      dir.File("noise.jpg", noise),
      dir.File("noise.mp4", noise),
      dir.File("noise.flac", "fLaC" + noise),
      dir.File("noise.mp3", noise),
      dir.File("header.mp4", mp4.substr(0, 40)),
      dir.File("empty.mp4"),
      dir.File("empty.jpg"),
      dir.Folder("folder.jpg"),
      fifo,
      dir.path() + "/missing.jpg",
  };
  for (const std::string& path : paths) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Empty(ReadMediaFacts(path, kAllMediaFacts))) << path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << path;
  }
  // A photo cut after its metadata keeps what it says.
  MediaFacts cut = ReadMediaFacts(dir.File("tail-cut.jpg", jpeg.substr(0, jpeg.size() - 30)),
                                  kAllMediaFacts);
  EXPECT_EQ(Fields(cut.taken), "2019-8-7 6:5:4");
}

}  // namespace
}  // namespace velnor
