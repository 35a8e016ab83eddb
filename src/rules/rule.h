// The frame every tab's rule plugs into: a rule object is the tab's snapshot for one run.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/rename_run.h"
#include "core/row_read_ahead.h"
#include "core/workspace.h"
#include "metavars/media_placeholders.h"

namespace velnor {

// One row as the engine hands it to a rule.
struct RowContext {
  Workspace& ws;
  TaskState& counters;  // the run's counters (a throwaway set for instant previews)
  RunMode mode;
  int tab;
  int row;
  std::string name;    // column 0
  std::string folder;  // column 8, ending with the separator
  std::string path;    // folder + name, as the disk has it
  RowId id = 0;        // the row itself, wherever a sort or removal moves it meanwhile
  // The options the rule reads for this row: the panel's, or a step of a chain's own.
  const PanelState* options = nullptr;
  // The name as the disk holds it where that differs from `name`: a name not in UTF-8 keeps its
  // bytes (raw_names.h), while rules work on the text the list shows for it.
  std::string storedName;

  const PanelState& Panel() const { return options ? *options : ws.panel; }
  // The name for work on the disk.
  const std::string& DiskName() const { return storedName.empty() ? name : storedName; }

  // Writes a cell of this row (not of whatever row now stands at its old index).
  void SetCell(int column, std::string text) const {
    ws.list.SetCellOfRow(id, column, std::move(text));
  }
};

struct RuleOutcome {
  enum class Kind {
    Name,  // `name` is the row's new name ("" when the rule yields none)
    Done,  // the rule did its own work and counted it; `result` is the row's result
  };
  Kind kind = Kind::Name;
  std::string name;
  int result = 1;
  // A row whose name is kept as bytes and comes out as the text shown for it keeps its bytes,
  // unless the rule says that text is to be written (the repair of garbled names).
  bool writesShownName = false;

  static RuleOutcome NewName(std::string n) { return {Kind::Name, std::move(n), 1}; }
  static RuleOutcome Handled(int r) { return {Kind::Done, {}, r}; }
};

class TabRule : public RuleSnapshot {
 public:
  virtual RuleOutcome Apply(RowContext& row) = 0;
  // Keeps the rows of a preview of many rows, whose file times placeholders may then ask for
  // (a rule that overrides this calls it too).
  void BeginRows(const Workspace& ws, const std::vector<RowId>& rows, RunMode mode) override;
  // The times of a row's file for its placeholders: read ahead on a second thread in a
  // preview of many rows, else read here.
  FileTimes FileTimesOf(RowId id, const std::string& folder, const std::string& name,
                        FolderHandles& folders);
  // The media facts among `kinds` of a row's file for its placeholders, read ahead likewise
  // (for the kinds the first row asked; a row that asks for others reads them here).
  MediaFactsRead MediaFactsOf(RowId id, const std::string& folder, const std::string& name,
                              unsigned kinds, FolderHandles& folders);
  // Tabs 1, 2, 6 and 12 expand placeholders in their result when the panel says so.
  virtual bool ExpandsMetaVariables() const { return false; }
  // Whether this row's result is to be expanded: the panel's box is read again only after a
  // change of the panel.
  bool ExpandsMetaVariablesNow(const PanelState& panel) {
    return ExpandsMetaVariables() &&
           expand_.Get(panel, [](const PanelState& p) { return p.Flag("选择框启用元变量"); });
  }
  // Called after every processed row, whatever became of it (the numbering counter moves).
  virtual void AfterRow() {}

 private:
  PanelCached<bool> expand_;
  const FileList* list_ = nullptr;
  const std::vector<RowId>* rows_ = nullptr;  // the run's, for the length of its row loop
  std::unique_ptr<RowReadAhead<FileTimes>> times_;
  std::unique_ptr<RowReadAhead<MediaFactsRead>> media_;
};

// A rule that reads its options from the panel for every row and only computes the new name:
// `Read`(panel) gives the options, `Compute`(name, options) the name. The options read for one
// row serve the next ones while no panel value has changed since.
template <auto Read, auto Compute, bool kExpandsMetaVariables = false>
class PerRowNameRule : public TabRule {
 public:
  RuleOutcome Apply(RowContext& row) override {
    return RuleOutcome::NewName(Compute(row.name, options_.Get(row.Panel(), Read)));
  }
  bool ExpandsMetaVariables() const override { return kExpandsMetaVariables; }

 private:
  PanelCached<decltype(Read(std::declval<const PanelState&>()))> options_;
};

// A tab's rule, taken with the options that are read once per run; null when the options
// cannot be used (the rule has told the user why).
using RuleFactory = std::unique_ptr<TabRule> (*)(Workspace& ws, RunMode mode);

// The NameTarget of a tab from its three radios.
int ReadNameTarget(const PanelState& panel, const char* wholeRadio, const char* mainRadio);

}  // namespace velnor
