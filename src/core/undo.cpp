#include "core/undo.h"

namespace velnor {

// Not built yet: tells the user there is nothing it can undo.
void Undo(Workspace& ws) {
  ws.notices.TrayBalloon("不能撤销", "当前不能撤销，因为尚未有更名记录或更名记录已被删除！",
                         BalloonIcon::Warning);
}

}  // namespace velnor
