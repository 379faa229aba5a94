/*
 * Paints the icon on a transparent image from back to front: field, shoe, dots, bottom line.
 * Antialiasing stays off so that edges bring in no blended colours outside the palette.
 */
#include "shared/app_icon.h"

#include <QPainter>
#include <QPainterPath>

QImage appIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Only colours of the classic 16-colour palette.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    p.drawRoundedRect(0, 0, 32, 32, 4, 4);
    QPainterPath shoe;
    shoe.moveTo(8, 28);
    shoe.lineTo(8, 14);
    // Starts at (8, 14), where the side line ended, and runs clockwise over the top to (24, 14).
    shoe.arcTo(8, 4, 16, 20, 180, -180);
    shoe.lineTo(24, 28);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(192, 192, 192), 5, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shoe);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    for (int y : {12, 18, 24}) {
        p.drawPoint(8, y);
        p.drawPoint(24, y);
    }
    p.setPen(QPen(QColor(255, 255, 0), 1));
    p.drawLine(4, 30, 28, 30);
    p.end();
    return image;
}
