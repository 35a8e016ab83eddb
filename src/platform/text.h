// Internal text is GB18030 bytes in std::string; conversion to UTF-8/UTF-16 happens at the edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velnor {

// --- Encoding -------------------------------------------------------------------------------
std::string Utf8ToGb(std::string_view utf8);
std::string GbToUtf8(std::string_view gb);
// The same into `out`, whose storage is reused: for conversions many times a second.
void GbToUtf8Into(std::string_view gb, std::string& out);
std::u16string GbToUtf16(std::string_view gb);
std::string Utf16ToGb(std::u16string_view utf16);
bool IsValidUtf8(std::string_view bytes);
bool IsAscii(std::string_view bytes);

// --- Character walk -------------------------------------------------------------------------
// Length in bytes of the character that starts at text[pos]: 4 for a GB18030 four-byte sequence
// (0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39), 2 for a two-byte one (0x81-0xFE, then
// 0x40-0xFE but 0x7F), else 1: a byte that begins no complete, well-formed sequence (a stray
// lead byte, 0x80, 0xFF, a sequence cut short) is one character. Never runs past the end.
std::size_t CharLengthAt(std::string_view text, std::size_t pos);

std::int64_t CharCount(std::string_view text);
// 1-based, in characters; see the text-function rules of the rename engine.
std::string MidChars(std::string_view text, std::int64_t start, std::int64_t n);
std::string LeftChars(std::string_view text, std::int64_t n);
std::string RightChars(std::string_view text, std::int64_t n);
// The longest start of `text` of whole characters that fits in `maxBytes`.
std::string CutToBytes(std::string_view text, std::size_t maxBytes);
// True when every byte belongs to a well-formed GB18030 sequence (ASCII included).
bool IsValidGb(std::string_view text);
// Byte-based counterparts; they may cut a character in half.
std::string LeftBytes(std::string_view text, std::int64_t n);
std::string RightBytes(std::string_view text, std::int64_t n);

// --- Search ---------------------------------------------------------------------------------
constexpr std::size_t kNotFound = std::string_view::npos;
// Finds `needle` at or after byte `from`, only at character boundaries; ASCII letters compare
// without case when `caseSensitive` is false, bytes of multi-byte characters compare exactly.
std::size_t FindText(std::string_view hay, std::string_view needle, std::size_t from = 0,
                     bool caseSensitive = true);
// Last match starting at or before byte `before` (npos: anywhere), character-aligned.
std::size_t FindTextReverse(std::string_view hay, std::string_view needle,
                            std::size_t before = kNotFound, bool caseSensitive = true);
// Replaces up to `count` matches (count <= 0: all), scanning left to right, character-aligned.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to,
                        std::int64_t count = -1, bool caseSensitive = true);

std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Number parsing as edit boxes do it: leading blanks, optional sign, digits, an optional
// fraction; truncated toward zero; empty or non-numeric text gives 0.
std::int64_t ToInteger(std::string_view text);
double ToReal(std::string_view text);

// Decimal text of a number without trailing zeros, rounded to `decimals` places.
std::string RealText(double value, int decimals);

}  // namespace velnor
