/*
 * Maps each control-panel tab number to the factory that builds its rule. Any tab number without a
 * case of its own, including unknown ones, gets the factory of a rule that gives every row an
 * empty new name, so the caller is never handed a null factory. ReadNameTarget turns a pair of
 * radio flags into a target code of 0, 1 or 2.
 */
#include "rules/rule_table.h"

#include "rules/append_text_rule.h"
#include "rules/attribute_rule.h"
#include "rules/clear_rule.h"
#include "rules/content_rule.h"
#include "rules/convert_tab_rule.h"
#include "rules/delete_rule.h"
#include "rules/increment_rule.h"
#include "rules/insert_rule.h"
#include "rules/path_rule.h"
#include "rules/pinyin_rule.h"
#include "rules/regex_rule.h"
#include "rules/replace_rule.h"
#include "rules/tag_rule.h"
#include "rules/time_rule.h"

namespace velnor {

namespace {

class EmptyRule : public TabRule {
 public:
  // Ignores the row entirely: every row gets the same empty name outcome.
  RuleOutcome Apply(RowContext&) override { return RuleOutcome::NewName({}); }
};

}  // namespace

std::unique_ptr<TabRule> MakeEmptyRule(Workspace&, RunMode) {
  return std::make_unique<EmptyRule>();
}

// The whole-name radio is checked first, so 0 wins when both flags are set; with neither set the
// result is 2.
int ReadNameTarget(const PanelState& panel, const char* wholeRadio, const char* mainRadio) {
  if (panel.Flag(wholeRadio)) return 0;
  if (panel.Flag(mainRadio)) return 1;
  return 2;
}

RuleFactory RuleFactoryForTab(int tab) {
  switch (tab) {
    case kTabReplace:
      return &MakeReplaceRule;
    case kTabInsert:
      return &MakeInsertRule;
    case kTabRegex:
      return &MakeRegexRule;
    case kTabAttributes:
      return &MakeAttributeRule;
    case kTabTimes:
      return &MakeTimeRule;
    case kTabPath:
      return &MakePathRule;
    case kTabAppendText:
      return &MakeAppendTextRule;
    case kTabTags:
      return &MakeTagRule;
    case kTabIncrement:
      return &MakeIncrementRule;
    case kTabDelete:
      return &MakeDeleteRule;
    case kTabConvert:
      return &MakeConvertRule;
    case kTabClear:
      return &MakeClearRule;
    case kTabPinyin:
      return &MakePinyinRule;
    case kTabContent:
      return &MakeContentRule;
    // Reached for tabs with no rule of their own and for any out-of-range number.
    default:
      return &MakeEmptyRule;
  }
}

}  // namespace velnor
