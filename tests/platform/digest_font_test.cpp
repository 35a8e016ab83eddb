#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/digest.h"
#include "platform/font.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

TEST(DigestTest, Md5TextAndFiles) {
  EXPECT_EQ(Md5Text(""), "0");
  EXPECT_EQ(Md5Text("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Md5Text(std::string("a\0b\0", 4)), "AA3A791E273BCE9CF4A2A7CAA9028B36");

  test::TempDir dir;
  // Larger than one read, so the pieces must add up to the digest of the whole.
  std::string big(200000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  EXPECT_EQ(Md5OfFile(dir.File("大文件.bin", big)), Md5Text(big));
  EXPECT_EQ(Md5OfFile(dir.File("empty")), "0");
  EXPECT_EQ(Md5OfFile(dir.path()), "0");
  EXPECT_EQ(Md5OfFile(dir.path() + "/missing"), "0");
  // A pipe is never read: it could keep the row waiting for ever.
  std::string fifo = dir.path() + "/管道";
  ASSERT_EQ(mkfifo(ToDiskPath(fifo).c_str(), 0600), 0);
  EXPECT_EQ(Md5OfFile(fifo), "0");
  EXPECT_EQ(FontFaceName(fifo), "");
}

TEST(FontTest, FaceNameOfFontFilesOnly) {
  const std::string chinese = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  const std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (PathExists(chinese)) {
    EXPECT_EQ(FontFaceName(chinese), "文泉驿微米黑");
  }
  test::TempDir dir;
  if (PathExists(latin)) {
    EXPECT_EQ(FontFaceName(latin), "DejaVu Sans");
    // A name record holding a zero character: the name ends there, so no zero byte can reach a
    // new file name (the disk would cut the name at it).
    std::string font = test::ReadFile(latin);
    const std::string plain("\0D\0e\0j\0a\0V\0u\0 \0S\0a\0n\0s", 22);
    const std::string zeroed("\0D\0e\0j\0a\0V\0u\0\0\0S\0a\0n\0s", 22);
    for (auto pos = font.find(plain); pos != std::string::npos; pos = font.find(plain, pos))
      font.replace(pos, plain.size(), zeroed);
    EXPECT_EQ(FontFaceName(dir.File("padded.ttf", font)), "DejaVu");
  }

  EXPECT_EQ(FontFaceName(dir.File("fake.ttf", "not a font at all")), "");
  EXPECT_EQ(FontFaceName(dir.File("empty.ttf")), "");
  EXPECT_EQ(FontFaceName(dir.path()), "");
  EXPECT_EQ(FontFaceName(dir.path() + "/missing.ttf"), "");
}

}  // namespace
}  // namespace velnor
