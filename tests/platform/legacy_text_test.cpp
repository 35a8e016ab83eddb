// Names not in UTF-8 keep their bytes through the program's text and are shown by a guess at
// their encoding; garbled names are repaired and good ones left alone.
#include <gtest/gtest.h>

#include "platform/fs.h"
#include "platform/legacy_text.h"
#include "platform/raw_names.h"
#include "platform/text.h"

namespace velnor {
namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}


// Names as archives from other systems leave them: the bytes, and the text they stand for.
struct LegacyName {
  const char* what;
  std::string bytes;
  const char* text;
  LegacyEncoding encoding;
};

const std::vector<LegacyName>& LegacyNames() {
  static const std::vector<LegacyName> names = {
      {"GBK", Bytes({0xD6, 0xD0, 0xCE, 0xC4, 0xB1, 0xA8, 0xB8, 0xE6}) + ".txt", "中文报告.txt",
       LegacyEncoding::Gb18030},
      {"Big5", Bytes({0xB8, 0xEA, 0xAE, 0xC6, 0xA7, 0xA8, 0xBB, 0xA1, 0xA9, 0xFA}) + ".txt",
       "資料夾說明.txt", LegacyEncoding::Big5},
      {"Shift-JIS",
       Bytes({0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA, 0x83, 0x65, 0x83, 0x58, 0x83, 0x67}) + ".txt",
       "日本語テスト.txt", LegacyEncoding::ShiftJis},
      {"Latin-1", "caf" + Bytes({0xE9}) + ".txt", "café.txt", LegacyEncoding::Windows1252},
      {"CP437", "M" + Bytes({0x81}) + "ller.txt", "Müller.txt", LegacyEncoding::Cp437},
  };
  return names;
}

TEST(RawNamesTest, BytesRoundTripThroughTheDiskEdgeForEveryByte) {
  std::string all = "a/";
  for (int b = 0x80; b <= 0xFF; ++b) all.push_back(static_cast<char>(b));
  all += "/z";
  const std::string internal = FromDiskPath(all);
  EXPECT_TRUE(HoldsRawBytes(internal));
  EXPECT_EQ(ToDiskPath(internal), all);
  // A component in UTF-8 beside one that is not stays ordinary text.
  const std::string mixed = "\xE4\xB8\xAD\xE6\x96\x87/" + LegacyNames()[0].bytes;
  const std::string internalMixed = FromDiskPath(mixed);
  EXPECT_EQ(internalMixed.substr(0, 5), std::string("中文/"));
  EXPECT_EQ(ToDiskPath(internalMixed), mixed);
  // Text with no kept byte is untouched both ways, a trail byte FE before "9" included.
  for (const char* text : {"plain.txt", "鳡9.txt", "😀テスト"})
    EXPECT_FALSE(HoldsRawBytes(text)) << text;
}

// Whatever bytes a name holds, they come back from the program's text and from a widget's
// UTF-16 unchanged, and showing or repairing them neither fails nor leaves a kept byte behind.
TEST(RawNamesTest, AnyBytesRoundTripAndShow) {
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
  for (int i = 0; i < 20000; ++i) {
    std::string bytes;
    const unsigned length = next() % 24;
    for (unsigned k = 0; k < length; ++k) {
      const unsigned b = next();
      bytes.push_back(static_cast<char>(b == 0 ? '/' : b));
    }
    const std::string internal = FromDiskPath(bytes);
    ASSERT_EQ(ToDiskPath(internal), bytes);
    ASSERT_EQ(KeptFromUtf16(KeptToUtf16(internal)), internal);
    EXPECT_FALSE(HoldsRawBytes(ShownText(internal)));
    std::optional<std::string> repaired = RepairedName(FileNameOfPath(internal));
    if (repaired) {
      EXPECT_FALSE(HoldsRawBytes(*repaired));
    }
  }
}

TEST(LegacyTextTest, NamesAreShownInTheirLikeliestEncoding) {
  for (const LegacyName& n : LegacyNames()) {
    EXPECT_EQ(GuessLegacyEncoding(n.bytes), n.encoding) << n.what;
    const std::string internal = FromDiskPath("/tmp/" + n.bytes);
    EXPECT_EQ(ShownText(internal), std::string("/tmp/") + n.text) << n.what;
    EXPECT_EQ(ShownEncoding(FileNameOfPath(internal)), n.encoding) << n.what;
    // Inside a message the name is shown the same.
    EXPECT_EQ(ShownText("【" + FileNameOfPath(internal) + "】更改到"),
              std::string("【") + n.text + "】更改到")
        << n.what;
  }
}

TEST(LegacyTextTest, RepairFindsTheTextOfBrokenNamesAndLeavesGoodOnes) {
  struct Case {
    const char* what;
    std::string name;  // internal text
    const char* repaired;  // nullptr: left alone
  };
  std::vector<Case> cases;
  for (const LegacyName& n : LegacyNames()) cases.push_back({n.what, FromDiskPath(n.bytes), n.text});
  const std::vector<Case> valid = {
      {"GBK read as CP437", "╓╨╬─▒¿╕µ.txt", "中文报告.txt"},
      {"GBK read as Latin-1", "ÖÐÎÄ±¨¸æ.txt", "中文报告.txt"},
      {"UTF-8 read as GBK", "鏂囦欢鍚嶇О.txt", "文件名称.txt"},
      {"UTF-8 read as Windows-1252", "CafÃ© ä¸­æ–‡.txt", "Café 中文.txt"},
      {"ASCII", "report-2024.txt", nullptr},
      {"Chinese", "中文报告.txt", nullptr},
      {"Chinese whose GBK bytes are UTF-8", "努力.txt", nullptr},
      {"Japanese", "日本語テスト.txt", nullptr},
      {"emoji", "旅行😀.jpg", nullptr},
      {"French", "Élève à l'école.txt", nullptr},
      {"German", "Größe Übersicht.txt", nullptr},
      {"Korean", "한국어.txt", nullptr},
  };
  cases.insert(cases.end(), valid.begin(), valid.end());
  for (const Case& c : cases) {
    std::optional<std::string> repaired = RepairedName(c.name);
    if (c.repaired == nullptr) {
      EXPECT_FALSE(repaired) << c.what << " -> " << GbToUtf8(*repaired);
    } else {
      ASSERT_TRUE(repaired) << c.what;
      EXPECT_EQ(*repaired, c.repaired) << c.what;
    }
  }
}

TEST(LegacyTextTest, AForcedEncodingDecidesWhereTheGuessWouldNot) {
  // Korean bytes are also GB2312 characters; the user can say which they are.
  const std::string korean = FromDiskPath(Bytes({0xC7, 0xD1, 0xB1, 0xB9, 0xBE, 0xEE}));
  EXPECT_EQ(*RepairedName(korean, LegacyEncoding::EucKr), "한국어");
  EXPECT_EQ(*RepairedName(FromDiskPath(LegacyNames()[1].bytes), LegacyEncoding::Big5),
            "資料夾說明.txt");
  // Bytes that are not valid in the forced encoding give no name.
  EXPECT_FALSE(RepairedName(FromDiskPath(LegacyNames()[2].bytes), LegacyEncoding::Big5));
}

}  // namespace
}  // namespace velnor
