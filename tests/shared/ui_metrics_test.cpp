#include "shared/ui_metrics.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

// A caption keeps its face while it fits, takes the narrow face when it does not, and is made
// smaller, down to 8 px, when even that is too wide: it shows whole wherever it can.
TEST(UiMetrics, AFittingFontShowsTheCaptionWhole) {
    const QString text = QStringLiteral("Sire's Sire's Sire");
    const QFont font = uiFont(QStringLiteral("Arial"), 8.25);
    const int wide = QFontMetrics(font).horizontalAdvance(text) + 4;
    const struct {
        int width;
        bool sameFont;
        bool shows;
    } cases[] = {
        {wide + 40, true, true},     {wide, true, true}, {wide - 6, false, true},
        {wide * 3 / 4, false, true}, {10, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QFont fitting = fittingFont(font, text, c.width);
        EXPECT_EQ(fitting == font, c.sameFont);
        EXPECT_EQ(QFontMetrics(fitting).horizontalAdvance(text) + 4 <= c.width, c.shows);
        EXPECT_GE(fitting.pixelSize(), 8);
        EXPECT_LE(fitting.pixelSize(), font.pixelSize());
        if (!c.shows) EXPECT_EQ(fitting.pixelSize(), 8);
    }
}

}  // namespace
