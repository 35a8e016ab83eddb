// Chinese text services on ICU: numerals and money amounts, letter case, full/half width,
// simplified/traditional characters and pinyin. All text is internal (GB18030) text; every
// service works character by character, so a character it has no mapping for, or bytes that
// are not a whole character, pass through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velnor {

// Regular Chinese numerals. Simplified: 十, 十一, 二十, 一百零一, 一万零一, 负五, 零.
// Not simplified: the financial numerals, 壹拾, 壹拾壹, 贰佰零叁, 负伍, 零 (a leading ten is
// always written with its 壹, as cheques and receipts do).
std::string NumberToChineseNumerals(std::int64_t n, bool simplified);
// The same value as a sum of money in whole 元: 十元整 / 壹拾元整, 零元整, 负伍元整.
std::string NumberToChineseAmount(std::int64_t n, bool simplified);

// Letter case of every character that has a one-to-one case mapping (full-width and other
// alphabets included); everything else is kept.
std::string ToUpperCase(std::string_view text);
std::string ToLowerCase(std::string_view text);

// Full-width forms to half-width forms and back (ASCII range, ideographic space, katakana);
// characters without a one-character counterpart are kept.
std::string ToHalfWidth(std::string_view text);
std::string ToFullWidth(std::string_view text);

// Simplified to traditional characters and back, one character for one character.
std::string ToTraditional(std::string_view text);
std::string ToSimplified(std::string_view text);

// The toneless lower-case pinyin syllable of one character (its internal bytes), with ü written
// "v" (lv, nv). Reading 1 is the most common reading and the only one kept; other readings,
// non-Chinese characters and ideographs without a recorded Mandarin reading give "".
std::string GetPinyin(std::string_view character, int reading = 1);
std::string GetPinyinOfCodePoint(char32_t codePoint, int reading = 1);

// The code point of the character at the start of `text` (CharLengthAt bytes), or -1 when those
// bytes are not one whole character.
std::int32_t CodePointOfChar(std::string_view character);
// Internal bytes of one code point; empty for a surrogate, zero or a value beyond U+10FFFF.
std::string CharOfCodePoint(char32_t codePoint);

}  // namespace velnor
