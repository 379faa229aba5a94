#include "shared/ui_metrics.h"

#include <QFontMetrics>
#include <cmath>

QFont uiFont(const QString& family, double points, bool bold) {
    // MS Sans Serif is narrower than Arial's stand-ins; Liberation Sans Narrow keeps the longest
    // row captions whole in their boxes.
    QFont font(family == QLatin1String("MS Sans Serif") ? QStringLiteral("Liberation Sans Narrow")
                                                        : QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

QFont fittingFont(const QFont& font, const QString& text, int width) {
    // A line edit keeps a few pixels of margin on each side.
    if (QFontMetrics(font).horizontalAdvance(text) + 4 <= width) return font;
    QFont narrow = font;
    narrow.setFamily(QStringLiteral("Liberation Sans Narrow"));
    return narrow;
}
