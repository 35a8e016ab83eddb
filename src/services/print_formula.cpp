/*
 * Parses arithmetic formulas into postfix steps and evaluates them, and converts between cell text
 * and printed numbers. FormulaParser is a recursive-descent parser: Sum, Product, Signed and
 * Factor give * and / priority over + and -, and each level appends a step to the Formula being
 * built once its operands are in place. Evaluate runs those steps over a value stack and asks the
 * caller's resolver for each bracketed reference. CellNumber reads the leading number of a cell's
 * text, and NumberText rounds and formats a result for display.
 */
#include "services/print_formula.h"

#include <cmath>
#include <cstdio>

#include "platform/text.h"

namespace velnor {
namespace {

// Deep enough for any formula typed by hand, shallow enough that a pasted wall of "(" cannot
// exhaust the stack.
constexpr int kMaxDepth = 100;

// Maps one multi-byte spelling of an operator, parenthesis or blank to the ASCII character the
// parser works with; the full-width space maps to ' ', which SkipBlanks treats as a blank.
struct Spelling {
  const char* text;
  char op;  // the ASCII form
};
// Sources are compiled to GB18030, so these are the internal forms.
constexpr Spelling kSpellings[] = {
    {"＋", '+'}, {"－", '-'}, {"−", '-'}, {"×", '*'}, {"＊", '*'}, {"÷", '/'},
    {"／", '/'}, {"（", '('}, {"）", ')'}, {"　", ' '},
};

}  // namespace

// Holds one forward pass over the text: pos_ only moves forward, and out_ points at the steps of
// the Formula that Run is building, so every grammar level appends to the same list.
class FormulaParser {
 public:
  explicit FormulaParser(std::string_view text) : text_(text) {}

  // Succeeds only when the whole text is one sum; a trailing ")" as in "1+2)" leaves Peek non-zero
  // and the parse fails. "2+3*4" yields the steps 2 3 4 * +.
  std::optional<Formula> Run() {
    Formula f;
    out_ = &f.steps_;
    if (!Sum(0) || Peek() != 0) return std::nullopt;
    return f;
  }

 private:
  // The next symbol in its ASCII form without consuming it: an operator or parenthesis, 'n' for
  // a number, '[' for a reference, 0 at the end, '?' for anything else.
  char Peek() {
    SkipBlanks();
    if (pos_ >= text_.size()) return 0;
    char c = text_[pos_];
    // A digit or '.' only starts a number; Number decides afterwards whether it really is one.
    if ((c >= '0' && c <= '9') || c == '.') return 'n';
    if (c == '[' || c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')') return c;
    // Multi-byte forms are tried only after the ASCII ones; a full-width space never gets here
    // because SkipBlanks has already consumed it.
    std::size_t len;
    char op = Spelled(&len);
    return op ? op : '?';
  }
  // Consumes the symbol Peek saw: the byte length of a multi-byte spelling, else one byte. Numbers
  // and references are not taken here; Number and Reference move pos_ themselves.
  void Take() {
    std::size_t len = 1;
    if (Spelled(&len) == 0) len = 1;
    pos_ += len;
  }
  // Writes *len only on a match, which is why Take presets len to 1 before calling.
  char Spelled(std::size_t* len) const {
    for (const Spelling& s : kSpellings) {
      std::string_view form(s.text);
      if (text_.substr(pos_, form.size()) == form) {
        *len = form.size();
        return s.op;
      }
    }
    return 0;
  }
  void SkipBlanks() {
    while (pos_ < text_.size()) {
      if (text_[pos_] == ' ' || text_[pos_] == '\t') {
        ++pos_;
        continue;
      }
      std::size_t len;
      if (Spelled(&len) != ' ') return;
      pos_ += len;
    }
  }

  void Emit(Formula::Op op) { out_->push_back({op, 0, {}}); }

  // Left-associative: each operator is emitted after its right operand, so "8-3-2" becomes 8 3 - 2
  // - and gives 3.
  bool Sum(int depth) {
    if (!Product(depth)) return false;
    for (char c = Peek(); c == '+' || c == '-'; c = Peek()) {
      Take();
      if (!Product(depth)) return false;
      Emit(c == '+' ? Formula::Op::Add : Formula::Op::Subtract);
    }
    return true;
  }

  // The same loop one level tighter than Sum, so in "2+3*4" the multiplication is emitted before
  // the addition.
  bool Product(int depth) {
    if (!Signed(depth)) return false;
    for (;;) {
      char c = Peek();
      if (c == '*' || c == '/') {
        Take();
        if (!Signed(depth)) return false;
        Emit(c == '*' ? Formula::Op::Multiply : Formula::Op::Divide);
      } else if (c == '(') {
        // "12(52+13)": a factor written against a parenthesis multiplies it.
        if (!Signed(depth)) return false;
        Emit(Formula::Op::Multiply);
      } else {
        return true;
      }
    }
  }

  // Each leading sign costs one level of depth, so a run of signs is bounded like a run of
  // parentheses. "+" emits nothing and "-" emits Negate after its operand, so "--2" gives 2.
  bool Signed(int depth) {
    char c = Peek();
    if (c == '+' || c == '-') {
      if (depth >= kMaxDepth) return false;
      Take();
      if (!Signed(depth + 1)) return false;
      if (c == '-') Emit(Formula::Op::Negate);
      return true;
    }
    return Factor(depth);
  }

  // Fails on anything but a number, a reference or "(": an empty formula, an operator with no
  // operand, or a stray ")".
  bool Factor(int depth) {
    switch (Peek()) {
      case 'n':
        return Number();
      case '[':
        return Reference();
      case '(':
        if (depth >= kMaxDepth) return false;
        Take();
        if (!Sum(depth + 1) || Peek() != ')') return false;
        Take();
        return true;
      default:
        return false;
    }
  }

  // Digits accumulate as value*10+digit and the fraction by a shrinking scale: "12.5" gives 12,
  // then 12 + 5×0.1. "5." and ".5" both count as numbers, since one side has digits.
  bool Number() {
    double value = 0;
    bool digits = false;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + (text_[pos_++] - '0');
      digits = true;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      double scale = 0.1;
      for (; pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; ++pos_) {
        value += (text_[pos_] - '0') * scale;
        scale /= 10;
        digits = true;
      }
    }
    // "1.2.3" or a lone "." is no number.
    if (!digits || (pos_ < text_.size() && text_[pos_] == '.')) return false;
    out_->push_back({Formula::Op::Number, value, {}});
    return true;
  }

  bool Reference() {
    // Walked by characters: "]" may be the second byte of a two-byte character.
    std::size_t close = pos_ + 1;
    while (close < text_.size() && text_[close] != ']') close += CharLengthAt(text_, close);
    // An unclosed "[" or an empty "[]" fails; otherwise the step carries the text between the
    // brackets as the header to look up.
    if (close >= text_.size() || close == pos_ + 1) return false;
    out_->push_back({Formula::Op::Reference, 0, std::string(text_.substr(pos_ + 1, close - pos_ - 1))});
    pos_ = close + 1;
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::vector<Formula::Step>* out_ = nullptr;
};

std::optional<Formula> Formula::Parse(std::string_view text) { return FormulaParser(text).Run(); }

// A Formula only gets steps from the parser, which places every operator after its operands. Trace
// of "12(52+13)": 12, 52, 13 pushed; + leaves 12, 65; * leaves 780.
std::optional<double> Formula::Evaluate(const Resolver& reference) const {
  std::vector<double> stack;
  for (const Step& s : steps_) {
    switch (s.op) {
      case Op::Number:
        stack.push_back(s.number);
        continue;
      case Op::Reference: {
        std::optional<double> v = reference(s.name);
        if (!v) return std::nullopt;
        stack.push_back(*v);
        continue;
      }
      case Op::Negate:
        stack.back() = -stack.back();
        continue;
      default:
        break;
    }
    // Binary operators: b, the right operand, is popped first and the result replaces a in place.
    double b = stack.back();
    stack.pop_back();
    double& a = stack.back();
    switch (s.op) {
      case Op::Add: a += b; break;
      case Op::Subtract: a -= b; break;
      case Op::Multiply: a *= b; break;
      default:
        // Division by an exact zero gives no value rather than an infinity.
        if (b == 0) return std::nullopt;
        a /= b;
    }
  }
  // A default Formula with no steps, or a result that overflowed to infinity, gives no value.
  if (stack.size() != 1 || !std::isfinite(stack.back())) return std::nullopt;
  return stack.back();
}

std::vector<std::string> Formula::References() const {
  std::vector<std::string> names;
  for (const Step& s : steps_)
    if (s.op == Op::Reference) names.push_back(s.name);
  return names;
}

// Builds a clean digit string for ToReal: "  -1,234.5kg" collects "-1234.5". A comma is dropped
// only between digits after at least one digit, so ",5" and "-,5" stop at the comma.
double CellNumber(std::string_view text) {
  std::string digits;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) digits += text[i++];
  auto isDigit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  for (; i < text.size(); ++i) {
    if (isDigit(i)) {
      digits += text[i];
    } else if (text[i] == ',' && isDigit(i + 1) && !digits.empty() && digits.back() != '-' &&
               digits.back() != '+') {
      continue;  // a thousands separator
    } else {
      break;
    }
  }
  // The fraction is read even with no integer digits, so ".5" and "-.5" are numbers.
  if (i < text.size() && text[i] == '.') {
    digits += '.';
    for (++i; isDigit(i); ++i) digits += text[i];
  }
  return ToReal(digits);
}

// With decimals -2 and 1234.5: unit 100, scaled 12.345, rounded to 12, value 1200, printed with
// "%.0f" as "1200" and grouped as "1,200".
std::string NumberText(double value, int decimals, bool thousands) {
  if (!std::isfinite(value)) return {};
  int shown = decimals > 0 ? decimals : 0;
  // Rounded here, half away from zero for every count of places: printf would round an exact
  // half to even (6.5 to "6"). A value within 1e-7 of a half is taken as one, so 2.675, which
  // is stored as a little less, still gives 2.68.
  const double unit = std::pow(10.0, decimals >= 0 ? decimals : -decimals);
  const double scaled = decimals >= 0 ? value * unit : value / unit;
  // A scaled value that overflows is printed unrounded.
  if (std::isfinite(scaled)) {
    double whole = std::trunc(scaled);
    // 6.5 at 0 places: trunc gives 6, the remainder 0.5 reaches 0.4999999, so 7; -6.5 becomes -7.
    if (std::fabs(scaled - whole) >= 0.5 - 1e-7) whole += scaled < 0 ? -1 : 1;
    value = decimals >= 0 ? whole / unit : whole * unit;
  }
  // snprintf truncates to the buffer rather than overrunning it; a finite double has at most 309
  // integer digits.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", shown, value);
  std::string text(buf);
  // The sign is set aside so grouping sees only digits, and dropped when rounding left only zeros,
  // as -0.001 at 2 places gives "0.00".
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  if (text.find_first_not_of("0.") == std::string::npos) negative = false;  // no "-0.00"
  if (thousands) {
    std::size_t end = text.find('.');
    if (end == std::string::npos) end = text.size();
    std::string grouped;
    // A comma goes before each digit whose distance to the point is a multiple of three: "1234567"
    // becomes "1,234,567".
    for (std::size_t i = 0; i < end; ++i) {
      if (i > 0 && (end - i) % 3 == 0) grouped += ',';
      grouped += text[i];
    }
    text = grouped + text.substr(end);
  }
  return negative ? "-" + text : text;
}

}  // namespace velnor
