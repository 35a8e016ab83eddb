// Photos named by the day they were taken, from the command line as the README shows it: a
// folder large enough that the facts are read ahead on a second thread.
#include <gtest/gtest.h>

#include <map>

#include "platform/fs.h"
#include "platform/text.h"
#include "support/cli_runner.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::RunCli;
using test::U8;

TEST(MediaCli, PhotosNamedByTheDayTheyWereTaken) {
  test::TempDir dir;
  std::map<std::string, std::string> expected;  // name -> new name
  for (int i = 1; i <= 80; ++i) {
    const std::string name = "IMG_" + std::to_string(1000 + i) + ".jpg";
    const int day = (i % 28) + 1;
    char taken[32];
    std::snprintf(taken, sizeof taken, "2023:05:%02d 12:00:00", day);
    test::media::WriteJpeg(dir.path() + "/" + name, 64, 48, test::media::TakenAt(taken));
    expected[name] = "2023-5-" + std::to_string(day) + "_" + name;
  }
  CalendarTime modified;
  modified.year = 2008, modified.month = 11, modified.day = 30;
  const std::string notes = dir.File("notes.txt", "x");
  ASSERT_TRUE(SetAccessAndWriteTimes(notes, &modified, &modified));
  expected["notes.txt"] = "2008-11-30_notes.txt";

  for (const char* mode : {"--preview", "--execute"}) {
    auto r = RunCli({"--read", GbToUtf8(dir.path()), "--set",
                     U8(u8"编辑框插入字符=[拍摄年]-[拍摄月]-[拍摄日]_"), "--set",
                     U8(u8"编辑框插入位置=0"), "--tab", "6", mode});
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = r.Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (const auto& row : rows) {
      ASSERT_GE(row.size(), 3u);
      if (std::string(mode) == "--preview") {
        ASSERT_TRUE(expected.count(row[1])) << row[1];
        EXPECT_EQ(row[2], expected[row[1]]);
      }
    }
  }
  for (const auto& [name, renamed] : expected) EXPECT_TRUE(PathExists(dir.path() + "/" + renamed)) << renamed;
}

}  // namespace
}  // namespace velnor
