#include "rules/convert_rule.h"

#include <cstdint>
#include <string_view>

#include "platform/chinese.h"
#include "platform/text.h"

namespace velnor {
namespace {

// Code conversion items of 组合框内码转换.
enum CodeMode : int {
  kAnsiToUnicode = 1,
  kAnsiToUnicodeReferences = 2,
  kAnsiToUtf8 = 3,
  kAnsiToUcs2Hex = 4,
  kUcs2HexToAnsi = 5,
  kUnicodeToAnsi = 6,
  kUnicodeReferencesToAnsi = 7,
  kUnicodeToUtf8 = 8,
  kUtf8ToAnsi = 9,
  kUtf8ToUnicode = 10,
  kRepairGarbled = kCodeRepairGarbled,
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every maximal run of ASCII digits becomes its Chinese text. The walk goes by characters: the
// second and fourth bytes of a four-byte character are digit bytes too. A run too long for a
// 64-bit value is left as it is rather than written with a wrong value.
std::string DigitsToChinese(std::string_view text, bool amount, bool simplified) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (!IsDigit(text[i])) {
      std::size_t len = CharLengthAt(text, i);
      out.append(text.substr(i, len));
      i += len;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    std::string_view run = text.substr(i, end - i);
    std::string_view value = run.substr(std::min(run.find_first_not_of('0'), run.size()));
    if (value.size() > 18) {
      out.append(run);
    } else {
      std::int64_t v = 0;
      for (char c : value) v = v * 10 + (c - '0');
      out += amount ? NumberToChineseAmount(v, simplified) : NumberToChineseNumerals(v, simplified);
    }
    i = end;
  }
  return out;
}

// The bytes up to the first zero byte: how a buffer holding a zero-terminated string reads.
std::string AsText(std::string bytes) {
  std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return bytes;
}

std::string Utf16LeBytes(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

// The bytes of a text read as UTF-16 little-endian code units, up to the first zero unit; an
// odd last byte is no unit.
std::u16string Utf16LeUnits(std::string_view bytes) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (u == 0) break;
    units += u;
  }
  return units;
}

// Zero units (no name may hold them) and unpaired surrogates (no character) are dropped, so
// the conversion to internal text never fails half-way.
std::u16string WellFormed(std::u16string_view units) {
  std::u16string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char16_t u = units[i];
    if (u == 0) continue;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        out += u;
        out += units[++i];
      }
      continue;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) continue;
    out += u;
  }
  return out;
}

std::string UnitsToText(std::u16string_view units) { return Utf16ToGb(WellFormed(units)); }

std::string UnitsToUtf8(std::u16string_view units) { return GbToUtf8(UnitsToText(units)); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Groups of four characters, each four hexadecimal digits naming one code unit. A trailing
// group of fewer than four characters and groups that are not hexadecimal name nothing.
std::string Ucs2HexToText(std::string_view text) {
  std::u16string units;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    int chars = 0;
    while (chars < 4 && i < text.size()) {
      i += CharLengthAt(text, i);
      ++chars;
    }
    if (chars < 4) break;
    std::string_view group = text.substr(start, i - start);
    if (group.size() != 4) continue;
    int value = 0;
    for (char c : group) {
      int h = HexValue(c);
      if (h < 0) {
        value = -1;
        break;
      }
      value = value * 16 + h;
    }
    if (value >= 0) units += static_cast<char16_t>(value);
  }
  return UnitsToText(units);
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Numeric character references: heads removed, pieces cut at the tail connector, each piece a
// code (values above 0xFFFF are written as that code point).
std::string ReferencesToText(std::string_view text, const std::string& head,
                             const std::string& tail) {
  if (!head.empty() && FindText(text, head) == kNotFound) return {};
  std::string rest = head.empty() ? std::string(text) : ReplaceText(text, head, "");
  std::u16string units;
  auto piece = [&](std::string_view p) {
    p = TrimBlanks(p);
    if (p.empty()) return;
    // Leading zeros add nothing to the value; past them, eight digits exceed any code point.
    while (p.size() > 1 && p.front() == '0') p.remove_prefix(1);
    if (p.size() > 7) return;
    char32_t v = 0;
    for (char c : p) {
      if (!IsDigit(c)) return;
      v = v * 10 + static_cast<char32_t>(c - '0');
    }
    if (v == 0 || v > 0x10FFFF) return;
    if (v >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(v);  // a surrogate pair given as two pieces joins up
    }
  };
  if (tail.empty()) {
    piece(rest);
  } else {
    std::size_t start = 0;
    while (true) {
      std::size_t at = FindText(rest, tail, start);
      if (at == kNotFound) {
        piece(std::string_view(rest).substr(start));
        break;
      }
      piece(std::string_view(rest).substr(start, at - start));
      start = at + tail.size();
    }
  }
  return UnitsToText(units);
}

std::u16string Utf8ToUnits(std::string_view utf8) { return GbToUtf16(Utf8ToGb(utf8)); }

std::string CodeConvert(const std::string& t, const ConvertOptions& o) {
  switch (o.codeMode) {
    case kAnsiToUnicode:
      return AsText(Utf16LeBytes(GbToUtf16(t)));
    case kAnsiToUnicodeReferences: {
      std::string out;
      for (char16_t u : GbToUtf16(t))
        if (u != 0) out += "&#" + std::to_string(u) + ";";
      return out;
    }
    case kAnsiToUtf8:
      return AsText(GbToUtf8(t));
    case kAnsiToUcs2Hex: {
      static const char kHex[] = "0123456789ABCDEF";
      std::string out;
      for (char16_t u : GbToUtf16(t))
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
      return out;
    }
    case kUcs2HexToAnsi:
      return Ucs2HexToText(t);
    case kUnicodeToAnsi:
      return UnitsToText(Utf16LeUnits(t));
    case kUnicodeReferencesToAnsi:
      return ReferencesToText(t, o.head, o.tail);
    case kUnicodeToUtf8:
      return AsText(UnitsToUtf8(Utf16LeUnits(t)));
    case kUtf8ToAnsi:
      return AsText(Utf8ToGb(t));
    case kUtf8ToUnicode:
      return AsText(Utf16LeBytes(Utf8ToUnits(t)));
    case kRepairGarbled: {
      std::optional<std::string> repaired = RepairedName(t, o.garbled);
      return repaired ? *repaired : t;
    }
    default:
      return t;
  }
}

}  // namespace

std::string ConvertText(const std::string& text, const ConvertOptions& o) {
  std::string t = text;
  if (o.digitMode >= 1 && o.digitMode <= 4)
    t = DigitsToChinese(t, o.digitMode >= 3, o.digitMode == 1 || o.digitMode == 3);
  if (o.letterCaseMode == 1) t = ToUpperCase(t);
  if (o.letterCaseMode == 2) t = ToLowerCase(t);
  if (o.chineseMode == 1) t = ToTraditional(t);
  if (o.chineseMode == 2) t = ToSimplified(t);
  return CodeConvert(t, o);
}

}  // namespace velnor
