#include "platform/wildcard.h"

#include <gtest/gtest.h>

namespace velnor {
namespace {

struct WildcardCase {
  const char* pattern;
  bool caseSensitive;
  bool fuzzy;
  const char* text;
  bool matches;
};

TEST(Wildcard, MatchesAsTheFilterExpects) {
  const WildcardCase cases[] = {
      {"*.gif", false, false, "a.gif", true},
      {"*.gif", false, false, "a.gif.bak", false},
      {"*.gif", false, true, "a.gif.bak", true},
      {"*.jpg|*.gif", false, false, "a.jpg", true},
      {"*.jpg|*.gif", false, false, "b.gif", true},
      {"*.jpg|*.gif", false, false, "c.png", false},
      // A name may end in any of the alternatives, even when an earlier one matches a part.
      {"*.jpg|*.gif", false, false, "a.jpg.gif", true},
      {"a?c", false, false, "abc", true},
      {"a?c", false, false, "ac", true},
      {"a?c", false, false, "abbc", false},
      {"a?c", false, true, "xabcx", true},
      {"a?c", false, true, "xaddcx", false},
      {"A*", true, false, "abc", false},
      {"A*", false, false, "abc", true},
      {"*.GIF", false, false, "a.gif", true},
      {"*.GIF", true, false, "a.gif", false},
      // "." and every other character stand for themselves.
      {"a.c", false, false, "abc", false},
      {"photo (1)*", false, false, "photo (1).jpg", true},
      {"photo (1)*", false, false, "photo 1.jpg", false},
      {"[ab]+.txt", false, false, "[ab]+.txt", true},
      {"[ab]+.txt", false, false, "a.txt", false},
      // Whole characters, in any script; case folding beyond ASCII.
      {"照片?.jpg", false, false, "照片1.jpg", true},
      {"照?", false, false, "照片", true},
      {"照?", false, false, "照片片", false},
      {"*😀*", false, false, "a😀b.png", true},
      {"ΑΒΓ*", false, false, "αβγ.txt", true},
      {"ΑΒΓ*", true, false, "αβγ.txt", false},
      {"*", false, false, "anything", true},
      {"", false, false, "a", false},
      {"", false, true, "a", false},
      {"a|", false, true, "zzz", true},
      {"a|", false, false, "zzz", false},
  };
  for (const WildcardCase& c : cases) {
    WildcardMatcher m(c.pattern, c.caseSensitive, c.fuzzy);
    EXPECT_EQ(m.Matches(c.text), c.matches)
        << c.pattern << " case=" << c.caseSensitive << " fuzzy=" << c.fuzzy << " on " << c.text;
  }
}

TEST(Wildcard, NoByteOfAMultiByteCharacterMatchesAlone) {
  // "?" stands for one character: "中" is two bytes, so "a??b" must not need two characters.
  EXPECT_TRUE(WildcardMatcher("a?b", true, false).Matches("a中b"));
  // The second byte of "丳" is the byte of "P", yet the name holds no letter P.
  EXPECT_FALSE(WildcardMatcher("*P*", true, false).Matches("丳"));
  EXPECT_FALSE(WildcardMatcher("*p*", false, false).Matches("丳"));
}

TEST(Wildcard, LongTextsStayFast) {
  std::string text(5000, 'a');
  WildcardMatcher m("*a*a*a*a*a*a*a*b", true, false);
  EXPECT_FALSE(m.Matches(text));
}

TEST(Wildcard, RegexFormEscapesAllButTheWildcards) {
  EXPECT_EQ(WildcardToRegex("*.jpg|a?c"), ".*\\.jpg|a.?c");
  EXPECT_EQ(WildcardToRegex("(1)+[x]"), "\\(1\\)\\+\\[x\\]");
  EXPECT_EQ(WildcardToRegex("中*"), "中.*");
}

}  // namespace
}  // namespace velnor
