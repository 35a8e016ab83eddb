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
