// RegexWrapper: the regular-expression engine the rules, the input filter and the find command
// share. JScript-flavoured patterns with Unicode matching over the internal text;
// VBScript/JScript replacement syntax ($1...$99, $&, $`, $', $$).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace velnor {

class RegexWrapper {
 public:
  RegexWrapper();
  ~RegexWrapper();
  RegexWrapper(const RegexWrapper& other);
  RegexWrapper& operator=(const RegexWrapper& other);

  // Drops the previous expression and matches; false (with ErrorText) when the pattern is
  // rejected.
  bool Create(std::string_view pattern, bool ignoreCase = true, bool multiline = true,
              bool global = true);
  // Why the last Create failed, in the internal encoding.
  std::string ErrorText() const;
  std::string GetPattern() const;
  // Replaces every match (Global) or the first one.
  std::string Replace(std::string_view text, std::string_view replacement) const;
  // Matches every occurrence (Global) or the first one; keeps them; returns their count.
  int Execute(std::string_view text);
  int MatchCount() const;
  std::string MatchValue(int i) const;             // 1-based
  std::string SubMatchValue(int i, int j) const;   // 1-based match i, group j
  int SubMatchCount() const;                       // groups of the first match; 0 without one

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velnor
