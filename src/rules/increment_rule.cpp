#include "rules/increment_rule.h"

#include <algorithm>
#include <climits>

#include "platform/chinese.h"
#include "platform/text.h"
#include "rules/file_name.h"

namespace velnor {
namespace {

// No name on any file system is longer than this many bytes; a larger zero count would only
// build a giant text that no rename could use.
constexpr std::int64_t kMaxZeroCount = 255;

std::int64_t ClampToInt32(std::int64_t v) {
  return std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX);
}

std::string Letters(std::int64_t n, bool upper) {
  std::string out;
  char base = upper ? 'A' : 'a';
  while (n > 0) {
    std::int64_t r = n % 26;
    out.insert(out.begin(), r == 0 ? static_cast<char>(base + 25) : static_cast<char>(base + r - 1));
    if (r == 0) n -= 1;
    n /= 26;
  }
  return out;
}

std::string Digits(std::int64_t n, std::int64_t zeroCount, bool equalWidth) {
  std::string digits = std::to_string(n);
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  if (zeroCount > 0) digits.insert(0, static_cast<std::size_t>(zeroCount), '0');
  if (negative) digits.insert(0, "-");
  if (equalWidth) {
    std::size_t keep = static_cast<std::size_t>(std::max<std::int64_t>(zeroCount, 0) + 1);
    if (digits.size() > keep) digits.erase(0, digits.size() - keep);
  }
  return digits;
}

std::string Numerals(std::int64_t n, const IncrementOptions& o) {
  bool simplified = !o.traditional;
  auto spell = [&](std::int64_t v) {
    return o.amount ? NumberToChineseAmount(v, simplified) : NumberToChineseNumerals(v, simplified);
  };
  std::string zero = spell(0);
  std::string out;
  for (std::int64_t i = 0; i < o.zeroCount; ++i) out += zero;
  return out + spell(n);
}

std::string WithNumber(const std::string& part, const std::string& number, bool numberLeft) {
  return numberLeft ? number + part : part + number;
}

std::string NewPart(int mode, const std::string& oldPart, const std::string& newText,
                    const std::string& number, bool numberLeft) {
  switch (mode) {
    case kPartOldNumbered:
      return WithNumber(oldPart, number, numberLeft);
    case kPartNewNumbered:
      return WithNumber(newText, number, numberLeft);
    case kPartNew:
      return newText;
    default:
      return oldPart;
  }
}

int PartMode(const PanelState& panel, const char* oldRadio, const char* newRadio,
             const char* fixedRadio) {
  if (panel.Flag(oldRadio)) return kPartOldNumbered;
  if (panel.Flag(newRadio)) return kPartNewNumbered;
  if (panel.Flag(fixedRadio)) return kPartNew;
  return kPartKeep;
}

class IncrementTabRule : public TabRule {
 public:
  explicit IncrementTabRule(IncrementOptions options)
      : options_(std::move(options)), counter_(options_.start) {}
  RuleOutcome Apply(RowContext& row) override {
    return RuleOutcome::NewName(IncrementRule(row.name, counter_, options_));
  }
  bool ExpandsMetaVariables() const override { return true; }
  // Every processed row uses up its number, whatever became of its rename.
  void AfterRow() override { counter_ += options_.step; }

 private:
  IncrementOptions options_;
  std::int64_t counter_;
};

}  // namespace

std::string IncrementNumberText(std::int64_t n, const IncrementOptions& o) {
  std::string number;
  if (o.letters)
    number = Letters(n, o.upper);
  else if (o.upper)
    number = Numerals(n, o);
  else
    number = Digits(n, o.zeroCount, o.equalWidth);
  if (!o.extra.empty()) number = o.extraLeft ? o.extra + number : number + o.extra;
  return number;
}

std::string IncrementRule(std::string_view name, std::int64_t n, const IncrementOptions& o) {
  // Both parts kept: the name as it is. Splitting and joining would drop the dot of a name
  // that ends in one ('a.'), and rename the file.
  if (o.mainMode == kPartKeep && o.extensionMode == kPartKeep) return std::string(name);
  SplitName parts = SplitFileName(name);
  auto part = [&](int mode, const std::string& oldPart, const std::string& newText) {
    bool numbered = mode == kPartOldNumbered || mode == kPartNewNumbered;
    return NewPart(mode, oldPart, newText, numbered ? IncrementNumberText(n, o) : std::string(),
                   o.numberLeft);
  };
  std::string main = part(o.mainMode, parts.main, o.newMain);
  std::string extension = part(o.extensionMode, parts.extension, o.newExtension);
  // Unlike the other rules' join, an empty main name leaves the extension alone, without a dot;
  // but a kept empty main name ('.profile') keeps its dot, or a hidden file would come to light.
  if (!main.empty() && !extension.empty()) return main + "." + extension;
  if (o.mainMode == kPartKeep && !extension.empty()) return "." + extension;
  // A kept empty extension after a final dot ('a.') keeps the dot, as in the other rules.
  if (o.extensionMode == kPartKeep && parts.dot && extension.empty() && !main.empty())
    return main + ".";
  return main + extension;
}

IncrementOptions ReadIncrementOptions(const PanelState& panel) {
  IncrementOptions o;
  o.mainMode = PartMode(panel, "单选框原前缀递增", "单选框新前缀递增", "单选框前缀统一");
  o.newMain = panel.Get("编辑框新前缀");
  o.extensionMode = PartMode(panel, "单选框原后缀递增", "单选框新后缀递增", "单选框后缀统一");
  o.newExtension = panel.Get("编辑框新后缀");
  o.start = ClampToInt32(panel.Number("编辑框数字起始值"));
  o.step = ClampToInt32(panel.Number("编辑框数字间隔值"));
  o.zeroCount = std::min(panel.Number("编辑框数字位数"), kMaxZeroCount);
  o.letters = panel.Flag("选择框递增字母");
  o.upper = panel.Flag("选择框递增大写");
  o.equalWidth = panel.Flag("选择框数位相等");
  o.amount = panel.Flag("选择框数字到金额");
  o.traditional = panel.Flag("选择框数字到繁体");
  o.numberLeft = panel.Flag("选择框递增左边");
  o.extra = panel.Get("编辑框附加的文本");
  o.extraLeft = panel.Flag("选择框附加于左边");
  return o;
}

std::unique_ptr<TabRule> MakeIncrementRule(Workspace& ws, RunMode) {
  return std::make_unique<IncrementTabRule>(ReadIncrementOptions(ws.panel));
}

}  // namespace velnor
