#include "rules/chain_rule.h"

#include <optional>
#include <utility>

#include "metavars/meta_variables.h"
#include "rules/engine.h"
#include "rules/map_rule.h"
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
    // Each step is handed the row itself, with the name so far and the step's options, and the
    // row goes back as it came: the engine compares the result with the name on disk.
    const PanelState* options = row.options;
    std::optional<std::string> original;  // kept aside once a step has given another name
    std::string stored;  // a name kept as bytes is that only until a step gives it a new text
    std::optional<RuleOutcome> failed;
    bool writesShownName = false;
    for (StepRule& s : steps_) {
      row.options = &s.options->panel;
      RuleOutcome outcome = s.rule->Apply(row);
      // A file a step could not read fails the row, as it does alone.
      if (outcome.kind == RuleOutcome::Kind::Done) {
        failed = std::move(outcome);
        break;
      }
      writesShownName = writesShownName || outcome.writesShownName;
      // A step that yields no name leaves the one it was given.
      if (outcome.name.empty()) continue;
      std::string name = std::move(outcome.name);
      // A name without the byte of "[" holds no placeholder: most names pass every step so.
      if (name.find('[') != std::string::npos && s.rule->ExpandsMetaVariablesNow(s.options->panel))
        name = ExpandMetaVariables(name, row.path);
      if (name == row.name) continue;
      if (!original) {
        original = std::move(row.name);
        stored = std::exchange(row.storedName, {});
      }
      row.name = std::move(name);
    }
    row.options = options;
    if (original) row.storedName = std::move(stored);
    if (failed) {
      if (original) row.name = std::move(*original);
      return std::move(*failed);
    }
    RuleOutcome outcome = RuleOutcome::NewName(
        original ? std::exchange(row.name, std::move(*original)) : row.name);
    outcome.writesShownName = writesShownName;
    return outcome;
  }

  void AfterRow() override {
    for (StepRule& s : steps_) s.rule->AfterRow();
  }

 private:
  std::vector<StepRule> steps_;
};

// The lists of a chain's list steps, read before the run; null for the other steps.
using StepLists = std::vector<std::unique_ptr<NameMapRun>>;

class ChainEngine : public RuleEngine {
 public:
  ChainEngine(const std::vector<ChainStep>& steps, StepLists& lists)
      : steps_(steps), lists_(lists) {}

 protected:
  std::unique_ptr<TabRule> MakeRule(Workspace& ws, int, RunMode mode) override {
    if (ws.list.RowCount() == 0) return nullptr;
    if (!ws.panel.Flag(kColumnMenuItems[0])) ws.panel.Set(kColumnMenuItems[0], "真");
    std::vector<StepRule> rules;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      const ChainStep& step = steps_[i];
      StepRule s{std::make_unique<Workspace>(ws.notices), nullptr};
      s.options->configFolder = ws.configFolder;
      for (const auto& [name, value] : step.values)
        if (s.options->panel.Has(name)) s.options->panel.Set(name, value);
      s.rule = lists_[i] ? lists_[i]->MakeRule() : RuleFactoryForTab(step.tab)(*s.options, mode);
      if (!s.rule) return nullptr;  // the step's rule has told the user why
      rules.push_back(std::move(s));
    }
    return std::make_unique<ChainRule>(std::move(rules));
  }

 private:
  const std::vector<ChainStep>& steps_;
  StepLists& lists_;
};

}  // namespace

ChainStep NameMapStep(std::string path) { return {"对照表", -1, {}, std::move(path)}; }

std::string ChainStepProblem(const ChainStep& step) {
  if (step.IsList()) return {};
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
    if (why) *why = kEmptyChainText;
    return false;
  }
  for (const ChainStep& step : steps) {
    if (std::string problem = ChainStepProblem(step); !problem.empty()) {
      if (why) *why = problem;
      return false;
    }
  }
  StepLists lists(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].IsList()) continue;
    NameMap map;
    if (!ReadNameMap(steps[i].mapFile, map, why)) return false;
    lists[i] = std::make_unique<NameMapRun>(std::move(map));
  }
  ChainEngine engine(steps, lists);
  // A name-producing run: its final names show and are checked as the replace tab's are.
  std::string label = "方案链：";
  for (std::size_t i = 0; i < steps.size(); ++i) label += (i ? "、" : "") + steps[i].name;
  RenameRun(ws, engine, mode, kTabReplace, label);
  for (const auto& list : lists)
    if (list) list->TellUnmatched(ws.notices);
  return true;
}

}  // namespace velnor
