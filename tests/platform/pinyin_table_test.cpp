#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/chinese.h"
#include "platform/pinyin_table.h"

namespace velnor {
namespace {

// The carried table gives every character of the plane the reading ICU gives it. With
// VELNOR_PINYIN_TABLE_OUT set the table is written there anew first (after an ICU update).
TEST(PinyinTable, MatchesIcuOverTheWholePlane) {
  if (const char* out = std::getenv("VELNOR_PINYIN_TABLE_OUT")) {
    std::ofstream(out, std::ios::binary) << pinyin_detail::TableSource();
    GTEST_SKIP() << "table written to " << out;
  }
  int readings = 0, wrong = 0;
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    std::string icu = pinyin_detail::BmpReadingFromIcu(c);
    readings += !icu.empty();
    if (GetPinyinOfCodePoint(c) != icu && ++wrong <= 10)
      ADD_FAILURE() << std::hex << static_cast<unsigned>(c) << ": " << GetPinyinOfCodePoint(c)
                    << " vs " << icu;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(readings, 20000);
}

}  // namespace
}  // namespace velnor
