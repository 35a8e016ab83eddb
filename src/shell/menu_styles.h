// The six colour schemes of the menu bar and its menus ("&7、选择菜单的显示风格").
#pragma once

#include <QString>

class QMenuBar;

namespace velnor {

// The style sheet of scheme `style` (1 to 6); any other number gives scheme 1.
QString MenuStyleSheet(int style);

// Puts scheme `style` on the bar and on every menu under it, pop-ups included (the list's
// pop-up menu and the tray menu are menus of the bar).
void ApplyMenuStyle(QMenuBar* bar, int style);

}  // namespace velnor
