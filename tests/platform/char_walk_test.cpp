// Text that need not be valid GB18030 (tag texts in Latin-1, bytes cut short) is walked by
// well-formed sequences: a stray lead byte never takes the ASCII byte after it along.
#include <gtest/gtest.h>

#include "platform/regex.h"
#include "platform/text.h"
#include "platform/wildcard.h"

namespace velnor {
namespace {

TEST(CharWalk, OnlyWellFormedSequencesAreOneCharacter) {
  struct Case {
    std::string text;
    std::size_t length;  // of the character at 0
  };
  std::string emoji = Utf8ToGb(reinterpret_cast<const char*>(u8"😀"));
  for (const Case& c : std::vector<Case>{
           {"中x", 2},
           {emoji + "x", 4},
           {"\x81\x40", 2},
           {"\xA3" "1 Fish", 1},  // Latin-1 "£1": no four-byte sequence
           {"\x81\x30\x20\x30", 1},
           {"\x81\x30\x81", 1},  // four-byte sequence cut short
           {"\x81)", 1},
           {"\x81\x7F", 1},
           {"\xFF\x41", 1},
           {"\x80\x41", 1},
           {"\xD6", 1},
       }) {
    EXPECT_EQ(CharLengthAt(c.text, 0), c.length) << c.text;
  }
  EXPECT_EQ(CharCount("\xA3" "1 Fish Man"), 11);
  EXPECT_EQ(CharCount(std::string("Caf\xE9 2\xB0 \xBD" "1")), 10);
  EXPECT_EQ(FindText("\xA3" "1", "1"), 1u);
  EXPECT_EQ(ReplaceText("\x81)x", ")", "]"), "\x81]x");
}

TEST(CharWalk, WildcardRegexEscapesAfterAStrayByte) {
  EXPECT_EQ(WildcardToRegex("\x81)"), "\x81(?:)\\)");
  EXPECT_EQ(WildcardToRegex("\xA3" "1(*)"), "\xA3(?:)1\\(.*\\)");
  EXPECT_EQ(WildcardToRegex("\xB0(\x81\x30+"), "\xB0(?:)\\(\x81(?:)0\\+");
  EXPECT_EQ(WildcardToRegex("中(1)"), "中\\(1\\)");
  EXPECT_TRUE(WildcardMatcher("*)", true, false).Matches("\x81)"));
  EXPECT_TRUE(WildcardMatcher("?1 Fish*", true, false).Matches("\xA3" "1 Fish Man"));
}

// Decoded for the engine, a lone lead byte must not take the backslash of the next escape as its
// second half: the expression stays valid, also inside a group, and matches the same text.
TEST(CharWalk, WildcardRegexIsValidWhateverTheBytes) {
  const std::string specials = "\\^$.+()[]{}/*?|";
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    const std::string l(1, static_cast<char>(lead));
    std::vector<std::string> wildcards = {l, "a" + l, l + "\x30", "(" + l + "\x30" + l};
    for (char s : specials) {
      wildcards.push_back(l + s);
      wildcards.push_back(l + "\x30" + s);
      wildcards.push_back(l + "\x30" + l + s);
    }
    for (const std::string& w : wildcards) {
      const std::string re = WildcardToRegex(w);
      RegexWrapper plain, grouped;
      EXPECT_TRUE(plain.Create(re)) << std::hex << lead << " " << re;
      EXPECT_TRUE(grouped.Create("^(" + re + ")$")) << std::hex << lead << " " << re;
    }
  }
  RegexWrapper re;
  ASSERT_TRUE(re.Create("^(?:" + WildcardToRegex("\x81)*") + ")$"));
  EXPECT_EQ(re.Execute("\x81)x"), 1);
  EXPECT_EQ(re.Execute("\x81x"), 0);
}

}  // namespace
}  // namespace velnor
