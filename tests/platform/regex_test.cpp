#include "platform/regex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace velnor {
namespace {

struct ReplaceCase {
  const char* pattern;
  bool ignoreCase, multiline, global;
  const char* text;
  const char* replacement;
  const char* expected;
};

TEST(RegexWrapperTest, ReplaceFollowsScriptSyntaxAndSwitches) {
  const ReplaceCase cases[] = {
      {"(\\d+)", true, false, true, "ep01", "第$1集", "ep第01集"},
      {"a", true, false, false, "AaA", "b", "baA"},
      {"a", false, false, true, "AaA", "b", "AbA"},
      {"a", true, false, true, "AaA", "b", "bbb"},
      {"^", true, false, true, "名字", "", "名字"},
      {"^", true, false, true, "abc", "x", "xabc"},
      // Empty matches step one character on, and the end of the text is a place too.
      {"x*", true, false, true, "a中c", "-", "-a-中-c-"},
      {"a*", true, false, true, "aaa", "-", "--"},
      {"(a)(b)", true, false, true, "ab", "$2$1", "ba"},
      {"(a)(b)", true, false, true, "xaby", "[$&|$`|$'|$$]", "x[ab|x|y|$]y"},
      // $10 with a single group is group 1 then "0"; $0, $5 and a lone $ stay literal.
      {"(a)", true, false, true, "a", "$10", "a0"},
      {"(a)", true, false, true, "a", "$0$5$", "$0$5$"},
      {"(a)|(b)", true, false, true, "b", "<$1>", "<>"},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", true, false, true, "abcdefghijk", "$11$10", "kj"},
      {"文", true, false, true, "中文文", "字", "中字字"},
      // Patterns written for script engines.
      {"\\d+", true, false, true, "a１2", "#", "a１#"},
      {"\\w+", true, false, true, "ab中文cd", "#", "#中文#"},
      {"\\bx", true, false, true, "x ax", "#", "# ax"},
      {"^.$", true, false, true, "中", "#", "#"},
      {"^.$", true, false, true, "😀", "#", "#"},
      {"a.*?b", true, false, false, "aXbYb", "#", "#Yb"},
      {"a(?=b)", true, false, true, "ab ac", "#", "#b ac"},
      {"(?:ab)+(c)", true, false, true, "ababc", "$1", "c"},
      {"[一-龥]+", true, false, true, "ab中文cd", "#", "ab#cd"},
      {"\\u4e2d", true, false, true, "中文", "#", "#文"},
      {"\\y", true, false, true, "xyz", "#", "x#z"},
      {"a$", true, false, true, "a\na", "#", "a\n#"},
      {"a$", true, true, true, "a\na", "#", "#\n#"},
      {"^b", true, false, true, "a\nb", "#", "a\nb"},
      {"^b", true, true, true, "a\nb", "#", "a\n#"},
      {"\\1(a)", true, false, true, "a", "#", "#"},
      {"[^]", true, false, false, "\n", "#", "#"},
      // \s takes the Unicode spaces as scripts do, in and out of classes; \S is its opposite.
      {"\\s+", true, false, true, "第一集　高清 版\t", "#", "第一集#高清#版#"},
      {"[\\s_]", true, false, true, "a　b_c", "", "abc"},
      {"\\S+", true, false, true, "甲　乙", "#", "#　#"},
      {"[\\S]", true, false, true, "a b", "#", "# #"},
      {"\\\\s", true, false, true, "a\\sb", "#", "a#b"},
      // A hyphen beside a class escape is a plain hyphen, as scripts read it.
      {"[\\w-.]+", true, false, true, "a-b.c 中", "#", "# 中"},
      {"[.-\\d]", true, false, true, "a-1.b", "", "ab"},
      {"[\\s-_]", true, false, true, "a b-c_d", "", "abcd"},
      {"[a-c-]", true, false, true, "a-bd", "", "d"},
      {"é", true, false, true, "É", "#", "#"},
      {"ａ", true, false, true, "Ａ", "#", "#"},
      // In the internal text the second byte of 乗 is a backslash, and that of 乤 an "a".
      {"乗", true, false, true, "x乗", "#", "x#"},
      {"a", true, false, true, "乤a", "#", "乤#"},
  };
  for (const ReplaceCase& c : cases) {
    RegexWrapper re;
    ASSERT_TRUE(re.Create(c.pattern, c.ignoreCase, c.multiline, c.global))
        << c.pattern << ": " << re.ErrorText();
    EXPECT_EQ(re.Replace(c.text, c.replacement), c.expected) << c.pattern << " on " << c.text;
  }
}

TEST(RegexWrapperTest, ExecuteKeepsMatchesAndGroups) {
  RegexWrapper re;
  ASSERT_TRUE(re.Create("(\\d)(x)?", true, false, true));
  EXPECT_EQ(re.GetPattern(), "(\\d)(x)?");
  EXPECT_EQ(re.Execute("第1集第2x集"), 2);
  EXPECT_EQ(re.MatchCount(), 2);
  EXPECT_EQ(re.MatchValue(1), "1");
  EXPECT_EQ(re.MatchValue(2), "2x");
  EXPECT_EQ(re.SubMatchCount(), 2);
  EXPECT_EQ(re.SubMatchValue(1, 1), "1");
  EXPECT_EQ(re.SubMatchValue(1, 2), "");  // took no part
  EXPECT_EQ(re.SubMatchValue(2, 2), "x");
  // Out of range asks give the empty text.
  EXPECT_EQ(re.MatchValue(0), "");
  EXPECT_EQ(re.MatchValue(3), "");
  EXPECT_EQ(re.SubMatchValue(1, 3), "");

  // Global off keeps only the first match; a miss clears everything.
  ASSERT_TRUE(re.Create("\\d", true, false, false));
  EXPECT_EQ(re.Execute("123"), 1);
  EXPECT_EQ(re.Execute("abc"), 0);
  EXPECT_EQ(re.MatchCount(), 0);
  EXPECT_EQ(re.SubMatchCount(), 0);
  EXPECT_EQ(re.MatchValue(1), "");
}

TEST(RegexWrapperTest, RejectedPatternLeavesNoEngine) {
  RegexWrapper re;
  ASSERT_TRUE(re.Create("a"));
  EXPECT_EQ(re.Execute("a"), 1);
  for (const char* bad : {"(", "a)", "[a", "*a", "a{3,1}", "\\"}) {
    EXPECT_FALSE(re.Create(bad)) << bad;
    EXPECT_FALSE(re.ErrorText().empty()) << bad;
    EXPECT_EQ(re.GetPattern(), "");
    EXPECT_EQ(re.MatchCount(), 0);
    EXPECT_EQ(re.Execute("a"), 0);
    EXPECT_EQ(re.Replace("a(", "b"), "a(");
  }
  EXPECT_FALSE(re.Create("中(文"));
  EXPECT_EQ(re.ErrorText(), "缺少右括号“)”（第 4 个字符处）");
  EXPECT_FALSE(re.Create("\\s[a"));  // told where the user wrote it
  EXPECT_EQ(re.ErrorText(), "缺少右方括号“]”（第 5 个字符处）");
  EXPECT_TRUE(re.Create("a"));
  EXPECT_EQ(re.ErrorText(), "");
}

TEST(RegexWrapperTest, CopiesMatchIndependentlyAcrossThreads) {
  RegexWrapper re;
  ASSERT_TRUE(re.Create("(\\d+)", true, false, true));
  RegexWrapper copy = re;
  EXPECT_EQ(copy.Execute("a1b22"), 2);
  EXPECT_EQ(re.MatchCount(), 0);
  EXPECT_EQ(copy.SubMatchValue(2, 1), "22");

  std::vector<std::thread> threads;
  std::vector<int> good(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i)
        if (re.Replace("第" + std::to_string(i) + "集", "<$1>") ==
            "第<" + std::to_string(i) + ">集")
          ++good[t];
    });
  for (auto& th : threads) th.join();
  for (int g : good) EXPECT_EQ(g, 500);
}

}  // namespace
}  // namespace velnor
