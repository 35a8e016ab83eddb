// The tab-0 conditions that decide which paths enter the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/panel_state.h"
#include "platform/wildcard.h"

namespace velnor {

class RegexWrapper;

// The filter's conditions as they stood when a filling started. Each condition has its own
// switch and its own invert box; a switched-off condition passes.
struct InputFilterOptions {
  bool byAttributes = false, attributesInvert = false, attributesContain = false;
  int attributeMask = 0;

  bool byDate = false, dateInvert = false;
  int dateTime = 0;       // 0 creation, 1 last access, 2 last write
  int dateDirection = 0;  // 0 before, 1 the same day, 2 after
  int year = 0, month = 0, day = 0;

  bool bySize = false, sizeInvert = false;
  int sizeDirection = 0;  // 0 less, 1 equal, 2 about equal, 3 greater
  std::int64_t sizeValue = 0;
  int sizeUnit = 0;  // bytes times 1024 to this power

  bool byWildcard = false, wildcardInvert = false, wildcardCaseSensitive = false,
       wildcardFuzzy = false;
  std::string wildcard;

  bool byRegex = false, regexInvert = false, regexIgnoreCase = false, regexExact = false;
  std::string regex;

  // The tab-0 controls; `enabled` is the master switch "允许过滤".
  static InputFilterOptions FromPanel(const PanelState& panel, bool* enabled = nullptr);
};

class InputFilter {
 public:
  explicit InputFilter(const InputFilterOptions& options);
  ~InputFilter();
  InputFilter(const InputFilter&) = delete;
  InputFilter& operator=(const InputFilter&) = delete;

  // All conditions in the order attributes, date, size, wildcard, regular expression; the
  // first that fails decides.
  bool Passes(const std::string& path) const;
  // Why the regular expression was refused; empty when it was not (or is not used).
  const std::string& problem() const { return problem_; }

 private:
  bool AttributesPass(const std::string& path) const;
  bool DatePass(const std::string& path) const;
  bool SizePass(const std::string& path) const;
  bool WildcardPass(const std::string& name) const;
  bool RegexPass(const std::string& name) const;

  InputFilterOptions options_;
  WildcardMatcher wildcard_;
  // Null when the expression was refused: every path then fails the condition.
  std::unique_ptr<RegexWrapper> regex_;
  std::string problem_;
};

// Null when the master switch "允许过滤" is off (every path passes).
std::unique_ptr<InputFilter> CompileInputFilter(const PanelState& panel);

inline bool PassesInputFilter(const InputFilter* filter, const std::string& path) {
  return !filter || filter->Passes(path);
}

}  // namespace velnor
