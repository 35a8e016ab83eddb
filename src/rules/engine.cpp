#include "rules/engine.h"

#include <algorithm>
#include <optional>

#include "core/conflicts.h"
#include "core/file_operations.h"
#include "metavars/media_placeholders.h"
#include "metavars/meta_variables.h"
#include "platform/fs.h"
#include "platform/legacy_text.h"
#include "platform/raw_names.h"
#include "rules/rule_table.h"
#include "tabs/catalogue.h"

namespace velnor {

// Every rule but the path tab (which moves files itself) makes one name, and text from a file, a
// tag or a typed box must not move the file elsewhere or put line breaks into its name.
std::string BadNameLine(const std::string& oldName, const std::string& newName) {
  // GB18030 uses these bytes for nothing but the characters themselves, so a byte scan holds.
  for (char c : newName) {
    // The name itself is left out: its line breaks would break the list of failures.
    if ((c >= 0x01 && c <= 0x1F) || c == 0x7F)
      return "【" + oldName + "】无法更名（新名称含有换行符等控制字符）";
  }
  std::string why;
  if (newName.find(kPathSeparator) != std::string::npos) why = "新名称不能含有“/”";
  else if (newName == "." || newName == "..") why = "新名称不能是“.”或“..”";
  if (why.empty()) return {};
  return RenameFailureLine(oldName, newName, why);
}

std::string RenameRowInPlace(Workspace& ws, int row, const std::string& newName) {
  const FileRow old = ws.list.Row(row);
  const std::string& oldName = old.cells[kColName];
  // A name not in UTF-8 is edited as it is shown: left as shown, it keeps its bytes.
  const bool unchanged =
      newName == oldName || (HoldsRawBytes(oldName) && newName == ShownText(oldName));
  if (newName.empty() || unchanged || ws.task.IsBusy(ws.notices)) return {};
  if (std::string bad = BadNameLine(oldName, newName); !bad.empty()) return bad;
  std::string why;
  if (!RenameRowFile(ws, old, newName, &why)) return RenameFailureLine(oldName, newName, why);
  return {};
}

RuleOutcome UnreadableFileOutcome(RowContext& row) {
  if (row.mode != RunMode::Execute) return RuleOutcome::NewName({});
  row.counters.AddProcessed();
  row.counters.AddFailure("【" + row.name + "】无法更名（无法读取文件内容）");
  return RuleOutcome::Handled(0);
}

int ProcessRow(Workspace& ws, TaskState& counters, RunMode mode, int tab, int row,
               TabRule& rule, RenamePlan& plan) {
  return ProcessRowById(ws, counters, mode, tab, ws.list.IdOfRow(row), rule, plan);
}

int ProcessRowById(Workspace& ws, TaskState& counters, RunMode mode, int tab, RowId id,
                   TabRule& rule, RenamePlan& plan, FolderHandles* folders) {
  // One read of the row, and its identity rather than its index for the writes: the window may
  // sort the list or remove a row while the rule works, and the new name must not land in (or
  // the path be built from) another row.
  FileRow current;
  int index;
  // The cells a rule is handed and a rename reads.
  constexpr unsigned kCells = 1u << kColName | 1u << kColFolder | 1u << kColType;
  if (!ws.list.FindRowCells(id, kCells, current, &index)) return 1;
  // The row's texts move into the context; the plan copies them into its own blocks.
  RowContext ctx{ws, counters, mode, tab, index, std::move(current.cells[kColName]),
                 std::move(current.cells[kColFolder]), {}, id, nullptr, {}};
  ctx.path = ctx.folder + ctx.name;
  if (HoldsRawBytes(ctx.name)) {
    ctx.storedName = std::move(ctx.name);
    ctx.name = ShownText(ctx.storedName);
  }

  RuleOutcome outcome = rule.Apply(ctx);
  if (outcome.kind == RuleOutcome::Kind::Done) {
    rule.AfterRow();
    return outcome.result;
  }
  std::string newName = std::move(outcome.name);
  const bool writesShownName = outcome.writesShownName;
  if (rule.ExpandsMetaVariablesNow(ws.panel)) {
    // Only a preview goes through the open folders: an execute may move a folder on the way,
    // and a handle would follow it where the row's path no longer leads.
    if (!folders || mode != RunMode::Preview) {
      newName = ExpandMetaVariables(newName, ctx.path);
    } else {
      // What the placeholders read of the file may have been read ahead on a second thread.
      std::optional<FileTimes> times;
      std::optional<MediaFactsRead> media;
      if (MentionsFileTimes(newName)) times = rule.FileTimesOf(id, ctx.folder, ctx.DiskName(), *folders);
      if (unsigned kinds = MentionedMediaFacts(newName))
        media = rule.MediaFactsOf(id, ctx.folder, ctx.DiskName(), kinds, *folders);
      newName = ExpandMetaVariables(newName, ctx.path, *folders, times ? &*times : nullptr,
                                    media ? &*media : nullptr);
    }
  }
  rule.AfterRow();
  if (!ctx.storedName.empty() && newName == ctx.name && !writesShownName) newName = ctx.storedName;
  const bool noName = newName.empty();
  if (noName) newName = "空";

  if (mode == RunMode::Execute && newName != "空") {
    counters.AddProcessed();
    if (std::string bad = BadNameLine(ctx.name, newName); !bad.empty()) {
      counters.AddFailure(bad);
      return 0;
    }
    plan.push_back({id, ctx.folder, ctx.DiskName(), newName, current.identity});
    return 1;
  }
  counters.AddProcessed();
  ctx.SetCell(kColPreview, newName);
  // No name means the row keeps its own: nothing to check.
  if (mode == RunMode::Preview && !noName)
    plan.push_back({id, ctx.folder, ctx.DiskName(), newName, {}});
  return 1;
}

std::unique_ptr<TabRule> TakeRuleSnapshot(Workspace& ws, int tab, RunMode mode) {
  if (ws.list.RowCount() == 0) return nullptr;
  if (Tab(tab).showsPreviewColumn && !ws.panel.Flag(kColumnMenuItems[0]))
    ws.panel.Set(kColumnMenuItems[0], "真");
  return RuleFactoryForTab(tab)(ws, mode);
}

void RunInstantPreview(Workspace& ws, int tab) {
  ForgetStalePreview(ws, tab);
  if (!ws.panel.Flag("实时预览更名效果(前20条)") || ws.list.RowCount() == 0) return;
  if (tab <= kTabFilter || tab > kTabPath) return;
  std::unique_ptr<TabRule> rule = TakeRuleSnapshot(ws, tab, RunMode::Preview);
  if (rule) {
    // Its own counters: a preview must not disturb those of a run in progress.
    TaskState counters;
    int rows = std::min(20, ws.list.RowCount());
    RenamePlan plan(PlanTexts::Hashed);
    for (int row = 0; row < rows; ++row)
      ProcessRow(ws, counters, RunMode::Preview, tab, row, *rule, plan);
    MarkConflicts(ws, plan);
  }
  ws.Finished(FinishedTask::InstantPreview);
}

std::unique_ptr<TabRule> RuleEngine::MakeRule(Workspace& ws, int tab, RunMode mode) {
  return velnor::TakeRuleSnapshot(ws, tab, mode);
}

std::unique_ptr<RuleSnapshot> RuleEngine::TakeRuleSnapshot(Workspace& ws, int tab, RunMode mode) {
  std::unique_ptr<TabRule> rule = MakeRule(ws, tab, mode);
  rule_ = rule.get();
  return rule;
}

int RuleEngine::ProcessRow(Workspace& ws, RunMode mode, int tab, RowId row,
                           RuleSnapshot& snapshot, RenamePlan& plan) {
  // The run hands back what this engine handed out.
  if (rule_ == nullptr || static_cast<RuleSnapshot*>(rule_) != &snapshot) return 0;
  return ProcessRowById(ws, ws.task, mode, tab, row, *rule_, plan, &folders_);
}

void RunRules(Workspace& ws, RunMode mode) {
  RuleEngine engine;
  RenameRun(ws, engine, mode);
}

}  // namespace velnor
