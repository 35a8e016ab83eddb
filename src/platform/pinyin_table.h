// How the pinyin table the program carries is made and checked. Looking a reading up never
// needs this: GetPinyin reads the carried table and opens ICU's Han-Latin rules (which take a
// good part of a second to compile) only for ideographs beyond the Basic Multilingual Plane.
#pragma once

#include <string>

namespace velnor::pinyin_detail {

// The reading of a character of the Basic Multilingual Plane worked out through ICU, as the
// carried table must hold it: an ideograph's own reading, else (a compatibility ideograph) the
// reading of the ideograph it stands for, else the unit characters' first syllable.
std::string BmpReadingFromIcu(char32_t c);

// The text of platform/pinyin_table.inc for ICU's readings of the whole plane.
std::string TableSource();

}  // namespace velnor::pinyin_detail
