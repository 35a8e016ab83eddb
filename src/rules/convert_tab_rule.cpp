#include "rules/convert_tab_rule.h"

#include "rules/file_name.h"

namespace velnor {

std::string ConvertRule(std::string_view name, int target, const ConvertOptions& options) {
  if (name.empty()) return {};
  return EditTarget(name, target,
                    [&](const std::string& part) { return ConvertText(part, options); });
}

ConvertOptions ReadConvertOptions(const PanelState& panel) {
  ConvertOptions o;
  o.digitMode = static_cast<int>(panel.Number("组合框数字到汉字"));
  o.letterCaseMode = static_cast<int>(panel.Number("组合框字母大小写"));
  o.chineseMode = static_cast<int>(panel.Number("组合框汉字大小写"));
  o.codeMode = static_cast<int>(panel.Number("组合框内码转换"));
  const auto garbled = panel.Number("组合框乱码编码");
  if (garbled > 0 && garbled <= static_cast<int>(LegacyEncoding::EucKr))
    o.garbled = static_cast<LegacyEncoding>(garbled);
  o.head = panel.Get("编辑框头连接符");
  o.tail = panel.Get("编辑框尾连接符");
  return o;
}

namespace {

class ConvertTabRule : public TabRule {
 public:
  explicit ConvertTabRule(ConvertOptions options) : options_(std::move(options)) {}
  RuleOutcome Apply(RowContext& row) override {
    int target = ReadNameTarget(row.Panel(), "单选框转换文件名", "单选框转换主名");
    if (options_.codeMode == kCodeRepairGarbled && row.DiskName() != row.name) {
      // A name kept as bytes is repaired whole: its new name is its decoding, written even
      // where that is the text the list shows for it. Bytes the chosen encoding does not hold
      // leave it as it is.
      std::optional<std::string> decoded = RepairedName(row.DiskName(), options_.garbled);
      if (!decoded) return RuleOutcome::NewName(row.name);
      ConvertOptions rest = options_;
      rest.codeMode = 0;
      RuleOutcome outcome = RuleOutcome::NewName(ConvertRule(*decoded, target, rest));
      outcome.writesShownName = true;
      return outcome;
    }
    return RuleOutcome::NewName(ConvertRule(row.name, target, options_));
  }

 private:
  ConvertOptions options_;
};

}  // namespace

std::unique_ptr<TabRule> MakeConvertRule(Workspace& ws, RunMode) {
  return std::make_unique<ConvertTabRule>(ReadConvertOptions(ws.panel));
}

}  // namespace velnor
