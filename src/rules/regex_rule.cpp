/*
 * Replaces what a compiled expression matches in the whole name, or in only its main name or
 * extension. For a part, the result is rejoined with the untouched rest through JoinFileName.
 * MakeRegexRule compiles the panel's pattern once per run. RegexTabRule keeps that expression but
 * reads the target and the replacement from the panel for every row.
 */
#include "rules/regex_rule.h"

#include "rules/file_name.h"

namespace velnor {

std::string RegexRule(std::string_view name, int target, RegexWrapper& expression,
                      std::string_view replacement) {
  SplitName parts;
  std::string part;
  // For the whole name, parts stays default and is not used.
  if (target == kTargetWhole) {
    part = std::string(name);
  } else {
    parts = SplitFileName(name);
    part = target == kTargetMain ? parts.main : parts.extension;
  }
  // No match gives an empty name, meaning the row gets no new name.
  if (expression.Execute(part) == 0) return {};
  std::string result = expression.Replace(part, replacement);
  if (target == kTargetWhole) return result;
  return JoinFileName(target, result, parts.main, parts.extension, parts.dot);
}

namespace {

class RegexTabRule : public TabRule {
 public:
  explicit RegexTabRule(RegexWrapper expression) : expression_(std::move(expression)) {}

  RuleOutcome Apply(RowContext& row) override {
    const PanelState& panel = row.Panel();
    // The pattern is fixed for the run, while the target and the replacement follow the panel row
    // by row.
    int target = ReadNameTarget(panel, "单选框正则文件名", "单选框正则主名");
    return RuleOutcome::NewName(
        RegexRule(row.name, target, expression_, panel.Get("编辑框正则_替换")));
  }
  bool ExpandsMetaVariables() const override { return true; }

 private:
  RegexWrapper expression_;
};

}  // namespace

std::unique_ptr<TabRule> MakeRegexRule(Workspace& ws, RunMode) {
  const PanelState& panel = ws.panel;
  std::string pattern = panel.Get("编辑框正则_匹配");
  RegexWrapper expression;
  // The second argument is the negated case-sensitive box.
  if (!expression.Create(pattern, !panel.Flag("选择框正则_区分大小写"),
                         panel.Flag("选择框正则_多行模式"), panel.Flag("选择框正则_全局匹配"))) {
    ws.notices.TrayBalloon("正则表达式有误",
                           "无法使用正则表达式“" + pattern + "”：" + expression.ErrorText() +
                               "\r\n本次未处理任何文件。",
                           BalloonIcon::Error);
    return nullptr;
  }
  return std::make_unique<RegexTabRule>(std::move(expression));
}

}  // namespace velnor
