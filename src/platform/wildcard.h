// The wildcard test shared by the input filter and the list's find command.
//
// "*" stands for any run of characters, "?" for one character or none, and "|" separates
// alternative patterns ("*.jpg|*.gif"). Every other character stands for itself, so names with
// brackets, parentheses or "+" ("照片 (1).jpg") can be matched literally. Characters are whole
// characters of the internal text, never single bytes of a multi-byte character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velnor {

class WildcardMatcher {
 public:
  WildcardMatcher() = default;
  WildcardMatcher(std::string_view pattern, bool caseSensitive, bool fuzzy) {
    Create(pattern, caseSensitive, fuzzy);
  }

  // fuzzy: a match anywhere in the text suffices; otherwise the whole text must match one of
  // the alternatives. Without case sensitivity letters of every script compare case-folded.
  void Create(std::string_view pattern, bool caseSensitive, bool fuzzy);
  const std::string& pattern() const { return pattern_; }
  // An empty pattern matches nothing.
  bool Matches(std::string_view text) const;

 private:
  enum Kind : std::uint8_t { kLiteral, kAnyRun, kOptionalOne };
  struct Token {
    Kind kind;
    char32_t ch;
  };
  using Alternative = std::vector<Token>;

  std::u32string Characters(std::string_view text) const;
  bool MatchesAlternative(const Alternative& alt, const std::u32string& text) const;

  std::string pattern_;
  bool caseSensitive_ = false;
  bool fuzzy_ = false;
  std::vector<Alternative> alternatives_;
};

// The regular expression that matches what the wildcard matches: "*" becomes ".*", "?" becomes
// ".?", "|" stays an alternation, every other regular-expression character is escaped. A stray
// lead byte (one that starts no well-formed character) is followed by an empty group "(?:)", so
// the expression is valid and its groups balanced whatever bytes the wildcard holds.
std::string WildcardToRegex(std::string_view wildcard);

}  // namespace velnor
