#include "platform/chinese.h"

#include <unicode/normalizer2.h>
#include <unicode/rbnf.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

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

struct Tables {
  CharMap toHalf, toFull, toTraditional, toSimplified;
};

const Tables& WidthAndScriptTables() {
  static const Tables tables = [] {
    Tables t;
    t.toHalf = OneToOneTable("Fullwidth-Halfwidth");
    t.toFull = OneToOneTable("Halfwidth-Fullwidth");
    t.toTraditional = OneToOneTable("Hans-Hant", true);
    t.toSimplified = OneToOneTable("Hant-Hans", true);
    return t;
  }();
  return tables;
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

using PinyinMap = std::unordered_map<char32_t, std::string>;

std::string SyllableOf(icu::Transliterator& hanLatin, UChar32 c) {
  icu::UnicodeString s(c);
  hanLatin.transliterate(s);
  if (s.length() > 0 && s.char32At(0) == c) return {};  // no reading
  return PlainSyllable(s);
}

// Readings of the Basic Multilingual Plane (every GBK ideograph among them), built once; the
// rarer ideographs of the other planes are looked up when met and remembered.
class PinyinTable {
 public:
  PinyinTable() : hanLatin_(OpenTransliterator("Han-Latin")) {
    UErrorCode err = U_ZERO_ERROR;
    icu::UnicodeSet han(icu::UnicodeString(u"[[:sc=Han:]&[:Ideographic:]]"), err);
    if (hanLatin_ && U_SUCCESS(err)) {
      for (int32_t r = 0; r < han.getRangeCount(); ++r) {
        UChar32 end = std::min<UChar32>(han.getRangeEnd(r), 0xFFFF);
        for (UChar32 c = han.getRangeStart(r); c <= end; ++c) {
          std::string syllable = SyllableOf(*hanLatin_, c);
          if (!syllable.empty()) bmp_.emplace(static_cast<char32_t>(c), std::move(syllable));
        }
      }
    }
    // Compatibility ideographs read as the unified ideograph they stand for.
    err = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(err);
    if (U_SUCCESS(err)) {
      for (UChar32 c = 0xF900; c <= 0xFAFF; ++c) {
        if (bmp_.count(static_cast<char32_t>(c))) continue;
        icu::UnicodeString d;
        if (!nfd->getDecomposition(c, d) || d.countChar32() != 1) continue;
        auto it = bmp_.find(static_cast<char32_t>(d.char32At(0)));
        if (it != bmp_.end()) bmp_.emplace(static_cast<char32_t>(c), it->second);
      }
    }
    for (const auto& extra : kExtraReadings) bmp_.emplace(extra.c, extra.syllable);
  }

  std::string Get(char32_t c) {
    if (c <= 0xFFFF) {
      auto it = bmp_.find(c);
      return it == bmp_.end() ? std::string() : it->second;
    }
    std::lock_guard lock(mutex_);
    auto it = other_.find(c);
    if (it != other_.end()) return it->second;
    std::string syllable;
    UErrorCode err = U_ZERO_ERROR;
    if (hanLatin_ && uscript_getScript(static_cast<UChar32>(c), &err) == USCRIPT_HAN) {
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
  std::unique_ptr<icu::Transliterator> hanLatin_;  // used under mutex_ after construction
  PinyinMap bmp_;
  std::mutex mutex_;
  PinyinMap other_;
};

PinyinTable& Pinyin() {
  static PinyinTable table;  // built once, on first use; thread-safe static initialisation
  return table;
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
  const CharMap& map = WidthAndScriptTables().toHalf;
  return MapChars(text, [&](char32_t c) { return Lookup(map, c); });
}

std::string ToFullWidth(std::string_view text) {
  const CharMap& map = WidthAndScriptTables().toFull;
  return MapChars(text, [&](char32_t c) { return Lookup(map, c); });
}

std::string ToTraditional(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  const CharMap& map = WidthAndScriptTables().toTraditional;
  return MapChars(text, [&](char32_t c) { return Lookup(map, c); });
}

std::string ToSimplified(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  const CharMap& map = WidthAndScriptTables().toSimplified;
  return MapChars(text, [&](char32_t c) { return Lookup(map, c); });
}

std::string GetPinyinOfCodePoint(char32_t cp, int reading) {
  if (reading != 1 || cp < 0x80) return {};
  return Pinyin().Get(cp);
}

std::string GetPinyin(std::string_view character, int reading) {
  if (character.empty() || static_cast<unsigned char>(character[0]) < 0x80) return {};
  std::int32_t cp = CodePointOfChar(character.substr(0, CharLengthAt(character, 0)));
  if (cp < 0) return {};
  return GetPinyinOfCodePoint(static_cast<char32_t>(cp), reading);
}

}  // namespace velnor
