/*
 * Moves file names between their disk bytes and the program's internal text so that bytes no
 * encoding accounts for survive the trip. Each byte of 0x80 or more in a name that is not UTF-8
 * becomes a four-byte FE 39 code; IsKeptByteAt recognises such a code, and KeptByteAt and
 * AppendKeptByte map between the code and the byte. WalkKept splits a text into kept bytes and
 * runs of ordinary characters, and each public function decides what happens to each part. The
 * UTF-16 pair maps the same bytes to lone low surrogates for widgets.
 */
#include "platform/raw_names.h"

#include <cstring>

#include "platform/text.h"

namespace velnor {

namespace {

// FE 39 xx yy lies past the last code GB18030 gives a character (E3 32 9A 35, U+10FFFF).
constexpr unsigned char kLead = 0xFE, kSecond = 0x39;

}  // namespace

bool IsKeptByteAt(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
  // The third and fourth bytes give an index of (p[2]-0x81)*10 + (p[3]-0x30). That index ranges
  // from 0 to 129, and the < 128 test keeps only 0..127, the 128 bytes from 0x80 to 0xFF.
  return p[0] == kLead && p[1] == kSecond && p[2] >= 0x81 && p[2] <= 0x8D && p[3] >= 0x30 &&
         p[3] <= 0x39 && (p[2] - 0x81) * 10 + (p[3] - 0x30) < 128;
}

namespace {

unsigned char KeptByteAt(std::string_view text, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
  // This is the inverse of AppendKeptByte. For example, FE 39 87 37 gives 0x80 + 6*10 + 7 = 0xC3.
  // The caller must have checked the position with IsKeptByteAt first.
  return static_cast<unsigned char>(0x80 + (p[2] - 0x81) * 10 + (p[3] - 0x30));
}

// The byte must be 0x80 or more. For 0xC3, v = 67, so the bytes appended are FE 39 87 37.
void AppendKeptByte(unsigned char b, std::string& out) {
  const int v = b - 0x80;
  out += {static_cast<char>(kLead), static_cast<char>(kSecond), static_cast<char>(0x81 + v / 10),
          static_cast<char>(0x30 + v % 10)};
}

// Walks `text` a character at a time, handing each kept byte to `kept` and each stretch of
// other characters to `other`.
template <class Kept, class Other>
void WalkKept(std::string_view text, Kept kept, Other other) {
  std::size_t from = 0, at = 0;
  while (at < text.size()) {
    if (IsKeptByteAt(text, at)) {
      if (at > from) other(text.substr(from, at - from));
      kept(KeptByteAt(text, at));
      at += 4;
      from = at;
    } else {
      // Stepping a whole character at a time means a kept code is looked for only where a
      // character begins, so FE 39 bytes inside another character's tail are never taken for one.
      at += CharLengthAt(text, at);
    }
  }
  // Hands over the run of ordinary characters that follows the last kept byte, if there is one.
  if (at > from) other(text.substr(from, at - from));
}

}  // namespace

bool HoldsRawBytes(std::string_view text) {
  // Most texts hold no FE byte at all; only then is the walk needed.
  const void* fe = std::memchr(text.data(), kLead, text.size());
  if (fe == nullptr) return false;
  bool found = false;
  // Only kept bytes matter here; the runs between them are ignored.
  WalkKept(text, [&](unsigned char) { found = true; }, [](std::string_view) {});
  return found;
}

void AppendDiskComponent(std::string_view bytes, std::string& out) {
  if (IsAscii(bytes)) {
    out += bytes;
  } else if (IsValidUtf8(bytes)) {
    out += Utf8ToGb(bytes);
  } else {
    // Each byte is escaped on its own, and ASCII bytes stay as they are.
    for (char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) out.push_back(c);
      else AppendKeptByte(b, out);
    }
  }
}

void AppendDiskBytes(std::string_view text, std::string& out) {
  WalkKept(text, [&](unsigned char b) { out.push_back(static_cast<char>(b)); },
           [&](std::string_view run) { out += GbToUtf8(run); });
}

std::u16string KeptToUtf16(std::string_view text) {
  std::u16string out;
  // Kept bytes become 0xDC80..0xDCFF, the only range that IsKeptUnitAt accepts on the way back.
  WalkKept(text, [&](unsigned char b) { out.push_back(static_cast<char16_t>(0xDC00 + b)); },
           [&](std::string_view run) { out += GbToUtf16(run); });
  return out;
}

namespace {

bool IsKeptUnitAt(std::u16string_view text, std::size_t at) {
  const char16_t u = text[at];
  // A unit in this range that follows a high surrogate belongs to a real surrogate pair, so it is
  // not taken as a kept byte.
  return u >= 0xDC80 && u <= 0xDCFF && (at == 0 || text[at - 1] < 0xD800 || text[at - 1] > 0xDBFF);
}

}  // namespace

bool HoldsKeptUnits(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (IsKeptUnitAt(text, i)) return true;
  return false;
}

std::string KeptFromUtf16(std::u16string_view text) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsKeptUnitAt(text, i)) continue;
    // Converts the ordinary text before the kept unit, then writes the kept unit back as its
    // four-byte code.
    out += Utf16ToGb(text.substr(from, i - from));
    AppendKeptByte(static_cast<unsigned char>(text[i] - 0xDC00), out);
    from = i + 1;
  }
  out += Utf16ToGb(text.substr(from));
  return out;
}

std::string RawBytesOf(std::string_view text) {
  std::string out;
  WalkKept(text, [&](unsigned char b) { out.push_back(static_cast<char>(b)); },
           [&](std::string_view run) { out += run; });
  return out;
}

}  // namespace velnor
