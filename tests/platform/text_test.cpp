#include <gtest/gtest.h>

#include "platform/text.h"

namespace velnor {
namespace {

TEST(Encoding, RoundTripsEveryScript) {
  for (const char8_t* utf8 : {u8"plain.txt", u8"中文名.txt", u8"日本語のファイル.mp3", u8"😀 emoji.png",
                           u8"한국어", u8"Ünïcödé"}) {
    std::string gb = Utf8ToGb(reinterpret_cast<const char*>(utf8));
    EXPECT_EQ(GbToUtf8(gb), reinterpret_cast<const char*>(utf8));
    EXPECT_EQ(Utf16ToGb(GbToUtf16(gb)), gb);
  }
  // Literals are compiled to the internal encoding.
  EXPECT_EQ(Utf8ToGb(reinterpret_cast<const char*>(u8"中")), "中");
  EXPECT_EQ(std::string("中"), "\xD6\xD0");
}

std::string Utf8Of(std::u16string_view u) {
  std::string out;
  for (std::size_t i = 0; i < u.size(); ++i) {
    std::uint32_t cp = u[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size())
      cp = 0x10000 + ((cp - 0xD800) << 10) + (u[++i] - 0xDC00);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
      out += {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
      out += {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
  }
  return out;
}

// The disk-name conversions answer most text from tables: every character and every two-byte
// code must come out exactly as the codec's UTF-16 conversions give it, malformed text too.
TEST(Encoding, DiskConversionsAgreeWithTheCodec) {
  for (std::uint32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::u16string u(1, static_cast<char16_t>(cp));
    u = u"a" + u + u"\u4E2D";
    std::string gb = Utf16ToGb(u);
    ASSERT_EQ(Utf8ToGb(Utf8Of(u)), gb) << std::hex << cp;
    ASSERT_EQ(GbToUtf8(gb), Utf8Of(GbToUtf16(gb))) << std::hex << cp;
  }
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead)
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      std::string gb = {'x', static_cast<char>(lead), static_cast<char>(trail), '\xD6', '\xD0'};
      ASSERT_EQ(GbToUtf8(gb), Utf8Of(GbToUtf16(gb))) << std::hex << lead << ' ' << trail;
    }
  for (std::string_view gb : {"\xD6", "\xD6\xD0\x81", "\x81\x30\x81\x30", "\x95\x32\x82\x36"})
    EXPECT_EQ(GbToUtf8(gb), Utf8Of(GbToUtf16(gb)));
}

TEST(Utf8Check, AcceptsOnlyWellFormedText) {
  EXPECT_TRUE(IsValidUtf8(reinterpret_cast<const char*>(u8"中文😀")));
  EXPECT_FALSE(IsValidUtf8("\xD6\xD0"));      // GBK bytes
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));      // cut short
}

TEST(CharacterFunctions, CountTwoAndFourByteCharacters) {
  std::string emoji = Utf8ToGb(reinterpret_cast<const char*>(u8"😀"));
  ASSERT_EQ(emoji.size(), 4u);
  std::string mixed = "a中" + emoji + "b";
  struct Case {
    std::string text;
    std::int64_t count;
  };
  for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{"a中b", 3}, Case{mixed, 4},
                        Case{"\x80x", 2}, Case{"\xD6", 1}}) {
    EXPECT_EQ(CharCount(c.text), c.count) << c.text;
  }
  EXPECT_EQ(RightChars("a中b", 2), "中b");
  EXPECT_EQ(RightChars("ab", 5), "ab");
  EXPECT_EQ(RightChars("ab", 0), "");
  EXPECT_EQ(LeftChars("a中b", 2), "a中");
  EXPECT_EQ(LeftChars("a中b", -1), "");
  EXPECT_EQ(MidChars(mixed, 3, 1), emoji);
  EXPECT_EQ(MidChars(mixed, 2, 10), "中" + emoji + "b");
  EXPECT_EQ(MidChars(mixed, 5, 1), "");
  EXPECT_EQ(MidChars(mixed, 0, 1), "");
  EXPECT_EQ(LeftBytes("a中b", 2), "a\xD6");
  EXPECT_EQ(RightBytes("a中b", 9), "a中b");
  EXPECT_EQ(RightBytes("a中b", 0), "");
}

TEST(Search, NeverMatchesInsideACharacter) {
  // "中" is D6 D0 and "职" is D6 B0; the trailing byte of "乙" (D2 D2)... a plain byte search for
  // "\xD0\xD6" in "中中" would hit across the two characters.
  EXPECT_EQ(FindText("中中", "\xD0\xD6"), kNotFound);
  // A trailing byte equal to an ASCII letter ("\x81\x41") is not the letter "A".
  EXPECT_EQ(FindText("\x81\x41" "A", "a", 0, false), 2u);
  EXPECT_EQ(ReplaceText("\x81\x41" "a", "A", "b", -1, false), "\x81\x41" "b");
  EXPECT_EQ(ReplaceText("Aaa.txt", "a", "b", -1, false), "bbb.txt");
  // Ignoring case never folds the trailing byte of a two-byte character: 丄 (81 41) is not 乤 (81 61).
  EXPECT_EQ(ReplaceText("\x81\x61", "\x81\x41", "x", -1, false), "\x81\x61");
  EXPECT_EQ(FindText("x\x81\x61" "A", "\x81\x61" "a", 0, false), 1u);
  EXPECT_EQ(ReplaceText("Aaa.txt", "a", "b", 1, true), "Aba.txt");
  EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
  EXPECT_EQ(FindTextReverse("a.b.c", "."), 3u);
  EXPECT_EQ(FindTextReverse("a.b.c", ".", 2), 1u);
  EXPECT_EQ(AsciiUpper("a中b"), "A中B");
}

TEST(Numbers, ParseLikeEditBoxes) {
  EXPECT_EQ(ToInteger(""), 0);
  EXPECT_EQ(ToInteger("abc"), 0);
  EXPECT_EQ(ToInteger(" 12x"), 12);
  EXPECT_EQ(ToInteger("-3.9"), -3);
  EXPECT_EQ(RealText(1.5, 2), "1.5");
  EXPECT_EQ(RealText(12, 2), "12");
  EXPECT_EQ(RealText(2.254, 2), "2.25");
}

}  // namespace
}  // namespace velnor
