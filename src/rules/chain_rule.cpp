#include "rules/chain_rule.h"

#include "metavars/meta_variables.h"
#include "rules/engine.h"
#include "rules/rule_table.h"
#include "rules/tag_rule.h"
#include "tabs/catalogue.h"

namespace velnor {

namespace {

// A step's options in a workspace of its own: its factory reads them there, its rule for each
// row through the row's options.
struct StepRule {
  std::unique_ptr<Workspace> options;
  std::unique_ptr<TabRule> rule;
};

class ChainRule : public TabRule {
 public:
  explicit ChainRule(std::vector<StepRule> steps) : steps_(std::move(steps)) {}

  void BeginRows(const Workspace& ws, const std::vector<RowId>& rows, RunMode mode) override {
    for (StepRule& s : steps_) s.rule->BeginRows(ws, rows, mode);
  }

  RuleOutcome Apply(RowContext& row) override {
    std::string name = row.name;
    bool writesShownName = false;
    for (StepRule& s : steps_) {
      RowContext step = row;
      step.name = name;
      // A name kept as bytes is that only until a step has given it a new text.
      if (name != row.name) step.storedName.clear();
      step.options = &s.options->panel;
      RuleOutcome outcome = s.rule->Apply(step);
      // A file a step could not read fails the row, as it does alone.
      if (outcome.kind == RuleOutcome::Kind::Done) return outcome;
      // A step that yields no name leaves the one it was given.
      if (outcome.name.empty()) continue;
      writesShownName = writesShownName || outcome.writesShownName;
      name = std::move(outcome.name);
      if (s.rule->ExpandsMetaVariablesNow(s.options->panel)) name = ExpandMetaVariables(name, row.path);
    }
    RuleOutcome outcome = RuleOutcome::NewName(std::move(name));
    outcome.writesShownName = writesShownName;
    return outcome;
  }

  void AfterRow() override {
    for (StepRule& s : steps_) s.rule->AfterRow();
  }

 private:
  std::vector<StepRule> steps_;
};

class ChainEngine : public RuleEngine {
 public:
  explicit ChainEngine(const std::vector<ChainStep>& steps) : steps_(steps) {}

 protected:
  std::unique_ptr<TabRule> MakeRule(Workspace& ws, int, RunMode mode) override {
    if (ws.list.RowCount() == 0) return nullptr;
    if (!ws.panel.Flag(kColumnMenuItems[0])) ws.panel.Set(kColumnMenuItems[0], "真");
    std::vector<StepRule> rules;
    for (const ChainStep& step : steps_) {
      StepRule s{std::make_unique<Workspace>(ws.notices), nullptr};
      s.options->configFolder = ws.configFolder;
      for (const auto& [name, value] : step.values)
        if (s.options->panel.Has(name)) s.options->panel.Set(name, value);
      s.rule = RuleFactoryForTab(step.tab)(*s.options, mode);
      if (!s.rule) return nullptr;  // the step's rule has told the user why
      rules.push_back(std::move(s));
    }
    return std::make_unique<ChainRule>(std::move(rules));
  }

 private:
  const std::vector<ChainStep>& steps_;
};

}  // namespace

std::string ChainStepProblem(const ChainStep& step) {
  const int tab = step.tab;
  bool names = (tab >= kTabIncrement && tab <= kTabInsert) || tab == kTabPinyin ||
               tab == kTabContent || tab == kTabRegex;
  if (tab == kTabTags) {
    PanelState options;
    for (const auto& [name, value] : step.values)
      if (options.Has(name)) options.Set(name, value);
    names = ReadTagOperation(options) == kTagRead;
  }
  if (names) return {};
  const std::string caption = tab >= 0 && tab < kPanelTabCount ? Tab(tab).caption : "?";
  return "方案“" + step.name + "”（" + caption + "）会直接改动文件而不是给出新名称，不能放进方案链！";
}

bool RunChain(Workspace& ws, RunMode mode, const std::vector<ChainStep>& steps, std::string* why) {
  if (steps.empty()) {
    if (why) *why = "方案链中没有方案！";
    return false;
  }
  for (const ChainStep& step : steps) {
    if (std::string problem = ChainStepProblem(step); !problem.empty()) {
      if (why) *why = problem;
      return false;
    }
  }
  ChainEngine engine(steps);
  // A name-producing run: its final names show and are checked as the replace tab's are.
  std::string label = "方案链：";
  for (std::size_t i = 0; i < steps.size(); ++i) label += (i ? "、" : "") + steps[i].name;
  RenameRun(ws, engine, mode, kTabReplace, label);
  return true;
}

}  // namespace velnor
