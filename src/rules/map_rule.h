// Renaming from a list (对照表): each row the list names gets the new name the list gives it;
// rows it does not name keep theirs. A run of it alone previews, executes and is undone like a
// run of any tab; a chain takes it as one of its steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/notices.h"
#include "core/workspace.h"
#include "rules/name_map.h"
#include "rules/rule.h"

namespace velnor {

// A list read once, before a run, as the rule of that run: the run of the list alone and a
// chain's list step both take their rule from here. A list names files on disk, so a row is
// matched by its original name or full path, never by a name a chain's earlier step produced
// (that one exists nowhere yet); a row the list does not name keeps the name it was handed.
// A plain list gives its names to the ticked rows in list order.
class NameMapRun {
 public:
  explicit NameMapRun(NameMap map);

  // The rule for one run; the lines taken are counted anew from here. The rule refers to this
  // object, which outlives the run.
  std::unique_ptr<TabRule> MakeRule();
  // After the run: which lines no row took (how many, and the first few) as a popup.
  void TellUnmatched(Notices& notices) const;

 private:
  NameMap map_;
  std::vector<char> used_;
  bool made_ = false;
};

// Runs the list in the file `path` over the ticked rows. A file that cannot be read or is
// malformed is refused before anything is touched: false, and `why` names the line. Lines no
// row took are told after the run.
bool RunNameMap(Workspace& ws, RunMode mode, const std::string& path, std::string* why);

}  // namespace velnor
