#include "rules/pinyin_rule.h"

#include "metavars/meta_variables.h"
#include "platform/chinese.h"
#include "platform/text.h"
#include "rules/file_name.h"

namespace velnor {
namespace {

std::string Convert(const std::string& t, const PinyinOptions& o) {
  std::string out;
  bool previousChinese = false;
  std::int64_t index = 0;
  for (std::size_t i = 0; i < t.size(); ++index) {
    std::size_t len = CharLengthAt(t, i);
    std::string_view ch = std::string_view(t).substr(i, len);
    i += len;
    // A character without a reading (a symbol, or one of the few ideographs no Mandarin
    // reading is known for) stays as it is rather than vanish.
    std::string s = GetPinyin(ch);
    if (s.empty()) {
      out.append(ch);
      previousChinese = false;
      continue;
    }
    std::string piece;
    if (o.caseMode == kPinyinEachCapital || (o.caseMode == kPinyinFirstCapital && index == 0)) {
      piece = AsciiUpper(s.substr(0, 1));
      if (!o.initials) piece += s.substr(1);
    } else {
      piece = o.initials ? s.substr(0, 1) : s;
      if (o.caseMode == kPinyinAllUpper) piece = AsciiUpper(piece);
    }
    if (previousChinese) out += o.separator;
    out += piece;
    previousChinese = true;
  }
  return out;
}

}  // namespace

std::string PinyinRule(std::string_view name, const PinyinOptions& o) {
  if (o.target != kTargetExtension)
    return EditTarget(name, o.target, [&](const std::string& t) { return Convert(t, o); });
  // The extension keeps its dot whenever it had one, even if nothing is left of it.
  SplitName parts = SplitFileName(name);
  if (parts.extension.empty()) return parts.main;
  return parts.main + "." + Convert(parts.extension, o);
}

std::string AttachPinyinExtra(const std::string& name, const std::string& extra, int direction) {
  if (extra.empty()) return name;
  if (direction == 1) return name + extra;
  if (direction == 2) return extra + name;
  return name;
}

PinyinOptions ReadPinyinOptions(const PanelState& panel) {
  PinyinOptions o;
  o.target = ReadNameTarget(panel, "单选框拼音文件名", "单选框拼音主名");
  if (panel.Flag("单选框拼音全首大写"))
    o.caseMode = kPinyinFirstCapital;
  else if (panel.Flag("单选框拼音字首大写"))
    o.caseMode = kPinyinEachCapital;
  else if (panel.Flag("单选框拼音全部大写"))
    o.caseMode = kPinyinAllUpper;
  else
    o.caseMode = kPinyinAllLower;
  o.initials = panel.Flag("选择框首拼模式");
  o.separator = panel.Get("编辑框拼音间隔符");
  o.extra = panel.Get("编辑框拼音附加文本");
  o.extraDirection = static_cast<int>(panel.Number("组合框拼音附于方向"));
  return o;
}

namespace {

class PinyinTabRule : public TabRule {
 public:
  RuleOutcome Apply(RowContext& row) override {
    PinyinOptions o = ReadPinyinOptions(row.Panel());
    std::string name = PinyinRule(row.name, o);
    if (o.extraDirection == 1 || o.extraDirection == 2) {
      // Placeholders are expanded in the extra text only, never in the converted name.
      std::string extra = o.extra;
      if (row.Panel().Flag("选择框启用元变量")) extra = ExpandMetaVariables(extra, row.path);
      name = AttachPinyinExtra(name, extra, o.extraDirection);
    }
    return RuleOutcome::NewName(std::move(name));
  }
};

}  // namespace

std::unique_ptr<TabRule> MakePinyinRule(Workspace&, RunMode) {
  return std::make_unique<PinyinTabRule>();
}

}  // namespace velnor
