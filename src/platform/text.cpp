/*
 * Converts the GB18030 internal text to and from UTF-8 and UTF-16 through ICU, with per-thread
 * converters. Once enough non-ASCII texts have been converted, lookup tables built from the
 * codec's own answers take over the common two- and three-byte cases. Every other function treats
 * text as GB18030 characters: CharLengthAt decides where each character ends, and searching,
 * cutting, case changing and counting step by it so they never split a character. Number parsing
 * and formatting sit at the end.
 */
#include "platform/text.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace velnor {
namespace {

// Lets unique_ptr close the ICU converter when the thread's copy is destroyed.
struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};

// One converter per thread: ICU converters keep state and are not thread-safe.
UConverter* Gb18030() {
  thread_local std::unique_ptr<UConverter, ConverterCloser> conv = [] {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> c(ucnv_open("GB18030", &err));
    return c;
  }();
  // Resetting clears any state left by an earlier conversion on this thread, including one that
  // failed partway, so it cannot leak into this one.
  ucnv_reset(conv.get());
  return conv.get();
}


inline unsigned char AsciiFold(unsigned char c) {
  // Only A-Z are folded, by adding 32; every other byte is returned unchanged.
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

bool MatchesAt(std::string_view hay, std::size_t pos, std::string_view needle, bool cs) {
  // A needle longer than the rest of the hay cannot match.
  if (pos + needle.size() > hay.size()) return false;
  if (cs) return hay.compare(pos, needle.size(), needle) == 0;
  // Only one-byte characters fold; a multi-byte character (whose trailing byte may look like an
  // ASCII letter) must match exactly. The needle is walked by characters, the hay in step.
  for (std::size_t i = 0; i < needle.size();) {
    std::size_t len = CharLengthAt(needle, i);
    if (len == 1) {
      unsigned char a = static_cast<unsigned char>(hay[pos + i]);
      unsigned char b = static_cast<unsigned char>(needle[i]);
      // Equal bytes match. Otherwise a hay byte of 0x80 or more fails, and ASCII bytes are
      // compared after folding, so 'a' and 'A' match.
      if (a != b && (a >= 0x80 || AsciiFold(a) != AsciiFold(b))) return false;
    } else if (hay.compare(pos + i, len, needle.substr(i, len)) != 0) {
      return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

bool IsAscii(std::string_view bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80) return false;
  return true;
}

// Strict UTF-8: overlong forms, surrogates, values above 0x10FFFF, stray continuation bytes and a
// sequence cut short by the end all fail.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // For example, C0 80 decodes to 0 in two bytes and is rejected as overlong; ED A0 80 decodes
    // to 0xD800 and is rejected as a surrogate.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::u16string GbToUtf16(std::string_view gb) {
  if (gb.empty()) return {};
  // ASCII bytes are widened one to one, without calling the codec.
  if (IsAscii(gb)) return std::u16string(gb.begin(), gb.end());
  UConverter* conv = Gb18030();
  // Sized at one unit per input byte plus one. Any shortfall is caught by the overflow retry
  // below.
  std::u16string out(gb.size() + 1, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()),
                              static_cast<int32_t>(out.size()), gb.data(),
                              static_cast<int32_t>(gb.size()), &err);
  // On overflow, ICU reports the length it needs; the buffer is resized to that and the converter
  // is reset before the second attempt.
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<std::size_t>(len) + 1, u'\0');
    err = U_ZERO_ERROR;
    ucnv_reset(conv);
    len = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()),
                        static_cast<int32_t>(out.size()), gb.data(),
                        static_cast<int32_t>(gb.size()), &err);
  }
  // Any other failure gives the empty string.
  if (U_FAILURE(err)) return {};
  out.resize(static_cast<std::size_t>(len));
  return out;
}

std::string Utf16ToGb(std::u16string_view u) {
  if (u.empty()) return {};
  bool ascii = true;
  for (char16_t c : u)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return std::string(u.begin(), u.end());
  UConverter* conv = Gb18030();
  // A UTF-16 unit gives at most four GB18030 bytes, so u.size()*4 + 1 is always room enough.
  std::string out(u.size() * 4 + 1, '\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                reinterpret_cast<const UChar*>(u.data()),
                                static_cast<int32_t>(u.size()), &err);
  // A failure gives the empty string.
  if (U_FAILURE(err)) return {};
  out.resize(static_cast<std::size_t>(len));
  return out;
}

namespace {

// The codec's own answers for every character of the Basic Multilingual Plane and every
// two-byte code, asked once in two bulk calls: file names cross the disk edge for every row,
// and a call into the codec per name costs more than the rest of a row's work. Anything the
// tables do not hold (four-byte codes, supplementary characters, malformed input) goes to the
// codec as before, so every result stays the codec's.
class GbTables {
 public:
  // The tables once texts with characters beyond ASCII have come often enough to pay for
  // building them (a few milliseconds): a command that converts a handful of texts, its help
  // or a few names, asks the codec instead. Null while they are not worth it or unusable.
  static const GbTables* WhenWorthIt() {
    // Each call before this threshold is counted and returns null, so the first 256 non-ASCII
    // conversions use the codec.
    constexpr int kBuildAfter = 256;
    static std::atomic<int> asked{0};
    if (asked.load(std::memory_order_relaxed) < kBuildAfter) {
      asked.fetch_add(1, std::memory_order_relaxed);
      return nullptr;
    }
    // A function-local static, so the tables are built once, on first use after the threshold, and
    // C++ makes that initialisation thread-safe.
    static const GbTables tables;
    return tables.usable_ ? &tables : nullptr;
  }
  // GB18030 bytes of a BMP character of 0x80 or more, packed first byte lowest; 0 when unknown.
  std::uint32_t Encode(std::uint32_t cp) const { return fromUnicode_[cp]; }
  // The character of a two-byte code; 0 when unknown.
  char16_t Decode(unsigned lead, unsigned trail) const {
    // Each lead byte has 191 trail slots, 0x40..0xFE. For example, lead 0x82 with trail 0x41 gives
    // 1*191 + 1 = 192; the slot for 0x7F stays 0.
    return fromTwoBytes_[(lead - 0x81) * 191 + (trail - 0x40)];
  }

 private:
  // 126 lead bytes (0x81..0xFE) times 191 trail slots each.
  GbTables() : fromUnicode_(0x10000, 0), fromTwoBytes_(126 * 191, 0) {
    std::u16string all;
    // Every non-ASCII BMP character except the surrogates, in order, so the codec's output can be
    // walked in step with them.
    for (std::uint32_t cp = 0x80; cp < 0x10000; ++cp)
      if (cp < 0xD800 || cp > 0xDFFF) all.push_back(static_cast<char16_t>(cp));
    std::string gb = Utf16ToGb(all);
    std::size_t at = 0;
    for (char16_t c : all) {
      // If the output runs out early, the walk stops and usable_ stays false.
      if (at >= gb.size()) return;
      auto byte = [&](std::size_t k) {
        return at + k < gb.size() ? static_cast<unsigned char>(gb[at + k]) : 0u;
      };
      // The length of each answer is read from its shape: a byte below 0x80 is one byte, a second
      // byte of '0'..'9' means a four-byte code, and anything else is two bytes.
      std::size_t len = byte(0) < 0x80 ? 1 : (byte(1) >= 0x30 && byte(1) <= 0x39) ? 4 : 2;
      if (at + len > gb.size()) return;
      std::uint32_t packed = 0;
      // The first byte goes lowest, so the bytes B0 A1 pack to 0xA1B0.
      for (std::size_t k = 0; k < len; ++k) packed |= byte(k) << (8 * k);
      // A one-byte answer for a non-ASCII character would be a substitution.
      if (len > 1) fromUnicode_[c] = packed;
      at += len;
    }
    // Bytes left over mean the walk lost its place, so no table is trusted.
    if (at != gb.size()) return;

    std::string codes;
    codes.reserve(126 * 190 * 2);
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
        if (trail != 0x7F) codes += {static_cast<char>(lead), static_cast<char>(trail)};
    std::u16string chars = GbToUtf16(codes);
    // Codes and characters must pair one to one; otherwise their order cannot be matched.
    if (chars.size() != codes.size() / 2) return;
    std::size_t k = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail == 0x7F) continue;
        char16_t c = chars[k++];
        // Only a code the codec maps both ways is taken: the reverse table must agree.
        bool roundTrip = c >= 0x80 && (c < 0xD800 || c > 0xDFFF) && c != 0xFFFD &&
                         fromUnicode_[c] == (lead | trail << 8);
        if (roundTrip) fromTwoBytes_[(lead - 0x81) * 191 + (trail - 0x40)] = c;
      }
    // Reached only when both passes ran to the end.
    usable_ = true;
  }

  bool usable_ = false;
  std::vector<std::uint32_t> fromUnicode_;
  std::vector<char16_t> fromTwoBytes_;
};

// The fast conversions: false (with `out` undefined) where the tables do not answer. ASCII is
// copied; `step` appends the character at `i` (not ASCII) and moves `i` past it, or says no.
template <class Step>
bool TableConvert(std::string_view in, std::size_t reserve, std::string& out, Step step) {
  out.clear();
  out.reserve(reserve);
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const GbTables* tables = nullptr;  // looked up at the first character beyond ASCII
  std::size_t i = 0;
  while (i < in.size()) {
    if (p[i] < 0x80) {
      out.push_back(static_cast<char>(p[i++]));
    } else if ((!tables && !(tables = GbTables::WhenWorthIt())) || !step(*tables, p, i, in.size())) {
      return false;
    }
  }
  return true;
}

bool TableUtf8ToGb(std::string_view utf8, std::string& out) {
  return TableConvert(utf8, utf8.size(), out, [&](const GbTables& t, const unsigned char* p,
                                                 std::size_t& i, std::size_t n) {
    unsigned c = p[i];
    std::uint32_t cp;
    // Leads C0 and C1 are left out because they can only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      cp = (c & 0x1F) << 6 | (p[i + 1] & 0x3F);
      i += 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 &&
               (p[i + 2] & 0xC0) == 0x80) {
      cp = (c & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
      // Overlong and surrogate three-byte forms go to the codec. Four-byte sequences also fail
      // here, because no branch accepts them.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
      i += 3;
    } else {
      return false;
    }
    std::uint32_t packed = t.Encode(cp);
    // 0 means the table has no multi-byte answer for this character.
    if (packed == 0) return false;
    // Writes the packed bytes lowest first until none remain.
    do {
      out.push_back(static_cast<char>(packed & 0xFF));
      packed >>= 8;
    } while (packed);
    return true;
  });
}

bool TableGbToUtf8(std::string_view gb, std::string& out) {
  return TableConvert(gb, gb.size() * 3 / 2 + 1, out, [&](const GbTables& t,
                                                          const unsigned char* p, std::size_t& i,
                                                          std::size_t n) {
    unsigned c = p[i];
    // 0x80 and 0xFF cannot lead a two-byte code, and a lead byte at the very end has no trail.
    if (c == 0x80 || c == 0xFF || i + 1 >= n) return false;
    unsigned trail = p[i + 1];
    // A trail outside the two-byte range, such as the digit of a four-byte code, goes to the
    // codec.
    if (trail < 0x40 || trail > 0xFE || trail == 0x7F) return false;
    std::uint32_t cp = t.Decode(c, trail);
    if (cp == 0) return false;
    i += 2;
    // Decoded characters are at least 0x80 and never surrogates, so two or three UTF-8 bytes are
    // always enough. For example, 0x4E00 becomes E4 B8 80.
    if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | cp >> 6));
    } else {
      out.push_back(static_cast<char>(0xE0 | cp >> 12));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    return true;
  });
}

}  // namespace

std::string Utf8ToGb(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  // The tables are tried first; when they decline, the conversion goes through UTF-16.
  if (std::string fast; TableUtf8ToGb(utf8, fast)) return fast;
  // Each UTF-8 byte gives at most one UTF-16 unit, so this size is room enough.
  std::u16string u(utf8.size() + 1, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = 0;
  // Invalid UTF-8 becomes U+FFFD instead of failing the conversion.
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(u.data()), static_cast<int32_t>(u.size()), &len,
                       utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &err);
  if (U_FAILURE(err)) return {};
  u.resize(static_cast<std::size_t>(len));
  return Utf16ToGb(u);
}

void GbToUtf8Into(std::string_view gb, std::string& out) {
  if (IsAscii(gb)) {
    out.assign(gb);
    return;
  }
  if (TableGbToUtf8(gb, out)) return;
  std::u16string u = GbToUtf16(gb);
  // A UTF-16 unit gives at most three UTF-8 bytes; a surrogate pair gives four bytes from two
  // units.
  out.assign(u.size() * 3 + 1, '\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = 0;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len,
                     reinterpret_cast<const UChar*>(u.data()), static_cast<int32_t>(u.size()),
                     0xFFFD, nullptr, &err);
  // A failure leaves `out` empty.
  out.resize(U_FAILURE(err) ? 0 : static_cast<std::size_t>(len));
}

std::string GbToUtf8(std::string_view gb) {
  std::string out;
  GbToUtf8Into(gb, out);
  return out;
}

std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  // Bytes past the end read as 0, which no sequence accepts.
  auto at = [&](std::size_t k) -> unsigned {
    return pos + k < text.size() ? static_cast<unsigned char>(text[pos + k]) : 0u;
  };
  auto lead = [](unsigned b) { return b >= 0x81 && b <= 0xFE; };
  auto digit = [](unsigned b) { return b >= 0x30 && b <= 0x39; };
  // ASCII, 0x80 and 0xFF are always one byte. For example, D6 D0 is two bytes and 81 30 81 30 is
  // four.
  if (!lead(at(0))) return 1;
  // A byte that does not continue a well-formed sequence is a character of its own, so text
  // read from other encodings (a Latin-1 "£1") never swallows the ASCII byte after it.
  if (digit(at(1))) return lead(at(2)) && digit(at(3)) ? 4 : 1;
  unsigned trail = at(1);
  return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

std::string CutToBytes(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t len = CharLengthAt(text, end);
    // A character is never split. If the first character alone exceeds maxBytes, the result is
    // empty.
    if (end + len > maxBytes) break;
    end += len;
  }
  return std::string(text.substr(0, end));
}

bool IsValidGb(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = CharLengthAt(text, i);
    // Rejects only a high byte that starts no well-formed sequence; whether the codec maps the
    // sequence is not checked.
    if (len == 1 && static_cast<unsigned char>(text[i]) >= 0x80) return false;
    i += len;
  }
  return true;
}

std::int64_t CharCount(std::string_view text) {
  std::int64_t n = 0;
  // Each malformed high byte counts as one character.
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) ++n;
  return n;
}

// 1-based. A start past the end gives the empty string, and n is clipped to the characters left.
// For example, MidChars of 61 62 D6 D0 from 2 for 2 gives 62 D6 D0.
std::string MidChars(std::string_view text, std::int64_t start, std::int64_t n) {
  if (start < 1 || n <= 0) return {};
  std::int64_t index = 1;
  std::size_t i = 0;
  while (i < text.size() && index < start) {
    i += CharLengthAt(text, i);
    ++index;
  }
  if (i >= text.size()) return {};
  std::size_t begin = i;
  for (std::int64_t k = 0; k < n && i < text.size(); ++k) i += CharLengthAt(text, i);
  return std::string(text.substr(begin, i - begin));
}

std::string LeftChars(std::string_view text, std::int64_t n) { return MidChars(text, 1, n); }

std::string RightChars(std::string_view text, std::int64_t n) {
  if (n <= 0) return {};
  std::int64_t count = CharCount(text);
  // Asking for as many characters as the text holds, or more, returns all of it.
  if (n >= count) return std::string(text);
  return MidChars(text, count - n + 1, n);
}

// Counts bytes, not characters, so a multi-byte character can be cut. substr clips an n longer
// than the text.
std::string LeftBytes(std::string_view text, std::int64_t n) {
  if (n <= 0) return {};
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string RightBytes(std::string_view text, std::int64_t n) {
  if (n <= 0) return {};
  if (static_cast<std::size_t>(n) >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - static_cast<std::size_t>(n)));
}

std::size_t FindText(std::string_view hay, std::string_view needle, std::size_t from,
                     bool caseSensitive) {
  if (needle.empty()) return kNotFound;
  std::size_t i = 0;
  while (i < from && i < hay.size()) i += CharLengthAt(hay, i);
  for (; i + needle.size() <= hay.size(); i += CharLengthAt(hay, i))
    if (MatchesAt(hay, i, needle, caseSensitive)) return i;
  return kNotFound;
}

std::size_t FindTextReverse(std::string_view hay, std::string_view needle, std::size_t before,
                            bool caseSensitive) {
  if (needle.empty()) return kNotFound;
  std::size_t found = kNotFound;
  // The walk runs forward from the start and keeps the last match, so matches fall only on
  // character boundaries. A match that begins exactly at `before` still counts.
  for (std::size_t i = 0; i + needle.size() <= hay.size(); i += CharLengthAt(hay, i)) {
    if (before != kNotFound && i > before) break;
    if (MatchesAt(hay, i, needle, caseSensitive)) found = i;
  }
  return found;
}

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to,
                        std::int64_t count, bool caseSensitive) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  std::int64_t done = 0;
  while (i < text.size()) {
    // A count of 0 or less replaces every match. Matches never overlap, because the whole `from`
    // is skipped after each one.
    if ((count <= 0 || done < count) && MatchesAt(text, i, from, caseSensitive)) {
      out.append(to);
      i += from.size();
      ++done;
      continue;
    }
    // With no match here, one whole character is copied, so the next try starts on a character
    // boundary.
    std::size_t len = CharLengthAt(text, i);
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  // Stepping by character leaves alone the trail bytes of two-byte characters that fall in
  // 'A'..'Z'.
  for (std::size_t i = 0; i < out.size(); i += CharLengthAt(out, i))
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 32);
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); i += CharLengthAt(out, i))
    if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 32);
  return out;
}

// Reads optional leading spaces or tabs, a sign, digits and a fraction, and stops at the first
// other character. There is no exponent, so " -1.5x" gives -1.5.
double ToReal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double value = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    any = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) {
      value += (text[i] - '0') * scale;
      any = true;
    }
  }
  // Text with no digits, such as "-" or ".", gives 0.
  if (!any) return 0;
  return negative ? -value : value;
}

std::int64_t ToInteger(std::string_view text) {
  double v = ToReal(text);
  // Values beyond about ±9.2e18 are clamped before the cast, which the int64 range could not hold.
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  // Truncation goes toward zero, so -2.7 gives -2.
  return static_cast<std::int64_t>(std::trunc(v));
}

std::string RealText(double value, int decimals) {
  // NaN and infinities format as "0".
  if (!std::isfinite(value)) return "0";
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  std::string s(buf);
  // Zeros are stripped only after a '.', so "10" with 0 decimals stays as it is. With 2 decimals,
  // 2.5 prints "2.50" and becomes "2.5", and 3 becomes "3".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small negative value such as -0.001 at 2 decimals prints "-0.00", which strips to "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace velnor
