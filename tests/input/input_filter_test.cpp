/*
 * Tests CompileInputFilter, which turns panel settings into a filter, and PassesInputFilter, which
 * checks one path against it. With the master switch off no filter is built, and a null filter
 * passes every path. The wildcard on the name, size, attributes, date and regex conditions each
 * have their own invert switch, and every condition switched on must pass. The Passes helper
 * recompiles after each Set, so every check sees the current panel.
 */
#include "input/input_filter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using test::TempDir;

class InputFilterTest : public ::testing::Test {
 protected:
  void Set(const char* name, const std::string& value) {
    ASSERT_TRUE(panel.Set(name, value)) << name;
  }
  // The filter as a filling compiles it, with the master switch on.
  bool Passes(const std::string& path) {
    // The helper turns the master switch on itself, so direct CompileInputFilter calls made before
    // it see the switch off.
    panel.Set("选择框允许过滤", "真");
    auto filter = CompileInputFilter(panel);
    EXPECT_NE(filter, nullptr);
    return PassesInputFilter(filter.get(), path);
  }
  std::string Sized(const std::string& name, std::int64_t size) {
    std::string path = dir.File(name);
    // resize_file extends the new empty file with zero bytes to exactly the given size.
    std::filesystem::resize_file(ToDiskPath(path), static_cast<std::uintmax_t>(size));
    return path;
  }

  TempDir dir;
  PanelState panel;
};

TEST_F(InputFilterTest, MasterSwitchOffLetsEverythingThrough) {
  Set("选择框按通配", "真");  // an empty wildcard would reject every file
  Set("选择框按大小", "真");
  Set("组合框按大小方向", "0");
  Set("编辑框按大小数值", "0");
  // An empty wildcard and a size "less than 0" pass no file, yet with the master switch off
  // nothing is compiled. Once Passes turns the switch on, b.txt fails.
  EXPECT_EQ(CompileInputFilter(panel), nullptr);
  EXPECT_TRUE(PassesInputFilter(nullptr, dir.File("a.txt", "x")));
  EXPECT_FALSE(Passes(dir.File("b.txt", "x")));
}

TEST_F(InputFilterTest, WildcardTestsTheNameOnlyAndInverts) {
  std::string gif = dir.File("a.gif");
  std::string txtInGifFolder = dir.File("x.gif/a.txt");
  Set("选择框按通配", "真");
  Set("编辑框按通配元文本", "*.gif");
  EXPECT_TRUE(Passes(gif));
  // Only the last name is tested, so a .txt file inside a folder named x.gif fails.
  EXPECT_FALSE(Passes(txtInGifFolder));
  Set("选择框按通配取反", "真");
  EXPECT_FALSE(Passes(gif));
  EXPECT_TRUE(Passes(txtInGifFolder));

  // An empty wildcard rejects every file, and inverted accepts every file.
  Set("编辑框按通配元文本", "");
  // Inverted, the empty wildcard now accepts every file.
  EXPECT_TRUE(Passes(gif));
  Set("选择框按通配取反", "假");
  EXPECT_FALSE(Passes(gif));
}

TEST_F(InputFilterTest, SizeComparesInTheChosenUnit) {
  constexpr std::int64_t MiB = 1024 * 1024;
  struct Case {
    const char* direction;  // 0 less, 1 equal, 2 about equal, 3 greater
    const char* value;
    const char* unit;
    std::int64_t size;
    bool passes;
  };
  // Unit 1 is 1024 bytes and unit 2 is 1 MiB: "less than 1" in unit 1 accepts 1023 bytes, not
  // 1024. In bytes, about equal to 100 accepts 91 through 109 but not 90 or 110. In MiB, about
  // equal to 2 accepts from 2 MiB up to one byte under 3 MiB.
  const Case cases[] = {
      {"3", "1", "2", MiB + 1, true},  {"3", "1", "2", MiB, false},
      {"2", "100", "0", 90, false},    {"2", "100", "0", 91, true},
      {"2", "100", "0", 109, true},    {"2", "100", "0", 110, false},
      {"2", "2", "2", 2 * MiB, true},  {"2", "2", "2", 3 * MiB - 1, true},
      {"2", "2", "2", 3 * MiB, false}, {"2", "2", "2", 2 * MiB - 1, false},
      {"1", "1.5", "1", 1024, true},   {"1", "1.5", "1", 1536, false},
      {"0", "1", "1", 1023, true},     {"0", "1", "1", 1024, false},
      {"1", "0", "0", 0, true},        {"3", "5", "0", 5, false},
  };
  Set("选择框按大小", "真");
  int n = 0;
  for (const Case& c : cases) {
    std::string path = Sized("f" + std::to_string(n++), c.size);
    Set("组合框按大小方向", c.direction);
    Set("编辑框按大小数值", c.value);
    Set("组合框按大小单位", c.unit);
    EXPECT_EQ(Passes(path), c.passes)
        << "direction " << c.direction << " value " << c.value << " unit " << c.unit << " size "
        << c.size;
  }
  // Inverted: the same file now fails.
  std::string big = Sized("big", MiB + 1);
  Set("组合框按大小方向", "3");
  Set("编辑框按大小数值", "1");
  Set("组合框按大小单位", "2");
  Set("选择框按大小取反", "真");
  EXPECT_FALSE(Passes(big));
}

TEST_F(InputFilterTest, AttributesContainedOrExact) {
  std::string plain = dir.File("plain.txt");
  std::string alsoHidden = dir.File("hidden.txt");
  if (!SetAttributes(plain, kAttrReadOnly | kAttrArchive) ||
      !SetAttributes(alsoHidden, kAttrReadOnly | kAttrArchive | kAttrHidden))
    GTEST_SKIP() << "the temporary folder keeps no extended attributes";
  // The two files differ only in the hidden attribute.
  ASSERT_EQ(GetAttributes(plain), 33);
  ASSERT_EQ(GetAttributes(alsoHidden), 35);
  Set("选择框按属性", "真");
  Set("选择框按属性只读", "真");
  Set("选择框按属性存档", "真");
  Set("选择框包含属性", "真");
  // In contained mode a file needs the chosen attributes and may have more; in exact mode the
  // extra hidden attribute makes the file fail.
  EXPECT_TRUE(Passes(plain));
  EXPECT_TRUE(Passes(alsoHidden));
  Set("选择框包含属性", "假");
  EXPECT_TRUE(Passes(plain));
  EXPECT_FALSE(Passes(alsoHidden));
  Set("选择框按属性取反", "真");
  EXPECT_FALSE(Passes(plain));
  EXPECT_TRUE(Passes(alsoHidden));
}

TEST_F(InputFilterTest, DateComparesDaysOnly) {
  std::string file = dir.File("late.txt");
  CalendarTime t;
  // Just before midnight: "after 2020-05-13" passes and "after 2020-05-14" fails even though the
  // time is late that day, so only the date counts.
  t.year = 2020, t.month = 5, t.day = 14, t.hour = 23, t.minute = 59, t.second = 30;
  ASSERT_TRUE(SetAccessAndWriteTimes(file, &t, &t));
  struct Case {
    const char* direction;  // 0 before, 1 the same day, 2 after
    const char* reference;
    bool passes;
  };
  const Case cases[] = {
      {"1", "2020-05-14", true},  {"1", "2020-05-15", false}, {"0", "2020-05-15", true},
      {"0", "2020-05-14", false}, {"2", "2020-05-13", true},  {"2", "2020-05-14", false},
      {"2", "2019-12-31", true},  {"0", "2021-01-01", true},
  };
  Set("选择框按日期", "真");
  Set("组合框按日期时间类型", "2");  // last write
  for (const Case& c : cases) {
    Set("组合框按日期日期方向", c.direction);
    Set("日期框按日期", c.reference);
    EXPECT_EQ(Passes(file), c.passes) << c.direction << " " << c.reference;
  }
  Set("组合框按日期日期方向", "1");
  Set("日期框按日期", "2020-05-14");
  Set("选择框按日期取反", "真");
  EXPECT_FALSE(Passes(file));
}

TEST_F(InputFilterTest, RegexWholeOrAnywhere) {
  struct Case {
    const char* pattern;
    bool exact;
    bool ignoreCase;
    const char* name;
    bool passes;
  };
  // An empty match of "\d*" at the start of "abc" counts anywhere in the name, but not as a
  // whole-name match.
  const Case cases[] = {
      {"^\\d+$", true, false, "123", true},   {"^\\d+$", true, false, "123a", false},
      {"^\\d+$", false, false, "123a", false}, {"\\d+", false, false, "a1", true},
      {"\\d+", true, false, "a1", false},     {"ABC", false, true, "xabc", true},
      {"ABC", false, false, "xabc", false},   {"照片\\d", true, false, "照片7", true},
      // A first match that is empty still is a match somewhere in the name.
      {"\\d*", false, false, "abc", true},    {"\\d*", true, false, "abc", false},
  };
  Set("选择框按正则", "真");
  for (const Case& c : cases) {
    std::string path = dir.File(c.name);
    Set("编辑框按正则元文本", c.pattern);
    Set("选择框按正则精确匹配", c.exact ? "真" : "假");
    Set("选择框按正则忽略大小写", c.ignoreCase ? "真" : "假");
    EXPECT_EQ(Passes(path), c.passes) << c.pattern << " on " << c.name;
  }
}

TEST_F(InputFilterTest, RefusedRegexFailsEveryPathAndSaysWhy) {
  std::string path = dir.File("a.txt");
  Set("选择框允许过滤", "真");
  Set("选择框按正则", "真");
  Set("编辑框按正则元文本", "(");
  // "(" cannot compile, yet a filter is still returned; it carries the reason and fails every
  // path, so inverting it passes them.
  auto filter = CompileInputFilter(panel);
  ASSERT_NE(filter, nullptr);
  EXPECT_FALSE(filter->problem().empty());
  EXPECT_FALSE(filter->Passes(path));
  Set("选择框按正则取反", "真");
  EXPECT_TRUE(Passes(path));
}

TEST_F(InputFilterTest, AllSwitchedOnConditionsMustPass) {
  std::string smallGif = Sized("s.gif", 10);
  std::string bigGif = Sized("b.gif", 5000);
  std::string smallTxt = Sized("s.txt", 10);
  Set("选择框按通配", "真");
  Set("编辑框按通配元文本", "*.gif");
  Set("选择框按大小", "真");
  Set("组合框按大小方向", "0");
  Set("编辑框按大小数值", "100");
  Set("组合框按大小单位", "0");
  // Both conditions must pass: the large gif fails on size and the small txt fails the wildcard.
  EXPECT_TRUE(Passes(smallGif));
  EXPECT_FALSE(Passes(bigGif));
  EXPECT_FALSE(Passes(smallTxt));
}

}  // namespace
}  // namespace velnor
