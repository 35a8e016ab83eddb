#include "rules/engine.h"

#include "metavars/meta_variables.h"
#include "platform/fs.h"
#include "rules/rule_table.h"

namespace velnor {

int ProcessRow(Workspace& ws, TaskState& counters, RunMode mode, int tab, int row,
               TabRule& rule) {
  // One read of the row, and its identity rather than its index for the writes: the window may
  // sort the list or remove a row while the rule works, and the new name must not land in (or
  // the path be built from) another row.
  FileRow current = ws.list.Row(row);
  RowContext ctx{ws, counters, mode, tab, row, std::move(current.cells[kColName]),
                 std::move(current.cells[kColFolder]), {}, current.id};
  ctx.path = ctx.folder + ctx.name;

  RuleOutcome outcome = rule.Apply(ctx);
  if (outcome.kind == RuleOutcome::Kind::Done) {
    rule.AfterRow();
    return outcome.result;
  }
  std::string newName = std::move(outcome.name);
  if (rule.ExpandsMetaVariables() && ws.panel.Flag("选择框启用元变量"))
    newName = ExpandMetaVariables(newName, ctx.path);
  rule.AfterRow();
  if (newName.empty()) newName = "空";

  if (mode == RunMode::Execute && newName != "空") {
    counters.AddProcessed();
    if (!RenamePath(ctx.path, ctx.folder + newName)) {
      counters.AddFailure("【" + ctx.name + "】更改到【" + newName + "】");
      return 0;
    }
    ws.record.RecordNameChange(ctx.id, ctx.name);
    ctx.SetCell(kColName, newName);
    return 1;
  }
  counters.AddProcessed();
  ctx.SetCell(kColPreview, newName);
  return 1;
}

std::unique_ptr<TabRule> TakeRuleSnapshot(Workspace& ws, int tab, RunMode mode) {
  if (ws.list.RowCount() == 0) return nullptr;
  // Numbering is judged by its preview, so the preview column comes into view.
  if (tab == kTabIncrement && !ws.panel.Flag("文件预览")) ws.panel.Set("文件预览", "真");
  return RuleFactoryForTab(tab)(ws, mode);
}

void RunInstantPreview(Workspace& ws, int tab) {
  if (!ws.panel.Flag("实时预览更名效果(前20条)") || ws.list.RowCount() == 0) return;
  if (tab <= kTabFilter || tab > kTabPath) return;
  std::unique_ptr<TabRule> rule = TakeRuleSnapshot(ws, tab, RunMode::Preview);
  if (rule) {
    // Its own counters: a preview must not disturb those of a run in progress.
    TaskState counters;
    int rows = std::min(20, ws.list.RowCount());
    for (int row = 0; row < rows; ++row)
      ProcessRow(ws, counters, RunMode::Preview, tab, row, *rule);
  }
  AutoFitColumns(ws);
}

std::unique_ptr<RuleSnapshot> RuleEngine::TakeRuleSnapshot(Workspace& ws, int tab,
                                                           RunMode mode) {
  return velnor::TakeRuleSnapshot(ws, tab, mode);
}

int RuleEngine::ProcessRow(Workspace& ws, RunMode mode, int tab, int row,
                           RuleSnapshot& snapshot) {
  return velnor::ProcessRow(ws, ws.task, mode, tab, row, static_cast<TabRule&>(snapshot));
}

void RunRules(Workspace& ws, RunMode mode) {
  RuleEngine engine;
  RenameRun(ws, engine, mode);
}

}  // namespace velnor
