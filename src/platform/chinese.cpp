#include "platform/chinese.h"

#include <unicode/normalizer2.h>
#include <unicode/rbnf.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <vector>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/pinyin_table.h"
#include "platform/text.h"

namespace velnor {
namespace {

using CharMap = std::unordered_map<char32_t, char32_t>;

// --- Character walk -------------------------------------------------------------------------

template <class Map>
std::string MapChars(std::string_view text, Map&& map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = CharLengthAt(text, i);
    std::string_view ch = text.substr(i, len);
    i += len;
    std::int32_t cp = CodePointOfChar(ch);
    if (cp < 0) {
      out.append(ch);
      continue;
    }
    char32_t mapped = map(static_cast<char32_t>(cp));
    std::string bytes = mapped == static_cast<char32_t>(cp) ? std::string() : CharOfCodePoint(mapped);
    out.append(bytes.empty() ? ch : std::string_view(bytes));
  }
  return out;
}

char32_t Lookup(const CharMap& map, char32_t c) {
  auto it = map.find(c);
  return it == map.end() ? c : it->second;
}

// --- Tables built from ICU transliterators ---------------------------------------------------

std::unique_ptr<icu::Transliterator> OpenTransliterator(const char* id) {
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> t(
      icu::Transliterator::createInstance(id, UTRANS_FORWARD, err));
  if (U_FAILURE(err)) return nullptr;
  return t;
}

bool IsHan(UChar32 c) {
  UErrorCode err = U_ZERO_ERROR;
  return uscript_getScript(c, &err) == USCRIPT_HAN;
}

// Every character the transliterator changes into exactly one other character. `hanOnly`
// keeps ideographs alone: the script transliterators also swap “” and 「」, which are
// punctuation, not simplified or traditional characters.
CharMap OneToOneTable(const char* id, bool hanOnly = false) {
  CharMap map;
  std::unique_ptr<icu::Transliterator> t = OpenTransliterator(id);
  if (!t) return map;
  icu::UnicodeSet source;
  t->getSourceSet(source);
  for (int32_t r = 0; r < source.getRangeCount(); ++r) {
    for (UChar32 c = source.getRangeStart(r); c <= source.getRangeEnd(r); ++c) {
      icu::UnicodeString s(c);
      t->transliterate(s);
      if (s.countChar32() != 1) continue;
      UChar32 m = s.char32At(0);
      if (hanOnly && (!IsHan(c) || !IsHan(m))) continue;
      if (m != c) map.emplace(static_cast<char32_t>(c), static_cast<char32_t>(m));
    }
  }
  return map;
}

// Each table is built on its first use, alone: a conversion one way never pays for the others.
const CharMap& HalfWidthTable() {
  static const CharMap table = OneToOneTable("Fullwidth-Halfwidth");
  return table;
}
const CharMap& FullWidthTable() {
  static const CharMap table = OneToOneTable("Halfwidth-Fullwidth");
  return table;
}
const CharMap& TraditionalTable() {
  static const CharMap table = OneToOneTable("Hans-Hant", true);
  return table;
}
const CharMap& SimplifiedTable() {
  static const CharMap table = OneToOneTable("Hant-Hans", true);
  return table;
}

// --- Pinyin ---------------------------------------------------------------------------------

// Han-Latin writes tone marks; the rule wants plain letters with ü as "v".
std::string PlainSyllable(const icu::UnicodeString& latin) {
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(err);
  if (U_FAILURE(err)) return {};
  icu::UnicodeString d = nfd->normalize(latin, err);
  if (U_FAILURE(err)) return {};
  std::string out;
  for (int32_t i = 0; i < d.length(); ++i) {
    char16_t c = d.charAt(i);
    bool umlaut = i + 1 < d.length() && d.charAt(i + 1) == 0x0308;
    if ((c == 'u' || c == 'U') && umlaut) {
      out += 'v';
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c + 32);
    } else if (c >= 0x0300 && c <= 0x036F) {
      continue;  // a tone mark
    } else if (!out.empty()) {
      break;  // one syllable only
    }
  }
  return out;
}

// GBK ideographs that ICU's reading data leaves out: unit characters read, as ICU reads their
// siblings (兛 qian, 瓩 qian), by their first syllable.
constexpr struct {
  char32_t c;
  const char* syllable;
} kExtraReadings[] = {
    {0x5159, "shi"},  // 兙 shíkè
    {0x5161, "bai"},  // 兡 bǎikè
    {0x55E7, "jia"},  // 嗧 jiālún
    {0x74E7, "shi"},  // 瓧 shíwǎ
    {0x74F0, "fen"},  // 瓰 fēnwǎ
    {0x74F1, "hao"},  // 瓱 háowǎ
    {0x74FC, "li"},   // 瓼 líwǎ
    {0x7505, "li"},   // 甅 líwǎ
};

std::string SyllableOf(icu::Transliterator& hanLatin, UChar32 c) {
  icu::UnicodeString s(c);
  hanLatin.transliterate(s);
  if (s.length() > 0 && s.char32At(0) == c) return {};  // no reading
  return PlainSyllable(s);
}

bool IsHanIdeograph(UChar32 c) {
  UErrorCode err = U_ZERO_ERROR;
  return uscript_getScript(c, &err) == USCRIPT_HAN && u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC);
}

// ICU's Han-Latin rules take a good part of a second to compile, so they are opened only for
// what the carried table of the Basic Multilingual Plane does not hold: the rarer ideographs
// of the other planes, looked up when met and remembered, and the making of the table itself.
class IcuPinyin {
 public:
  // The reading of a BMP character as the carried table records it.
  std::string Bmp(char32_t c) {
    std::lock_guard lock(mutex_);
    return BmpLocked(c);
  }

  std::string Other(char32_t c) {
    std::lock_guard lock(mutex_);
    auto it = other_.find(c);
    if (it != other_.end()) return it->second;
    std::string syllable;
    UErrorCode err = U_ZERO_ERROR;
    if (HanLatin() && uscript_getScript(static_cast<UChar32>(c), &err) == USCRIPT_HAN) {
      icu::UnicodeString d;
      const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(err);
      UChar32 base = static_cast<UChar32>(c);
      if (U_SUCCESS(err) && nfd->getDecomposition(base, d) && d.countChar32() == 1)
        base = d.char32At(0);
      syllable = SyllableOf(*hanLatin_, base);
    }
    other_.emplace(c, syllable);
    return syllable;
  }

 private:
  icu::Transliterator* HanLatin() {
    if (!opened_) hanLatin_ = OpenTransliterator("Han-Latin"), opened_ = true;
    return hanLatin_.get();
  }

  // Unified ideographs by their own reading; compatibility ideographs without one read as the
  // unified ideograph they stand for; then the unit characters ICU leaves out.
  std::string BmpLocked(char32_t c) {
    if (c > 0xFFFF || !HanLatin()) return {};
    auto own = [&](char32_t x) {
      return IsHanIdeograph(static_cast<UChar32>(x)) ? SyllableOf(*hanLatin_, static_cast<UChar32>(x))
                                                     : std::string();
    };
    std::string syllable = own(c);
    if (syllable.empty() && c >= 0xF900 && c <= 0xFAFF) {
      UErrorCode err = U_ZERO_ERROR;
      const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(err);
      icu::UnicodeString d;
      if (U_SUCCESS(err) && nfd->getDecomposition(static_cast<UChar32>(c), d) &&
          d.countChar32() == 1 && d.char32At(0) <= 0xFFFF)
        syllable = own(static_cast<char32_t>(d.char32At(0)));
    }
    if (syllable.empty())
      for (const auto& extra : kExtraReadings)
        if (extra.c == c) syllable = extra.syllable;
    return syllable;
  }

  std::mutex mutex_;
  bool opened_ = false;
  std::unique_ptr<icu::Transliterator> hanLatin_;
  std::unordered_map<char32_t, std::string> other_;
};

IcuPinyin& PinyinFromIcu() {
  static IcuPinyin icu;
  return icu;
}

// The carried table: runs of code points, two letters of kPinyinCodes per code point naming
// an entry of kPinyinSyllables (0: no reading).
#include "platform/pinyin_table.inc"

constexpr char kCodeDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-";

int CodeDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return c == '_' ? 62 : 63;
}

const char* CarriedSyllable(char32_t c) {
  const PinyinRun* end = std::end(kPinyinRuns);
  const PinyinRun* run = std::upper_bound(
      std::begin(kPinyinRuns), end, c, [](char32_t x, const PinyinRun& r) { return x < r.first; });
  if (run == std::begin(kPinyinRuns)) return "";
  --run;
  if (c >= run->first + run->count) return "";
  std::size_t at = (run->at + (c - run->first)) * 2;
  int index = CodeDigit(kPinyinCodes[at]) * 64 + CodeDigit(kPinyinCodes[at + 1]);
  return kPinyinSyllables[index];
}

// --- Numerals -------------------------------------------------------------------------------

// ICU number formatters keep state while formatting: one per thread.
icu::RuleBasedNumberFormat* ChineseSpellout() {
  thread_local std::unique_ptr<icu::RuleBasedNumberFormat> format = [] {
    UErrorCode err = U_ZERO_ERROR;
    auto f = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale("zh"), err);
    if (U_FAILURE(err)) f.reset();
    return f;
  }();
  return format.get();
}

constexpr std::uint64_t kYi = 100000000ULL;             // 10^8
constexpr std::uint64_t kIcuLimit = 1000000000000ULL;  // ICU switches to 兆 from here on

// A magnitude below 10^12 through ICU's Chinese spellout.
std::string SpellSmall(std::uint64_t m, bool simplified) {
  icu::RuleBasedNumberFormat* f = ChineseSpellout();
  if (f) {
    UErrorCode err = U_ZERO_ERROR;
    icu::UnicodeString out;
    icu::FieldPosition pos;
    f->format(static_cast<int64_t>(m),
              icu::UnicodeString(simplified ? "%spellout-cardinal" : "%spellout-cardinal-financial"),
              out, pos, err);
    if (U_SUCCESS(err))
      return Utf16ToGb(std::u16string_view(reinterpret_cast<const char16_t*>(out.getBuffer()),
                                           static_cast<std::size_t>(out.length())));
  }
  return std::to_string(m);
}

// Inside a number a ten keeps its one (一十, 壹拾); financial numerals keep it everywhere.
std::string WithLeadingOne(std::string text, bool simplified) {
  std::string_view ten = simplified ? "十" : "拾";
  if (text.starts_with(ten)) text.insert(0, simplified ? "一" : "壹");
  return text;
}

std::string SpellMagnitude(std::uint64_t m, bool simplified) {
  if (m < kIcuLimit) return SpellSmall(m, simplified);
  // Past 10^12 the mainland reading goes on in 亿: 一万亿, 九百二十二亿亿…
  std::uint64_t high = m / kYi, low = m % kYi;
  std::string text = SpellMagnitude(high, simplified) + "亿";
  if (low != 0) {
    if (low < kYi / 10) text += "零";
    text += WithLeadingOne(SpellSmall(low, simplified), simplified);
  }
  return text;
}

}  // namespace

// --- Public services ------------------------------------------------------------------------

std::int32_t CodePointOfChar(std::string_view ch) {
  if (ch.empty()) return -1;
  unsigned char first = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return first < 0x80 ? first : -1;
  std::u16string u = GbToUtf16(ch);
  if (u.empty() || Utf16ToGb(u) != ch) return -1;  // not one whole, well-formed character
  char32_t cp = u[0];
  if (u.size() == 2 && cp >= 0xD800 && cp <= 0xDBFF && u[1] >= 0xDC00 && u[1] <= 0xDFFF)
    cp = 0x10000 + ((cp - 0xD800) << 10) + (u[1] - 0xDC00);
  else if (u.size() != 1)
    return -1;
  return static_cast<std::int32_t>(cp);
}

std::string CharOfCodePoint(char32_t cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  if (cp < 0x80) return std::string(1, static_cast<char>(cp));
  std::u16string u;
  if (cp >= 0x10000) {
    u += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    u += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    u += static_cast<char16_t>(cp);
  }
  return Utf16ToGb(u);
}

std::string NumberToChineseNumerals(std::int64_t n, bool simplified) {
  std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string text = SpellMagnitude(magnitude, simplified);
  if (!simplified) text = WithLeadingOne(std::move(text), false);
  return n < 0 ? "负" + text : text;
}

std::string NumberToChineseAmount(std::int64_t n, bool simplified) {
  return NumberToChineseNumerals(n, simplified) + "元整";
}

std::string ToUpperCase(std::string_view text) {
  if (IsAscii(text)) return AsciiUpper(text);
  return MapChars(text, [](char32_t c) { return static_cast<char32_t>(u_toupper(c)); });
}

std::string ToLowerCase(std::string_view text) {
  if (IsAscii(text)) return AsciiLower(text);
  return MapChars(text, [](char32_t c) { return static_cast<char32_t>(u_tolower(c)); });
}

std::string ToHalfWidth(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  const CharMap& map = HalfWidthTable();
  return MapChars(text, [&](char32_t c) { return Lookup(map, c); });
}

std::string ToFullWidth(std::string_view text) {
  const CharMap& map = FullWidthTable();
  return MapChars(text, [&](char32_t c) { return Lookup(map, c); });
}

std::string ToTraditional(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  const CharMap& map = TraditionalTable();
  return MapChars(text, [&](char32_t c) { return Lookup(map, c); });
}

std::string ToSimplified(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  const CharMap& map = SimplifiedTable();
  return MapChars(text, [&](char32_t c) { return Lookup(map, c); });
}

std::string GetPinyinOfCodePoint(char32_t cp, int reading) {
  if (reading != 1 || cp < 0x80) return {};
  return cp <= 0xFFFF ? std::string(CarriedSyllable(cp)) : PinyinFromIcu().Other(cp);
}

namespace pinyin_detail {

std::string BmpReadingFromIcu(char32_t c) { return PinyinFromIcu().Bmp(c); }

std::string TableSource() {
  std::vector<std::string> syllables{""};
  std::map<std::string, int> indexOf{{"", 0}};
  std::vector<std::pair<char32_t, int>> coded;
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    std::string s = BmpReadingFromIcu(c);
    if (s.empty()) continue;
    auto [it, added] = indexOf.emplace(s, 0);
    if (added) it->second = static_cast<int>(syllables.size()), syllables.push_back(s);
    coded.emplace_back(c, it->second);
  }
  // Runs break at gaps of more than 64 code points without a reading.
  std::string runs, codes;
  std::size_t i = 0, at = 0;
  while (i < coded.size()) {
    char32_t first = coded[i].first, last = first;
    std::size_t j = i;
    while (j + 1 < coded.size() && coded[j + 1].first - coded[j].first <= 64) ++j;
    last = coded[j].first;
    for (char32_t c = first, k = static_cast<char32_t>(i); c <= last; ++c) {
      int index = 0;
      if (coded[k].first == c) index = coded[k++].second;
      codes += kCodeDigits[index / 64];
      codes += kCodeDigits[index % 64];
    }
    char line[96];
    std::snprintf(line, sizeof line, "    {0x%04X, %u, %zu},\n", static_cast<unsigned>(first),
                  static_cast<unsigned>(last - first + 1), at);
    runs += line;
    at += last - first + 1;
    i = j + 1;
  }
  std::string out =
      "// Made by pinyin_detail::TableSource from ICU's Han-Latin readings; the platform tests\n"
      "// check it against ICU and rewrite it when VELNOR_PINYIN_TABLE_OUT names a file.\n"
      "// clang-format off\n"
      "constexpr const char* kPinyinSyllables[] = {";
  for (std::size_t k = 0; k < syllables.size(); ++k)
    out += (k % 12 == 0 ? "\n    \"" : " \"") + syllables[k] + "\",";
  out += "\n};\n\nstruct PinyinRun {\n  char32_t first;\n  std::uint32_t count;\n"
         "  std::uint32_t at;\n};\nconstexpr PinyinRun kPinyinRuns[] = {\n" + runs + "};\n\n"
         "constexpr char kPinyinCodes[] =";
  for (std::size_t k = 0; k < codes.size(); k += 96)
    out += "\n    \"" + codes.substr(k, 96) + "\"";
  out += ";\n// clang-format on\n";
  return out;
}

}  // namespace pinyin_detail

std::string GetPinyin(std::string_view character, int reading) {
  if (character.empty() || static_cast<unsigned char>(character[0]) < 0x80) return {};
  std::int32_t cp = CodePointOfChar(character.substr(0, CharLengthAt(character, 0)));
  if (cp < 0) return {};
  return GetPinyinOfCodePoint(static_cast<char32_t>(cp), reading);
}

}  // namespace velnor
