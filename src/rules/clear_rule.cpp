#include "rules/clear_rule.h"

#include <unicode/uchar.h>

#include "platform/chinese.h"
#include "platform/text.h"
#include "rules/file_name.h"

namespace velnor {
namespace {

struct CharClass {
  bool full = false;  // a multi-byte character
  bool digit = false, letter = false, upper = false, lower = false, symbol = false;
  bool fullSymbol = false;
};

bool IsSymbolByte(unsigned k) {
  return (k >= 0x21 && k <= 0x2F) || (k >= 0x3A && k <= 0x40) || (k >= 0x5B && k <= 0x60) ||
         (k >= 0x7B && k <= 0x7E);
}

CharClass Classify(std::string_view ch) {
  CharClass c;
  c.full = ch.size() > 1;
  // k: the first byte of the character's half-width form (full-width ASCII forms and the
  // ideographic space have one; nothing else does).
  unsigned k = static_cast<unsigned char>(ch[0]);
  if (c.full) {
    std::int32_t cp = CodePointOfChar(ch);
    if (cp >= 0xFF01 && cp <= 0xFF5E)
      k = static_cast<unsigned>(cp - 0xFEE0);
    else if (cp == 0x3000)
      k = 0x20;
    // CJK punctuation (、。《》【】…) has no half-width form here; users clearing full-width
    // symbols expect it gone with the rest. The numerals and marks of that block that belong
    // to words (〇, 々, 〡…) are no symbols.
    else if (cp >= 0x3001 && cp <= 0x303F)
      c.fullSymbol = (U_GET_GC_MASK(cp) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
  }
  c.digit = k >= '0' && k <= '9';
  c.upper = k >= 'A' && k <= 'Z';
  c.lower = k >= 'a' && k <= 'z';
  c.letter = c.upper || c.lower;
  c.symbol = IsSymbolByte(k);
  if (c.full && c.symbol) c.fullSymbol = true;
  return c;
}

bool Removes(const ClearOptions& o, const CharClass& c) {
  if (c.full) {
    if (o.fullAll || (o.fullDigits && c.digit) || (o.fullLetters && c.letter) ||
        (o.fullSymbols && c.fullSymbol))
      return true;
  } else if (o.halfAll || (o.halfDigits && c.digit) || (o.halfLetters && c.letter) ||
             (o.halfSymbols && c.symbol)) {
    return true;
  }
  return (o.upper && c.upper) || (o.lower && c.lower);
}

}  // namespace

std::string ClearRule(std::string_view name, const ClearOptions& o) {
  return EditTarget(name, o.target, [&](const std::string& t) {
    std::string out;
    for (std::size_t i = 0; i < t.size();) {
      std::size_t len = CharLengthAt(t, i);
      std::string_view ch = std::string_view(t).substr(i, len);
      i += len;
      if (!Removes(o, Classify(ch))) out.append(ch);
    }
    return out;
  });
}

ClearOptions ReadClearOptions(const PanelState& panel) {
  ClearOptions o;
  o.target = ReadNameTarget(panel, "单选框清除文件名", "单选框清除主名");
  o.fullAll = panel.Flag("选择框清除全角字符");
  o.fullDigits = panel.Flag("选择框清除全角数字");
  o.fullLetters = panel.Flag("选择框清除全角字母");
  o.fullSymbols = panel.Flag("选择框清除全角符号");
  o.halfAll = panel.Flag("选择框清除半角字符");
  o.halfDigits = panel.Flag("选择框清除半角数字");
  o.halfLetters = panel.Flag("选择框清除半角字母");
  o.halfSymbols = panel.Flag("选择框清除半角符号");
  o.upper = panel.Flag("选择框清除大写字母");
  o.lower = panel.Flag("选择框清除小写字母");
  return o;
}

std::unique_ptr<TabRule> MakeClearRule(Workspace&, RunMode) {
  return std::make_unique<PerRowNameRule<&ReadClearOptions, &ClearRule>>();
}

}  // namespace velnor
