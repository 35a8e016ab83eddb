#include "platform/wildcard.h"

#include <unicode/uchar.h>

#include "platform/text.h"

namespace velnor {

void WildcardMatcher::Create(std::string_view pattern, bool caseSensitive, bool fuzzy) {
  pattern_ = std::string(pattern);
  caseSensitive_ = caseSensitive;
  fuzzy_ = fuzzy;
  alternatives_.clear();
  if (pattern.empty()) return;
  Alternative current;
  for (char32_t c : Characters(pattern)) {
    if (c == U'|') {
      alternatives_.push_back(std::move(current));
      current.clear();
    } else if (c == U'*') {
      // "**" means the same as "*"; keeping one makes the walk shorter.
      if (current.empty() || current.back().kind != kAnyRun) current.push_back({kAnyRun, 0});
    } else if (c == U'?') {
      current.push_back({kOptionalOne, 0});
    } else {
      current.push_back({kLiteral, c});
    }
  }
  alternatives_.push_back(std::move(current));
}

// The text as characters, case-folded when case does not matter.
std::u32string WildcardMatcher::Characters(std::string_view text) const {
  std::u32string out;
  out.reserve(text.size());
  if (IsAscii(text)) {
    for (unsigned char c : text)
      out.push_back(caseSensitive_ || c < 'A' || c > 'Z' ? c : c + ('a' - 'A'));
    return out;
  }
  std::u16string u = GbToUtf16(text);
  for (std::size_t i = 0; i < u.size(); ++i) {
    char32_t c = u[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 &&
        u[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    }
    if (!caseSensitive_) c = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c),
                                                              U_FOLD_CASE_DEFAULT));
    out.push_back(c);
  }
  return out;
}

// Walks all positions of the pattern the text can have reached at once, so no input makes
// the test slower than text length times pattern length.
bool WildcardMatcher::MatchesAlternative(const Alternative& alt,
                                         const std::u32string& text) const {
  const std::size_t m = alt.size();
  std::vector<char> state(m + 1, 0), next(m + 1, 0);
  auto close = [&](std::vector<char>& s) {
    for (std::size_t i = 0; i < m; ++i)
      if (s[i] && alt[i].kind != kLiteral) s[i + 1] = 1;
  };
  state[0] = 1;
  close(state);
  if (fuzzy_ && state[m]) return true;
  for (char32_t c : text) {
    std::fill(next.begin(), next.end(), 0);
    bool any = false;
    for (std::size_t i = 0; i < m; ++i) {
      if (!state[i]) continue;
      const Token& t = alt[i];
      if (t.kind == kAnyRun) {
        next[i] = 1;
        any = true;
      } else if (t.kind == kOptionalOne || t.ch == c) {
        next[i + 1] = 1;
        any = true;
      }
    }
    if (fuzzy_) {
      next[0] = 1;  // a match may start at any character
      any = true;
    }
    if (!any) return false;
    close(next);
    state.swap(next);
    if (fuzzy_ && state[m]) return true;
  }
  return state[m] != 0;
}

bool WildcardMatcher::Matches(std::string_view text) const {
  if (alternatives_.empty()) return false;
  std::u32string chars = Characters(text);
  for (const Alternative& alt : alternatives_)
    if (MatchesAlternative(alt, chars)) return true;
  return false;
}

std::string WildcardToRegex(std::string_view wildcard) {
  std::string out;
  for (std::size_t i = 0; i < wildcard.size();) {
    std::size_t len = CharLengthAt(wildcard, i);
    char c = wildcard[i];
    if (len == 1 && c == '*') {
      out += ".*";
    } else if (len == 1 && c == '?') {
      out += ".?";
    } else if (len == 1 && std::string_view("\\^$.+()[]{}/").find(c) != std::string_view::npos) {
      out += '\\';
      out += c;
    } else {
      out.append(wildcard.substr(i, len));
      // A lead byte standing alone would take the next byte of the expression as its second
      // half when the expression is decoded: the backslash of an escape above all, leaving a
      // bare ")" behind. An empty group after it starts with a byte no character continues with.
      const auto byte = static_cast<unsigned char>(c);
      if (len == 1 && byte >= 0x81 && byte <= 0xFE) out += "(?:)";
    }
    i += len;
  }
  return out;
}

}  // namespace velnor
