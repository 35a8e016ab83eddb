/*
 * Draws the program glyph with QPainter on a 48-unit design grid that is scaled to any size.
 * AppIcon renders it into one transparent pixmap for each listed size.
 */
#include "shell/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velnor {
namespace {

constexpr qreal kDesign = 48;  // the glyph's own coordinates

// A page with its top-right corner cut by 5 units, ruled every 4 units from 8 below its top while
// the rule stays more than 2 above its bottom; each 20-high sheet gets three rules.
void Sheet(QPainter& p, const QRectF& r, const QColor& paper) {
  const qreal fold = 5;
  QPainterPath page(r.topLeft());
  page.lineTo(r.right() - fold, r.top());
  page.lineTo(r.right(), r.top() + fold);
  page.lineTo(r.bottomRight());
  page.lineTo(r.bottomLeft());
  page.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(paper);
  p.drawPath(page);
  p.setPen(QPen(QColor(0x9d, 0xb9, 0xdc), 1.2));
  for (qreal y = r.top() + 8; y < r.bottom() - 2; y += 4)
    p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

}  // namespace

void PaintAppGlyph(QPainter& p, qreal size) {
  // Saved and restored so the scale, pens and brushes set here do not leak into the caller's
  // painter.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / kDesign, size / kDesign);
  QLinearGradient tile(0, 0, 0, kDesign);
  tile.setColorAt(0, QColor(0x5b, 0x9b, 0xe0));
  tile.setColorAt(1, QColor(0x1d, 0x5f, 0xb0));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(1, 1, kDesign - 2, kDesign - 2), 9, 9);
  Sheet(p, QRectF(7, 9, 15, 20), QColor(0xe8, 0xf0, 0xfa));
  Sheet(p, QRectF(26, 19, 15, 20), QColor(0xff, 0xff, 0xff));
  // The arrow from the old name to the new one.
  p.setPen(QPen(QColor(0xff, 0xb3, 0x2e), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath bend(QPointF(14, 32));
  bend.quadTo(QPointF(15, 41), QPointF(24, 40));
  p.drawPath(bend);
  p.drawPolyline(QPolygonF({QPointF(20.5, 36.5), QPointF(24, 40), QPointF(20.5, 43.5)}));
  p.restore();
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    // Filled first because a new QPixmap's contents are undefined; this keeps the tile's rounded
    // corners clear.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    PaintAppGlyph(p, size);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace velnor
