// The program's glyph: two file sheets joined by an arrow on a rounded blue tile. Drawn in code,
// so every size is sharp and no picture file has to travel with the program.
#pragma once

#include <QIcon>

class QPainter;

namespace velnor {

// Paints the glyph into the square (0, 0, size, size).
void PaintAppGlyph(QPainter& p, qreal size);
// The window and tray icon, in the usual sizes.
QIcon AppIcon();

}  // namespace velnor
