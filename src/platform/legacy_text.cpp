#include "platform/legacy_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/raw_names.h"
#include "platform/text.h"

namespace velnor {

namespace {

constexpr std::array kEastAsian = {LegacyEncoding::Gb18030, LegacyEncoding::Big5,
                                   LegacyEncoding::ShiftJis, LegacyEncoding::EucKr};

// By LegacyEncoding: ICU's name (also the one its detection reports) and the name shown.
struct EncodingNames {
  const char* icu;
  const char* shown;
};
constexpr std::array<EncodingNames, 7> kNames = {{{nullptr, ""},
                                                  {"GB18030", "GB18030"},
                                                  {"Big5", "Big5"},
                                                  {"Shift_JIS", "Shift-JIS"},
                                                  {"EUC-KR", "EUC-KR"},
                                                  {"windows-1252", "Windows-1252"},
                                                  {"ibm-437", "CP437"}}};

const char* IcuName(LegacyEncoding e) { return kNames[static_cast<std::size_t>(e)].icu; }

// One strict converter per encoding and thread: a fault stops the conversion instead of being
// replaced, so a decoding either holds every byte or is no decoding at all.
class Converters {
 public:
  ~Converters() {
    for (UConverter* c : open_)
      if (c) ucnv_close(c);
  }
  UConverter* Of(LegacyEncoding e) {
    UConverter*& c = open_[static_cast<std::size_t>(e)];
    if (c == nullptr) {
      UErrorCode err = U_ZERO_ERROR;
      c = ucnv_open(IcuName(e), &err);
      if (U_FAILURE(err)) return c = nullptr;
      ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
      ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
      ucnv_setFallback(c, false);
    }
    return c;
  }

 private:
  std::array<UConverter*, kNames.size()> open_{};
};

UConverter* ConverterOf(LegacyEncoding e) {
  thread_local Converters converters;
  return converters.Of(e);
}

// The characters of UTF-16 text, for the walks below (names are short).
std::u32string CodePoints(std::u16string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    out.push_back(static_cast<char32_t>(c));
  }
  return out;
}

bool IsUnfitCharacter(UChar32 c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFD ||
         (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000 || U_IS_SURROGATE(c);
}

std::optional<std::u16string> Decode16(std::string_view bytes, LegacyEncoding e) {
  UConverter* conv = ConverterOf(e);
  if (conv == nullptr) return std::nullopt;
  ucnv_resetToUnicode(conv);
  std::u16string out(bytes.size() * 2 + 1, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()),
                              static_cast<int32_t>(out.size()), bytes.data(),
                              static_cast<int32_t>(bytes.size()), &err);
  if (U_FAILURE(err)) return std::nullopt;
  out.resize(static_cast<std::size_t>(len));
  for (const UChar32 c : CodePoints(out)) {
    if (IsUnfitCharacter(c)) return std::nullopt;
  }
  return out;
}

// The bytes of one character in `e`; empty when it has none there.
std::string EncodeChar(UChar32 c, LegacyEncoding e) {
  UConverter* conv = ConverterOf(e);
  if (conv == nullptr) return {};
  ucnv_resetFromUnicode(conv);
  UChar units[2];
  int32_t n = 0;
  U16_APPEND_UNSAFE(units, n, c);
  char out[8];
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = ucnv_fromUChars(conv, out, sizeof out, units, n, &err);
  return U_FAILURE(err) ? std::string() : std::string(out, static_cast<std::size_t>(len));
}

// How common a character decoded from `e` is in names written in it: 1 for what such names are
// mostly made of (the first level of characters, kana, Hangul), less for punctuation (no name
// is made of it alone) and the rare characters, and little for what only a wrong guess gives
// (say kana read from Big5 as GBK).
constexpr double kPunctuation = 0.4;
double Commonness(UChar32 c, LegacyEncoding e) {
  const std::string b = EncodeChar(c, e);
  if (b.empty()) return 0;
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
  if (b.size() == 1) {
    const unsigned v = at(0);
    if (v < 0x80) return 1;
    return e == LegacyEncoding::ShiftJis && v >= 0xA1 && v <= 0xDF ? 0.5 : 0.1;
  }
  if (b.size() != 2) return 0.1;
  const unsigned code = at(0) << 8 | at(1);
  const unsigned lead = at(0), trail = at(1);
  switch (e) {
    case LegacyEncoding::Gb18030:
      if (trail < 0xA1) return 0.1;
      if (lead >= 0xB0 && lead <= 0xF7) return 1;
      return lead == 0xA1 || lead == 0xA3 ? kPunctuation : 0.1;
    case LegacyEncoding::Big5:
      if (code >= 0xA440 && code <= 0xC67E) return 1;
      if (code >= 0xA140 && code <= 0xA3BF) return kPunctuation;
      return code >= 0xC940 && code <= 0xF9D5 ? 0.3 : 0.1;
    case LegacyEncoding::ShiftJis:
      if ((code >= 0x824F && code <= 0x8396) || (code >= 0x889F && code <= 0x9872)) return 1;
      if (code >= 0x8140 && code <= 0x81FC) return kPunctuation;
      return code >= 0x989F && code <= 0xEAA4 ? 0.3 : 0.1;
    case LegacyEncoding::EucKr:
      if (code >= 0xB0A1 && code <= 0xC8FE) return 1;
      if (lead >= 0xA1 && lead <= 0xA3) return kPunctuation;
      return code >= 0xCAA1 && code <= 0xFDFE ? 0.3 : 0.1;
    default:
      return 1;
  }
}

// The mean commonness of the characters beyond ASCII, and whether each is of the first rank or
// punctuation.
struct Score {
  double mean = 0;
  bool allCommon = false;
};

Score ScoreOf(const std::u16string& text, LegacyEncoding e) {
  double sum = 0;
  int count = 0;
  bool all = true;
  for (const UChar32 c : CodePoints(text)) {
    if (c < 0x80) continue;
    const double w = Commonness(c, e);
    sum += w;
    all = all && w >= kPunctuation;
    ++count;
  }
  return {count ? sum / count : 0, count > 0 && all};
}

// ICU's detection for a tie: the confidence it gives each encoding for these bytes, asked once.
std::array<int, kNames.size()> DetectedConfidences(std::string_view bytes) {
  std::array<int, kNames.size()> confidence{};
  UErrorCode err = U_ZERO_ERROR;
  UCharsetDetector* det = ucsdet_open(&err);
  if (U_FAILURE(err)) return confidence;
  ucsdet_setText(det, bytes.data(), static_cast<int32_t>(bytes.size()), &err);
  int32_t found = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(det, &found, &err);
  for (int32_t i = 0; U_SUCCESS(err) && i < found; ++i) {
    const char* name = ucsdet_getName(matches[i], &err);
    if (U_FAILURE(err) || name == nullptr) break;
    for (LegacyEncoding e : kEastAsian) {
      int& c = confidence[static_cast<std::size_t>(e)];
      if (std::strcmp(name, IcuName(e)) == 0)
        c = std::max(c, static_cast<int>(ucsdet_getConfidence(matches[i], &err)));
    }
  }
  ucsdet_close(det);
  return confidence;
}

struct Candidate {
  LegacyEncoding encoding = LegacyEncoding::Auto;
  std::u16string text;
};

// Of the East Asian encodings among `allowed`, the one whose decoding of `bytes` is likeliest
// (`needAllCommon`: only decodings made of first-rank characters count).
std::optional<Candidate> BestEastAsian(std::string_view bytes, bool needAllCommon,
                                       LegacyEncoding only = LegacyEncoding::Auto) {
  constexpr double kLeast = 0.5;  // below this a decoding is more likely a wrong guess
  std::vector<Candidate> tied;
  double best = -1;
  for (LegacyEncoding e : kEastAsian) {
    if (only != LegacyEncoding::Auto && e != only) continue;
    std::optional<std::u16string> text = Decode16(bytes, e);
    if (!text) continue;
    const Score s = ScoreOf(*text, e);
    if ((needAllCommon && !s.allCommon) || s.mean < kLeast) continue;
    if (s.mean > best + 1e-9) {
      best = s.mean;
      tied.clear();
    }
    if (s.mean > best - 1e-9) tied.push_back({e, std::move(*text)});
  }
  if (tied.empty()) return std::nullopt;
  std::size_t pick = 0;
  if (tied.size() > 1) {
    const auto detected = DetectedConfidences(bytes);
    int confidence = -1;
    for (std::size_t i = 0; i < tied.size(); ++i) {
      const int c = detected[static_cast<std::size_t>(tied[i].encoding)];
      if (c > confidence) confidence = c, pick = i;
    }
  }
  return std::move(tied[pick]);
}

std::string ToInternal(const std::u16string& text) { return Utf16ToGb(text); }

}  // namespace

const char* LegacyEncodingName(LegacyEncoding e) {
  return kNames[static_cast<std::size_t>(e)].shown;
}

LegacyEncoding GuessLegacyEncoding(std::string_view bytes) {
  if (std::optional<Candidate> c = BestEastAsian(bytes, false)) return c->encoding;
  return Decode16(bytes, LegacyEncoding::Windows1252) ? LegacyEncoding::Windows1252
                                                      : LegacyEncoding::Cp437;
}

std::optional<std::string> DecodeLegacy(std::string_view bytes, LegacyEncoding e) {
  if (e == LegacyEncoding::Auto) e = GuessLegacyEncoding(bytes);
  std::optional<std::u16string> text = Decode16(bytes, e);
  if (!text) return std::nullopt;
  return ToInternal(*text);
}

std::string ShownText(std::string_view text) {
  if (!HoldsRawBytes(text)) return std::string(text);
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    // A stretch that may belong to one name: kept bytes and the ASCII about them, up to a
    // separator or a control character.
    std::size_t end = at;
    bool kept = false;
    while (end < text.size()) {
      const auto b = static_cast<unsigned char>(text[end]);
      if (b >= 0x80) {
        if (!IsKeptByteAt(text, end)) break;
        kept = true;
        end += 4;
      } else if (b >= 0x20 && b != 0x7F && b != '/') {
        ++end;
      } else {
        break;
      }
    }
    if (kept) {
      const std::string raw = RawBytesOf(text.substr(at, end - at));
      std::optional<std::string> shown = DecodeLegacy(raw, LegacyEncoding::Auto);
      out += shown ? *shown : *DecodeLegacy(raw, LegacyEncoding::Cp437);
    } else {
      out += text.substr(at, end - at);
    }
    if (end == at) {
      // A character that ends no stretch of its own: copied whole.
      const std::size_t len = CharLengthAt(text, at);
      out += text.substr(at, len);
      end = at + len;
    }
    at = end;
  }
  return out;
}

LegacyEncoding ShownEncoding(std::string_view name) {
  if (!HoldsRawBytes(name)) return LegacyEncoding::Auto;
  return GuessLegacyEncoding(RawBytesOf(name));
}

namespace {

// How garbled text came about: read in one of these, its characters give back the bytes.
enum class Misread { Latin, Cp437, Gbk };

std::optional<std::string> BytesOfMisread(const std::u16string& text, Misread how) {
  std::string out;
  for (const UChar32 c : CodePoints(text)) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    std::string b;
    switch (how) {
      case Misread::Latin:
        // Latin-1 for every byte, Windows-1252 where it put its own characters.
        b = c <= 0xFF ? std::string(1, static_cast<char>(c))
                      : EncodeChar(c, LegacyEncoding::Windows1252);
        break;
      case Misread::Cp437:
        // ICU reads CP437's E6 as the Greek mu, other systems as the micro sign.
        b = EncodeChar(c == 0xB5 ? 0x3BC : c, LegacyEncoding::Cp437);
        break;
      case Misread::Gbk: b = EncodeChar(c, LegacyEncoding::Gb18030); break;
    }
    if (b.empty() || b.size() > 2 || (how != Misread::Gbk && b.size() != 1)) return std::nullopt;
    out += b;
  }
  return out;
}

bool IsCjkOrKanaOrHangul(UChar32 c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC);
}

// Whether UTF-8 found under garbled text reads as a name: every character beyond ASCII is a
// letter, a common East Asian character or CJK punctuation; with `eastAsian`, one at least of
// the East Asian ones.
bool ReadsAsName(const std::u16string& text, bool eastAsian) {
  bool seen = false;
  for (const UChar32 c : CodePoints(text)) {
    if (c < 0x80) continue;
    if (IsUnfitCharacter(c)) return false;
    if (IsCjkOrKanaOrHangul(c)) {
      const bool common = Commonness(c, LegacyEncoding::Gb18030) >= 1 ||
                          Commonness(c, LegacyEncoding::Big5) >= 1 ||
                          Commonness(c, LegacyEncoding::ShiftJis) >= 1 ||
                          Commonness(c, LegacyEncoding::EucKr) >= 1;
      if (!common) return false;
      seen = true;
    } else if (!u_isalpha(c) && !(c >= 0x3000 && c <= 0x303F) && !(c >= 0xFF00 && c <= 0xFFEF)) {
      return false;
    }
  }
  return seen || !eastAsian;
}

// Whether text read as GBK holds a character names of GBK text hardly use: one outside
// GB2312's characters and punctuation.
bool HoldsRareGbk(const std::u16string& text) {
  for (const UChar32 c : CodePoints(text)) {
    if (c >= 0x80 && Commonness(c, LegacyEncoding::Gb18030) < kPunctuation) return true;
  }
  return false;
}

// Whether every character beyond ASCII is two bytes of 0x80 or more in `e`. Read as Latin-1, a
// character whose second byte is ASCII looks like an accented letter before a plain one, as in
// any French or German name: only the pairs of high bytes are told apart from real text.
bool MadeOfHighPairs(const std::u16string& text, LegacyEncoding e) {
  for (const UChar32 c : CodePoints(text)) {
    if (c < 0x80) continue;
    const std::string b = EncodeChar(c, e);
    if (b.size() != 2 || static_cast<unsigned char>(b[1]) < 0x80) return false;
  }
  return true;
}

// Two accented letters side by side ("ç" before "á") also make one such pair; real names
// hardly hold two pairs in a row, or a symbol among their letters, which garbling makes.
int LongestRunBeyondAscii(const std::u16string& text) {
  int run = 0, longest = 0;
  for (const UChar32 c : CodePoints(text)) {
    run = c < 0x80 ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

bool HoldsHighNonLetter(const std::u16string& text) {
  for (const UChar32 c : CodePoints(text)) {
    if (c >= 0x80 && !u_isalpha(c)) return true;
  }
  return false;
}

std::optional<std::u16string> Utf8Under(const std::string& bytes) {
  if (!IsValidUtf8(bytes) || IsAscii(bytes)) return std::nullopt;
  return GbToUtf16(Utf8ToGb(bytes));
}

}  // namespace

std::optional<std::string> RepairedName(std::string_view name, LegacyEncoding forced) {
  if (HoldsRawBytes(name)) return DecodeLegacy(RawBytesOf(name), forced);
  if (IsAscii(name)) return std::nullopt;
  const std::u16string text = GbToUtf16(name);
  for (Misread how : {Misread::Latin, Misread::Cp437, Misread::Gbk}) {
    std::optional<std::string> bytes = BytesOfMisread(text, how);
    if (!bytes || IsAscii(*bytes)) continue;
    if (forced == LegacyEncoding::Auto) {
      // UTF-8 read as something else: its bytes are UTF-8 again, which chance hardly makes.
      if (std::optional<std::u16string> utf8 = Utf8Under(*bytes)) {
        const bool fromGbk = how == Misread::Gbk;
        if (ReadsAsName(*utf8, fromGbk) && (!fromGbk || HoldsRareGbk(text)))
          return ToInternal(*utf8);
      }
    }
    // A legacy encoding read as a Western one; read as GBK, GBK text would give itself again.
    if (how == Misread::Gbk) continue;
    std::optional<Candidate> c = BestEastAsian(*bytes, true, forced);
    if (c && MadeOfHighPairs(c->text, c->encoding) &&
        (LongestRunBeyondAscii(c->text) >= 2 || HoldsHighNonLetter(text)))
      return ToInternal(c->text);
  }
  return std::nullopt;
}

}  // namespace velnor
