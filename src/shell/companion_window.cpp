/*
 * Shows secondary windows and places each one only once, marked by a dynamic property stored on
 * the window itself.
 */
#include "shell/companion_window.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velnor {

void ShowCompanion(QWidget* window, const QWidget* owner) {
  constexpr const char* kPlaced = "velnorPlaced";
  if (!window->property(kPlaced).toBool() && owner) {
    window->setProperty(kPlaced, true);
    window->adjustSize();
    const QWidget* top = owner->window();
    QRect frame(QPoint(), window->size());
    frame.moveCenter(top->geometry().center());
    if (const QScreen* screen = top->screen()) {
      const QRect room = screen->availableGeometry();
      // The max keeps the lower bound at or below the upper one for std::clamp when the window is
      // wider than the screen's free area; the window then sticks to the left edge.
      frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
      frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
    }
    window->move(frame.topLeft());
  }
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace velnor
