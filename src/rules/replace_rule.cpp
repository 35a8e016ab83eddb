#include "rules/replace_rule.h"

#include "platform/text.h"
#include "rules/file_name.h"

namespace velnor {

std::string ReplaceRule(std::string_view name, const ReplaceOptions& o) {
  if (o.source.empty()) return {};
  // Matches start on character boundaries only: an ASCII source never matches the second byte
  // of a Chinese character.
  return EditTarget(name, o.target, [&](const std::string& part) {
    return ReplaceText(part, o.source, o.replacement, o.count, o.caseSensitive);
  });
}

ReplaceOptions ReadReplaceOptions(const PanelState& panel) {
  ReplaceOptions o;
  o.target = ReadNameTarget(panel, "单选框替换文件名", "单选框替换主名");
  o.source = panel.Get("编辑框替换源");
  o.replacement = panel.Get("编辑框替换标");
  o.caseSensitive = panel.Flag("选择框替换区分大小写");
  o.count = panel.Number("编辑框替换次数");
  return o;
}

std::unique_ptr<TabRule> MakeReplaceRule(Workspace&, RunMode) {
  return std::make_unique<PerRowNameRule<&ReadReplaceOptions, &ReplaceRule, true>>();
}

}  // namespace velnor
