#include "input/drop.h"

#include "input/fill_list.h"

namespace velnor {

// For now a drop adds exactly the dropped paths.
void DropItems(Workspace& ws, const std::vector<std::string>& paths) {
  if (!ws.task.TryBegin(TaskKind::Filling)) {
    ws.task.IsBusy(ws.notices);
    return;
  }
  FillList(ws, paths, FillSource::Drop);
  ws.task.End();
}

}  // namespace velnor
