// Secondary windows (find, export, print, about, the whole text of a notice) open centred over
// the window they belong to, the first time they show; after that where the user left them.
#pragma once

class QWidget;

namespace velnor {

// Shows, raises and activates `window`; the first time, centred over `owner`'s window and kept
// on `owner`'s screen.
void ShowCompanion(QWidget* window, const QWidget* owner);

}  // namespace velnor
