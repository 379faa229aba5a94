#include "shared/ui_metrics.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace {

// Each face is a list tried in order: the first installed one is taken.
#ifdef Q_OS_WIN
// Windows has the classic faces themselves (MS Sans Serif is a bitmap face that Windows draws
// with its outline twin); the Liberation faces stand in where they are missing, as under Wine.
const QStringList kArialFace{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
const QStringList kSansSerifFace{QStringLiteral("Microsoft Sans Serif"),
                                 QStringLiteral("Liberation Sans Narrow")};
const QStringList kNarrowFace{QStringLiteral("Arial Narrow"),
                              QStringLiteral("Liberation Sans Narrow")};
#else
// MS Sans Serif is narrower than Arial's stand-ins; Liberation Sans Narrow keeps the longest
// row captions whole in their boxes.
const QStringList kArialFace{QStringLiteral("Liberation Sans")};
const QStringList kSansSerifFace{QStringLiteral("Liberation Sans Narrow")};
const QStringList kNarrowFace{QStringLiteral("Liberation Sans Narrow")};
#endif

QString installedFace(const QStringList& faces) {
    for (const QString& face : faces)
        if (QFontDatabase::hasFamily(face)) return face;
    return faces.constFirst();
}

// A line edit keeps a few pixels of margin on each side.
bool fits(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font).horizontalAdvance(text) + 4 <= width;
}

}  // namespace

QFont uiFont(const QString& family, double points, bool bold) {
    QFont font(
        installedFace(family == QLatin1String("MS Sans Serif") ? kSansSerifFace : kArialFace));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

QFont fittingFont(const QFont& font, const QString& text, int width) {
    if (fits(font, text, width)) return font;
    QFont narrow = font;
    narrow.setFamily(installedFace(kNarrowFace));
    // A system without the narrow face gives another in its place, which may be wider: the text
    // is then made smaller until it shows whole.
    while (!fits(narrow, text, width) && narrow.pixelSize() > 8)
        narrow.setPixelSize(narrow.pixelSize() - 1);
    return narrow;
}
