// The system commands of the main menu: the file-manager entries that start the program on a
// clicked file or folder, and the power actions with their question and failure notice.
#pragma once

#include <string>

#include "core/notices.h"
#include "platform/power.h"

namespace velnor {

// Writes the file-manager entries for `programPath` (absolute) and says how it went.
void AddContextMenuEntry(Notices& notices, const std::string& programPath);
// Removes them and says how it went.
void RemoveContextMenuEntry(Notices& notices);

// "关机", "重启", "注销", "休眠", "冬眠".
std::string PowerActionName(PowerKind kind);

// Asks first unless `noQuestion` ("以上操作都不予询问" is marked); `ctrlHeld` forces the action
// and says so in the question. A refusal by the system is reported as a balloon. True when the
// action was started.
bool RunPowerAction(PowerKind kind, bool ctrlHeld, bool noQuestion, Notices& notices,
                    PowerBackend& backend);

// The notes on the power actions, as a tips popup.
void ShowPowerNotes(Notices& notices);

}  // namespace velnor
