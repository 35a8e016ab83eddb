/*
 * Checks the Chinese text services on internal GB18030 text: numerals and yuan amounts from 64-bit
 * integers, case, width and script mapping, code point conversion, and toneless pinyin. Gb turns
 * UTF-8 literals into the internal encoding, so characters beyond GBK such as emoji can be written
 * as literals. The last test walks the GBK byte areas pair by pair, keeps only what ICU reports as
 * Han ideographs, and requires a lowercase syllable for each apart from a fixed set.
 */
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <set>

#include "platform/chinese.h"
#include "platform/text.h"

namespace velnor {
namespace {

// u8 literals are char8_t, so they are reinterpreted as char before conversion.
std::string Gb(const char8_t* utf8) { return Utf8ToGb(reinterpret_cast<const char*>(utf8)); }

TEST(ChineseNumerals, RegularAndFinancialForms) {
  struct Case {
    std::int64_t n;
    const char* simplified;
    const char* financial;
  };
  for (const Case& c : {
           Case{0, "零", "零"},
           Case{1, "一", "壹"},
           Case{10, "十", "壹拾"},
           Case{11, "十一", "壹拾壹"},
           Case{20, "二十", "贰拾"},
           Case{101, "一百零一", "壹佰零壹"},
           Case{110, "一百一十", "壹佰壹拾"},
           Case{203, "二百零三", "贰佰零叁"},
           Case{1010, "一千零一十", "壹仟零壹拾"},
           Case{10001, "一万零一", "壹万零壹"},
           Case{100000, "十万", "壹拾万"},
           Case{-5, "负五", "负伍"},
           Case{-10, "负十", "负壹拾"},
           Case{2147483647, "二十一亿四千七百四十八万三千六百四十七",
                "贰拾壹亿肆仟柒佰肆拾捌万叁仟陆佰肆拾柒"},
           // Past 10^12 the count goes on in 亿 rather than 兆.
           Case{1000000000000, "一万亿", "壹万亿"},
           Case{1000000100000, "一万亿零一十万", "壹万亿零壹拾万"},
       }) {
    // true asks for the regular form and false for the financial one: 10 is 十 but 壹拾, and 110
    // keeps its 一十 as 一百一十.
    EXPECT_EQ(NumberToChineseNumerals(c.n, true), c.simplified) << c.n;
    EXPECT_EQ(NumberToChineseNumerals(c.n, false), c.financial) << c.n;
  }
  // The extremes of the counter type stay Chinese text, never digits or an overflow.
  for (std::int64_t n : {INT64_MAX, INT64_MIN}) {
    // The extremes must still come out as Chinese: no digit, comma or minus sign in the text.
    std::string text = NumberToChineseNumerals(n, true);
    EXPECT_EQ(text.find_first_of("0123456789,-"), std::string::npos) << text;
  }
  // rfind at position 0 tests for a prefix: INT64_MIN in financial form must start with 负.
  EXPECT_EQ(NumberToChineseNumerals(INT64_MIN, false).rfind("负", 0), 0u);
}

TEST(ChineseNumerals, AmountIsASumInYuan) {
  // An amount appends 元整 to the numeral, and the flag picks the form as for numerals: 十元整 against
  // 壹拾元整.
  EXPECT_EQ(NumberToChineseAmount(10, false), "壹拾元整");
  EXPECT_EQ(NumberToChineseAmount(103, false), "壹佰零叁元整");
  EXPECT_EQ(NumberToChineseAmount(0, false), "零元整");
  EXPECT_EQ(NumberToChineseAmount(0, true), "零元整");
  EXPECT_EQ(NumberToChineseAmount(10, true), "十元整");
  EXPECT_EQ(NumberToChineseAmount(-5, false), "负伍元整");
}

TEST(TextServices, CaseWidthAndScriptMapOneCharacterAtATime) {
  std::string emoji = Gb(u8"😀");
  // The full-width ｘ becomes Ｘ, while the four-byte emoji passes through unchanged.
  EXPECT_EQ(ToUpperCase("abc中ｘ" + emoji), "ABC中Ｘ" + emoji);
  EXPECT_EQ(ToLowerCase("ABC中Ｘ"), "abc中ｘ");
  EXPECT_EQ(ToUpperCase(Gb(u8"ÿéжω")), Gb(u8"ŸÉЖΩ"));
  EXPECT_EQ(ToHalfWidth("ＡＢ１２！　ｘ中"), "AB12! x中");
  EXPECT_EQ(ToFullWidth("AB12! x"), "ＡＢ１２！　ｘ");
  EXPECT_EQ(ToTraditional("简体中文发后"), "簡體中文發後");
  EXPECT_EQ(ToSimplified("簡體中文髮後"), "简体中文发后");
  // Only ideographs change script: quotation marks stay as typed.
  EXPECT_EQ(ToTraditional("“报告”"), "“報告”");
  EXPECT_EQ(ToSimplified("「報告」"), "「报告」");
  // A character keeps its place and its neighbours; a cut character passes through.
  EXPECT_EQ(ToTraditional("a长b"), "a長b");
  // A lone lead byte at the end is kept as it is, after its neighbours are mapped.
  EXPECT_EQ(ToUpperCase("a\xD6"), "A\xD6");
  EXPECT_EQ(ToTraditional("\xD6"), "\xD6");
}

TEST(TextServices, CodePointsOfInternalCharacters) {
  EXPECT_EQ(CodePointOfChar("中"), 0x4E2D);
  EXPECT_EQ(CodePointOfChar(Gb(u8"😀")), 0x1F600);
  EXPECT_EQ(CodePointOfChar("a"), 'a');
  // A cut character gives -1, while a surrogate or 0 gives empty text going the other way.
  EXPECT_EQ(CodePointOfChar("\xD6"), -1);
  EXPECT_EQ(CharOfCodePoint(0x4E2D), "中");
  EXPECT_EQ(CharOfCodePoint(0x1F600), Gb(u8"😀"));
  EXPECT_EQ(CharOfCodePoint(0xD800), "");
  EXPECT_EQ(CharOfCodePoint(0), "");
}

TEST(Pinyin, TonelessLowerCaseWithV) {
  struct Case {
    const char* ch;
    const char* syllable;
  };
  for (const Case& c : {Case{"中", "zhong"}, Case{"文", "wen"}, Case{"名", "ming"},
                        Case{"绿", "lv"}, Case{"女", "nv"}, Case{"略", "lve"}, Case{"行", "xing"},
                        Case{"兙", "shi"}, Case{"豈", "qi"}}) {
    // Syllables carry no tone and write ü as v, so 绿 is lv and 略 is lve.
    EXPECT_EQ(GetPinyin(c.ch), c.syllable) << c.ch;
  }
  EXPECT_EQ(GetPinyin(Gb(u8"𠀀")), "he");  // beyond GBK: four bytes in GB18030
  EXPECT_EQ(GetPinyin("中", 2), "");
  for (const std::string& none : {std::string("a"), std::string("１"), std::string("、"),
                                  Gb(u8"😀"), Gb(u8"あ"), std::string()})
    EXPECT_EQ(GetPinyin(none), "") << none;
}

// Every ideograph of the GBK areas has a syllable, except the few that no Mandarin reading is
// recorded for anywhere (Japanese-made characters).
TEST(Pinyin, CoversEveryGbkIdeograph) {
  // missing must equal this set exactly, so a character gaining or losing a syllable fails the
  // test either way.
  const std::set<char32_t> noReading = {0x685B, 0x70EA, 0xFA0E, 0xFA0F, 0xFA11, 0xFA13, 0xFA14,
                                        0xFA1F, 0xFA21, 0xFA23, 0xFA24, 0xFA27, 0xFA28, 0xFA29};
  std::set<char32_t> missing;
  int ideographs = 0;
  // Each byte pair is decoded; a pair that is no character, or that ICU does not place in the Han
  // script with the Ideographic property, is skipped.
  auto visit = [&](int b1, int b2) {
    std::string ch{static_cast<char>(b1), static_cast<char>(b2)};
    std::int32_t cp = CodePointOfChar(ch);
    if (cp < 0) return;
    UErrorCode err = U_ZERO_ERROR;
    if (uscript_getScript(cp, &err) != USCRIPT_HAN || !u_hasBinaryProperty(cp, UCHAR_IDEOGRAPHIC))
      return;
    ++ideographs;
    std::string s = GetPinyin(ch);
    if (s.empty()) missing.insert(static_cast<char32_t>(cp));
    for (char c : s) ASSERT_TRUE(c >= 'a' && c <= 'z') << std::hex << cp << " " << s;
  };
  // The GB2312 ideograph area first, then the two GBK extension areas; 0x7F is never a trail byte
  // there, so it is skipped.
  for (int b1 = 0xB0; b1 <= 0xF7; ++b1)
    for (int b2 = 0xA1; b2 <= 0xFE; ++b2) visit(b1, b2);
  for (int b1 = 0x81; b1 <= 0xA0; ++b1)
    for (int b2 = 0x40; b2 <= 0xFE; ++b2)
      if (b2 != 0x7F) visit(b1, b2);
  for (int b1 = 0xAA; b1 <= 0xFE; ++b1)
    for (int b2 = 0x40; b2 <= 0xA0; ++b2)
      if (b2 != 0x7F) visit(b1, b2);
  // More than 20900 ideographs must be visited, which guards against a decoding fault that would
  // skip whole areas and pass silently.
  EXPECT_GT(ideographs, 20900);
  EXPECT_EQ(missing, noReading);
}

}  // namespace
}  // namespace velnor
