#include "shared/ui_metrics.h"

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
