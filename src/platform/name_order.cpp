#include "platform/name_order.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/legacy_text.h"
#include "platform/raw_names.h"
#include "platform/text.h"

namespace velnor {
namespace {

// --- The key's layout ----------------------------------------------------------------------
// A key is the name read as a row of pieces, then kEnd, then the name's own bytes (the tie
// break). A piece is an ASCII character (letters lowered), a number (kNumber, its digit count,
// its digits) or a run of other characters (kText, its collation key, kTextEnd). No piece holds
// a zero byte, so a name whose pieces run out first comes first.
constexpr char kEnd = '\x00';
constexpr char kEscape = '\x01';   // before a byte 0x00 or 0x01 of the name, raised by one
constexpr char kNumber = '0';      // numbers stand where digits stand among ASCII characters
constexpr char kText = '\x80';     // after every ASCII character
constexpr char kTextEnd = '\x01';  // below every byte of a collation key: a shorter run first

// --- Numerals ------------------------------------------------------------------------------

enum class Numeral : std::uint8_t { kNone, kDigit, kChineseDigit, kChineseUnit };
struct NumeralChar {
  Numeral kind = Numeral::kNone;
  std::uint8_t value = 0;  // the digit, or the power of ten of a unit (十 1 … 万 4, 亿 8)
  std::uint8_t length = 1;
};

// The two-byte characters that are numerals, by their code: the kind in the high half of a
// byte, the value in the low half. Made when the program is compiled (the literals are GB18030
// bytes then), small enough to stay in the cache.
constexpr std::size_t kTwoByteCodes = 126 * 191;
constexpr std::size_t CodeIndex(unsigned lead, unsigned trail) {
  return (lead - 0x81) * 191 + (trail - 0x40);
}

constexpr std::array<std::uint8_t, kTwoByteCodes> MakeNumeralTable() {
  std::array<std::uint8_t, kTwoByteCodes> table{};
  auto set = [&table](std::string_view chars, Numeral kind, std::uint8_t value) {
    for (std::size_t i = 0; i + 1 < chars.size(); i += 2) {
      const unsigned lead = static_cast<unsigned char>(chars[i]);
      const unsigned trail = static_cast<unsigned char>(chars[i + 1]);
      table[CodeIndex(lead, trail)] =
          static_cast<std::uint8_t>(static_cast<unsigned>(kind) << 4 | value);
    }
  };
  // Full-width digits are digits like the ASCII ones; the others are Chinese numerals.
  constexpr std::string_view kFullWidth = "０１２３４５６７８９";
  constexpr std::string_view kChineseDigits[10] = {"〇零", "一壹", "二两贰", "三叁", "四肆",
                                                   "五伍", "六陆", "七柒",   "八捌", "九玖"};
  for (std::uint8_t digit = 0; digit < 10; ++digit) {
    set(kFullWidth.substr(2 * digit, 2), Numeral::kDigit, digit);
    set(kChineseDigits[digit], Numeral::kChineseDigit, digit);
  }
  set("十拾", Numeral::kChineseUnit, 1);
  set("百佰", Numeral::kChineseUnit, 2);
  set("千仟", Numeral::kChineseUnit, 3);
  set("万", Numeral::kChineseUnit, 4);
  set("亿", Numeral::kChineseUnit, 8);
  return table;
}
constexpr std::array<std::uint8_t, kTwoByteCodes> kNumerals = MakeNumeralTable();

inline NumeralChar NumeralAt(std::string_view s, std::size_t i) {
  const unsigned c = static_cast<unsigned char>(s[i]);
  if (c >= '0' && c <= '9') return {Numeral::kDigit, static_cast<std::uint8_t>(c - '0'), 1};
  if (c < 0x81 || c > 0xFE || i + 1 >= s.size()) return {};
  const unsigned trail = static_cast<unsigned char>(s[i + 1]);
  if (trail < 0x40 || trail > 0xFE) return {};
  const std::uint8_t packed = kNumerals[CodeIndex(c, trail)];
  return {static_cast<Numeral>(packed >> 4), static_cast<std::uint8_t>(packed & 0x0F), 2};
}

// A natural number of any size in decimal digits, without leading zeros ("" is zero): long
// runs of numerals (万万万…) must compare by value without overflowing.
class Decimal {
 public:
  static Decimal One() { return Decimal("1"); }
  Decimal() = default;
  bool zero() const { return digits_.empty(); }
  const std::string& digits() const { return digits_; }
  // ×10 + digit
  void Append(unsigned digit) {
    if (!zero() || digit != 0) digits_.push_back(static_cast<char>('0' + digit));
  }
  // ×10^power
  void Shift(unsigned power) {
    if (!zero()) digits_.append(power, '0');
  }
  void Add(const Decimal& other) {
    const std::string& o = other.digits_;
    if (o.size() > digits_.size()) digits_.insert(0, o.size() - digits_.size(), '0');
    std::size_t k = digits_.size(), t = o.size();
    int carry = 0;
    while (t > 0 || carry) {
      if (k == 0) {
        digits_.insert(digits_.begin(), '1');
        break;
      }
      const int sum = (digits_[--k] - '0') + carry + (t > 0 ? o[--t] - '0' : 0);
      digits_[k] = static_cast<char>('0' + sum % 10);
      carry = sum / 10;
    }
  }

 private:
  explicit Decimal(std::string digits) : digits_(std::move(digits)) {}
  std::string digits_;
};

// A run of Chinese numerals read as people read it: 十一 11, 三百零五 305, 一万二千 12000,
// 二〇二四 2024 (digits in a row are positional), 一亿零一十万 100100000, 一万万 100000000. A
// unit with no digit before it counts once (十五 15, 万一 10001), and so does one after zeros
// alone: numbering pads Chinese numerals with 零 (零九, 零十, 零十一).
Decimal ChineseValue(std::string_view s, std::size_t from, std::size_t to) {
  // Groups closed by 万 or 亿, each with that unit's power: a later 万 or 亿 takes in the groups
  // of units not larger than its own (一万亿: 一万 is taken in by 亿; 一亿零一十万: 一亿 is not).
  struct Group {
    Decimal value;
    unsigned power;
  };
  std::vector<Group> groups;
  Decimal section, pending;  // below 万: the sum so far, and the digits since the last unit
  for (std::size_t i = from; i < to; i += 2) {
    const NumeralChar n = NumeralAt(s, i);
    if (n.kind != Numeral::kChineseUnit) {
      pending.Append(n.value);
      continue;
    }
    if (n.value < 4) {
      Decimal part = pending.zero() ? Decimal::One() : std::move(pending);
      part.Shift(n.value);
      section.Add(part);
    } else {
      const bool bare = pending.zero() && section.zero() && groups.empty();
      Decimal group = bare ? Decimal::One() : std::move(section);
      group.Add(pending);
      while (!groups.empty() && groups.back().power <= n.value) {
        Decimal taken = std::move(groups.back().value);
        groups.pop_back();
        // The smaller into the larger: 亿亿亿… stays linear in the run's length.
        if (taken.digits().size() > group.digits().size()) std::swap(taken, group);
        group.Add(taken);
      }
      group.Shift(n.value);
      groups.push_back({std::move(group), n.value});
      section = Decimal();
    }
    pending = Decimal();
  }
  Decimal total;
  for (const Group& g : groups) total.Add(g.value);
  total.Add(section);
  total.Add(pending);
  return total;
}

enum class Run { kNone, kDigits, kChinese, kWord };

// What begins at `i`, and where it ends (`end`): a run of digits (ASCII and full-width alike),
// a run of Chinese numerals, a run of 百, 千, 万 and 亿 alone (a word: 百度, 千万, 万达), or none.
Run RunAt(std::string_view s, std::size_t i, std::size_t& end) {
  end = i;
  NumeralChar n = NumeralAt(s, i);
  auto next = [&] {
    end += n.length;
    n = end < s.size() ? NumeralAt(s, end) : NumeralChar{};
  };
  if (n.kind == Numeral::kNone) return Run::kNone;
  if (n.kind == Numeral::kDigit) {
    while (n.kind == Numeral::kDigit) next();
    return Run::kDigits;
  }
  bool number = false;
  while (n.kind == Numeral::kChineseDigit || n.kind == Numeral::kChineseUnit) {
    number = number || n.kind == Numeral::kChineseDigit || n.value == 1;
    next();
  }
  return number ? Run::kChinese : Run::kWord;
}

void AppendNumber(const Decimal& value, std::string& key) {
  key += kNumber;
  // The digit count first, so a longer number is a larger one; counts beyond one byte take
  // five more bytes of seven bits each, high bit set: still ordered, never a zero byte.
  const std::size_t count = value.digits().size();
  if (count <= 0xFD) {
    key += static_cast<char>(count + 1);
  } else {
    key += '\xFF';
    for (int shift = 28; shift >= 0; shift -= 7)
      key += static_cast<char>(0x80 | ((count >> shift) & 0x7F));
  }
  key += value.digits();
}

// The collation keys of runs beyond ASCII, for one thread (ICU collators are not to be shared):
// its own clone of ICU's Chinese collation (pinyin for Hanzi) at primary strength, letter case
// and accents being left to the tie break; and the keys of the runs met last, since runs repeat
// from name to name (第…集, 照片) and asking ICU again costs more than all else a key takes.
class RunKeys {
 public:
  static RunKeys& OfThread() {
    thread_local RunKeys keys;
    return keys;
  }

  // The run's collation key without its closing zero; the run's own bytes (code order) where
  // ICU has no such collator.
  void Append(std::string_view run, std::string& key) {
    if (!collator_) {
      key += run;  // lead bytes are 0x81 or more, later bytes 0x30 or more: never 0x00 or 0x01
      return;
    }
    if (const auto it = known_.find(run); it != known_.end()) {
      key += it->second;
      return;
    }
    const std::u16string u = GbToUtf16(run);
    const auto length = static_cast<std::int32_t>(u.size());
    std::int32_t n = collator_->getSortKey(u.data(), length, buffer_.data(),
                                           static_cast<std::int32_t>(buffer_.size()));
    if (n > static_cast<std::int32_t>(buffer_.size())) {
      buffer_.resize(static_cast<std::size_t>(n));
      n = collator_->getSortKey(u.data(), length, buffer_.data(), n);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(buffer_.data()),
                                 n > 1 ? static_cast<std::size_t>(n - 1) : 0);
    key += bytes;
    if (known_.size() >= kKept) known_.clear();
    known_.emplace(run, bytes);
  }

 private:
  static constexpr std::size_t kKept = 8192;

  RunKeys() {
    static const std::unique_ptr<icu::Collator> made = [] {
      UErrorCode err = U_ZERO_ERROR;
      std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("zh"), err));
      if (U_FAILURE(err)) return std::unique_ptr<icu::Collator>();
      c->setStrength(icu::Collator::PRIMARY);
      // Other scripts before Hanzi, as in the code order names had before (the Chinese
      // collation would put Hanzi first).
      const std::int32_t rootOrder = UCOL_REORDER_CODE_NONE;
      UErrorCode reorderErr = U_ZERO_ERROR;
      c->setReorderCodes(&rootOrder, 1, reorderErr);
      return c;
    }();
    if (made) collator_.reset(made->clone());
  }

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unique_ptr<icu::Collator> collator_;
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(256);
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> known_;
};

void AppendTextRun(std::string_view run, std::string& key) {
  key += kText;
  RunKeys::OfThread().Append(run, key);
  key += kTextEnd;
}

}  // namespace

void AppendNameSortKey(std::string_view name, std::string& key) {
  // A name kept as bytes sorts by the text it is shown as, among the others.
  if (HoldsRawBytes(name)) {
    const std::string shown = ShownText(name);
    if (!HoldsRawBytes(shown)) {
      AppendNameSortKey(shown, key);
      key += name;  // after the name shown the same in UTF-8
      return;
    }
  }
  std::size_t i = 0;
  while (i < name.size()) {
    std::size_t end;
    const Run run = RunAt(name, i, end);
    if (run == Run::kDigits) {
      Decimal value;
      while (i < end) {
        const NumeralChar n = NumeralAt(name, i);
        value.Append(n.value);
        i += n.length;
      }
      AppendNumber(value, key);
      continue;
    }
    if (run == Run::kChinese) {
      AppendNumber(ChineseValue(name, i, end), key);
      i = end;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x80 && run == Run::kNone) {
      if (c <= 0x01) key += kEscape;
      key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c <= 0x01 ? c + 1 : c);
      ++i;
      continue;
    }
    // Characters beyond ASCII up to the next ASCII character or number, words of units included.
    std::size_t to = i;
    while (to < name.size() && static_cast<unsigned char>(name[to]) >= 0x80) {
      const Run inner = RunAt(name, to, end);
      if (inner == Run::kDigits || inner == Run::kChinese) break;
      to = inner == Run::kWord ? end : to + CharLengthAt(name, to);
    }
    AppendTextRun(name.substr(i, to - i), key);
    i = to;
  }
  key += kEnd;
  key += name;
}

std::string NameSortKey(std::string_view name) {
  std::string key;
  AppendNameSortKey(name, key);
  return key;
}

bool NameLess(std::string_view a, std::string_view b) { return NameSortKey(a) < NameSortKey(b); }

std::vector<std::uint32_t> OrderByName(
    std::size_t count, const std::function<std::string_view(std::size_t)>& nameOf,
    const std::function<bool(std::uint32_t, std::uint32_t)>& tieLess) {
  // Each key is made once, all into one buffer. Keys of one folder share long beginnings (第…,
  // IMG_…): each entry carries the eight bytes after the beginning all share, so most
  // comparisons are of two numbers side by side, not of texts far apart in memory.
  struct Entry {
    std::uint64_t head;
    std::size_t offset;
    std::uint32_t length;
    std::uint32_t index;
  };
  std::string keys;
  std::vector<Entry> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t offset = keys.size();
    AppendNameSortKey(nameOf(i), keys);
    entries[i] = {0, offset, static_cast<std::uint32_t>(keys.size() - offset),
                  static_cast<std::uint32_t>(i)};
  }
  auto key = [&keys](const Entry& e) { return std::string_view(keys).substr(e.offset, e.length); };
  std::size_t shared = count > 0 ? entries[0].length : 0;
  for (const Entry& e : entries) {
    const std::string_view k = key(e), first = key(entries[0]);
    std::size_t n = 0;
    while (n < shared && n < k.size() && k[n] == first[n]) ++n;
    shared = n;
  }
  for (Entry& e : entries) {
    const std::string_view k = key(e);
    // Big-endian, so the numbers compare as the bytes do; a key ending early gets zeros and
    // then loses the tie to the full comparison below.
    for (std::size_t b = 0; b < 8; ++b)
      e.head =
          e.head << 8 | (shared + b < k.size() ? static_cast<unsigned char>(k[shared + b]) : 0u);
  }
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (const int c = key(a).substr(shared).compare(key(b).substr(shared)); c != 0) return c < 0;
    if (tieLess) {
      if (tieLess(a.index, b.index)) return true;
      if (tieLess(b.index, a.index)) return false;
    }
    return a.index < b.index;
  });
  std::vector<std::uint32_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].index;
  return order;
}

}  // namespace velnor
