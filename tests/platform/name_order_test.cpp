#include "platform/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fs.h"
#include "platform/text.h"

namespace velnor {
namespace {

using Names = std::vector<std::string>;

Names Sorted(const Names& names) {
  Names out;
  for (std::uint32_t i :
       OrderByName(names.size(), [&](std::size_t k) -> std::string_view { return names[k]; }))
    out.push_back(names[i]);
  return out;
}

// Each row is in reading order; sorted from any start it comes back so, and each name is
// before the next one compared alone.
TEST(NameOrder, ReadsNamesAsPeopleDo) {
  const std::string many = [] {
    std::string s;
    for (int i = 0; i < 70; ++i) s += "万";
    return s;
  }();
  const Names rows[] = {
      // One value in three forms, ties by their bytes; then by value, not by code.
      {"第2集", "第２集", "第二集", "第３集", "第三集", "第十集", "第十一集", "第二十集",
       "第一百零一集", "第1000集"},
      // Pinyin, also for characters GB orders by radical (犇, 龘, 鑫).
      {"阿", "犇", "龘", "李四", "王五", "鑫", "张三", "赵六"},
      // ASCII as before: letters without case, digits by value, before everything else.
      {" x", "a", "Ab", "file2", "File10", "file10", "z", "照片", "照片 2", "照片2", "照片10"},
      // 百, 千, 万 and 亿 alone are words, read by pinyin after the numbers; with a digit or
      // 十 they count. Zeros before a unit pad (numbering writes 零九, 零十, 零十一).
      {"零九", "零十", "十", "零十一", "一千零一", "二〇二四", "二千零二十五", "万一", "十万",
       "一万万零一", "一亿零一十万", "百度", "千岛湖", "万达", "亿万"},
      // Values beyond any machine number, and digit counts past one byte of the key.
      {"99999999999999999999", "一亿亿亿", std::string(253, '9'), "1" + std::string(253, '0'),
       "九" + many, "一万" + many, "1" + std::string(300, '0')},
      // Full-width and other scripts after ASCII and before Hanzi, as the codes had them.
      {"zz", "（注）", "ＡＢ", "Ωmega", "あ", "阿"},
  };
  for (const Names& row : rows) {
    Names shuffled(row.rbegin(), row.rend());
    std::rotate(shuffled.begin(), shuffled.begin() + shuffled.size() / 3, shuffled.end());
    EXPECT_EQ(Sorted(shuffled), row) << GbToUtf8(row.front());
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      EXPECT_TRUE(NameLess(row[i], row[i + 1]))
          << GbToUtf8(row[i]) << " < " << GbToUtf8(row[i + 1]);
      EXPECT_FALSE(NameLess(row[i + 1], row[i])) << GbToUtf8(row[i + 1]);
    }
  }
}

// Whatever the bytes (equal values in other forms, case, malformed GB18030, control bytes), the
// order is a strict total order: only a name itself is not before itself.
TEST(NameOrder, NamesNotInUtf8SortAsTheyAreShown) {
  // 波 in GBK bytes sorts by its pinyin, between 阿 and 中, not after every other name.
  Names names = {"中.txt", FromDiskPath("\xB2\xA8.txt"), "阿.txt"};
  std::sort(names.begin(), names.end(), NameLess);
  EXPECT_EQ(names, (Names{"阿.txt", FromDiskPath("\xB2\xA8.txt"), "中.txt"}));
}

TEST(NameOrder, IsTotalForAnyBytes) {
  Names names = {"",       "0",    "00",   "０",   "〇",        "零",           "第2集",
                 "第二集", "A",    "a",    "Ａ",   "万",        "万万",         "\x81",
                 "\xFF",   "\x01", "\x02", "一亿", "a\x81\x30", "\x81\x30\x81", "x\x01y",
                 "波", FromDiskPath("\xB2\xA8")};  // 波 in UTF-8 and in GBK bytes
  // Zero bytes: no file name holds one, a cell might.
  names.push_back(std::string(1, '\0'));
  names.push_back(std::string("a\0b", 3));
  for (const std::string& a : names) {
    EXPECT_FALSE(NameLess(a, a));
    for (const std::string& b : names) {
      if (a == b) continue;
      EXPECT_NE(NameLess(a, b), NameLess(b, a)) << GbToUtf8(a) << " / " << GbToUtf8(b);
      for (const std::string& c : names) {
        if (NameLess(a, b) && NameLess(b, c)) {
          EXPECT_TRUE(NameLess(a, c));
        }
      }
    }
  }
}

TEST(NameOrder, EqualNamesFollowTheTieOrElseStayInPlace) {
  const Names names = {"b", "a", "b", "a"};
  auto nameOf = [&](std::size_t i) -> std::string_view { return names[i]; };
  EXPECT_EQ(OrderByName(names.size(), nameOf), (std::vector<std::uint32_t>{1, 3, 0, 2}));
  EXPECT_EQ(
      OrderByName(names.size(), nameOf, [](std::uint32_t x, std::uint32_t y) { return x > y; }),
      (std::vector<std::uint32_t>{3, 1, 2, 0}));
  EXPECT_TRUE(OrderByName(0, nameOf).empty());
}

}  // namespace
}  // namespace velnor
