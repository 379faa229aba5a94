#include "shared/ui_metrics.h"

#include <QFontMetrics>
#include <cmath>

namespace {

#ifdef Q_OS_WIN
// Windows has the classic faces themselves; MS Sans Serif is a bitmap face that Windows draws
// with its outline twin.
const QString kArialFace = QStringLiteral("Arial");
const QString kSansSerifFace = QStringLiteral("Microsoft Sans Serif");
const QString kNarrowFace = QStringLiteral("Arial Narrow");
#else
// MS Sans Serif is narrower than Arial's stand-ins; Liberation Sans Narrow keeps the longest
// row captions whole in their boxes.
const QString kArialFace = QStringLiteral("Liberation Sans");
const QString kSansSerifFace = QStringLiteral("Liberation Sans Narrow");
const QString kNarrowFace = QStringLiteral("Liberation Sans Narrow");
#endif

// A line edit keeps a few pixels of margin on each side.
bool fits(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font).horizontalAdvance(text) + 4 <= width;
}

}  // namespace

QFont uiFont(const QString& family, double points, bool bold) {
    QFont font(family == QLatin1String("MS Sans Serif") ? kSansSerifFace : kArialFace);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

QFont fittingFont(const QFont& font, const QString& text, int width) {
    if (fits(font, text, width)) return font;
    QFont narrow = font;
    narrow.setFamily(kNarrowFace);
    // A system without the narrow face gives another in its place, which may be wider: the text
    // is then made smaller until it shows whole.
    while (!fits(narrow, text, width) && narrow.pixelSize() > 8)
        narrow.setPixelSize(narrow.pixelSize() - 1);
    return narrow;
}
