/*
 * Splits each placeholder name and the typed filter into lower-case characters, each with its
 * pinyin initial. It then compares them position by position to list the indexes of the names the
 * filter picks. The names are split only once and cached, since the list never changes.
 */
#include "metavars/assist_match.h"

#include <string>

#include "metavars/catalogue.h"
#include "platform/chinese.h"
#include "platform/text.h"

namespace velnor {
namespace {

// Only one-byte lower-case letters count. Characters are lowered before this test, so a typed "X"
// counts too.
bool IsAsciiLetter(std::string_view ch) { return ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z'; }

struct NameChar {
  std::string lower;  // the character in lower case
  char initial = 0;   // first letter of its pinyin, 0 when it has none
};

std::vector<NameChar> SplitLower(std::string_view text) {
  std::vector<NameChar> chars;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = CharLengthAt(text, pos);
    NameChar c;
    c.lower = ToLowerCase(text.substr(pos, len));
    std::string pinyin = GetPinyin(c.lower);
    // The initial is the first byte of the pinyin. A character with no pinyin keeps 0, which no
    // typed letter equals.
    if (!pinyin.empty()) c.initial = pinyin[0];
    chars.push_back(std::move(c));
    pos += len;
  }
  return chars;
}

// The names split into characters once: the list is fixed, and this runs on every keystroke.
const std::vector<std::vector<NameChar>>& NameChars() {
  // A function-local static is built on the first call only, and C++ makes that first
  // initialisation thread-safe.
  static const std::vector<std::vector<NameChar>> names = [] {
    std::vector<std::vector<NameChar>> out;
    for (const std::string& name : MetaVariableList()) out.push_back(SplitLower(name));
    return out;
  }();
  return names;
}

bool Matches(const std::vector<NameChar>& name, const std::vector<NameChar>& filter) {
  if (name.size() < filter.size()) return false;
  for (std::size_t j = 0; j < filter.size(); ++j) {
    const NameChar& f = filter[j];
    const NameChar& n = name[j];
    // Typed "x" against 系 compares 'x' with the initial of 系. A letter against a letter, or any
    // other character, falls to plain equality.
    if (IsAsciiLetter(f.lower) && !IsAsciiLetter(n.lower)) {
      if (n.initial != f.lower[0]) return false;
    } else if (f.lower != n.lower) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<int> MatchMetaVariableNames(std::string_view filter) {
  const std::vector<NameChar> typed = SplitLower(filter);
  const auto& names = NameChars();
  std::vector<int> picked;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (Matches(names[i], typed)) picked.push_back(static_cast<int>(i));
  }
  return picked;
}

}  // namespace velnor
