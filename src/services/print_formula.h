// Formulas of the computed print columns: plain arithmetic over numbers and column references,
// read by a strict parser of its own. A cell's text only ever becomes a number, never code.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velnor {

// A parsed formula in postfix order.
class Formula {
 public:
  // Grammar: sums of products of signed factors; a factor is a number ("12", "1.5", ".5"), a
  // reference "[" column header "]" or a parenthesised formula. Operators: + - * / and their
  // full-width and typographic forms (＋ － − × ＊ ÷ ／, （ ）). A factor written straight before
  // "(" multiplies it, as in "12(52+13)". Anything else fails the parse.
  static std::optional<Formula> Parse(std::string_view text);

  // The value with every reference resolved by `reference`; none when a reference is unknown
  // (the resolver gives none), for a division by zero, or for a result that is not finite.
  using Resolver = std::function<std::optional<double>(const std::string& name)>;
  std::optional<double> Evaluate(const Resolver& reference) const;

  // The referenced column headers, in the order written (repeats kept).
  std::vector<std::string> References() const;

 private:
  enum class Op { Number, Reference, Add, Subtract, Multiply, Divide, Negate };
  struct Step {
    Op op;
    double number = 0;
    std::string name;
  };
  std::vector<Step> steps_;
  friend class FormulaParser;
};

// A cell's text read as a number: leading blanks, a sign, digits (commas between digits are
// thousands separators), an optional fraction; whatever follows is ignored. Text that does not
// start with a number reads as 0.
double CellNumber(std::string_view text);

// `value` rounded to `decimals` places (-3 to 3; negative rounds to tens, hundreds,
// thousands) and written with exactly max(decimals, 0) fraction digits, grouped by "," when
// `thousands` is set.
std::string NumberText(double value, int decimals, bool thousands);

}  // namespace velnor
