/*
 * Turns a dosage grid into whole-number column sums, and those sums into unrounded CD and DI or,
 * by way of dosageFigures, into the window's texts.
 */
#include "dosage/exact_figures.h"

#include <cmath>
#include <limits>

#include "shared/number_text.h"

Profile profileOf(const DosageGrid& grid) {
    Profile profile{};
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 7; ++r)
            profile[static_cast<size_t>(c)] += static_cast<qint64>(
                std::llround(textToNumber(grid[static_cast<size_t>(5 * r + c)])));
    return profile;
}

DosageFigures dosageFiguresOf(const Profile& profile) {
    DosageGrid grid;
    // A column of 0 may stay empty, since dosageFigures reads an empty cell as 0.
    for (std::size_t c = 0; c < 5; ++c)
        if (profile[c] > 0) grid[c] = QString::number(profile[c]);
    return dosageFigures(grid);
}

ExactFigures exactFigures(const Profile& profile) {
    const auto [b, i, c, s, p] = profile;
    ExactFigures figures;
    const qint64 total = b + i + c + s + p;
    if (total == 0) return figures;
    figures.cd = static_cast<double>(2 * b + i - s - 2 * p) / static_cast<double>(total);
    // Both sides of the DI are doubled so that half of C stays whole: 4-5-12-1-0 gives 30 / 14,
    // shown by exactText as 2.1429.
    const qint64 stamina = c + 2 * s + 2 * p;
    figures.di = stamina == 0
                     ? std::numeric_limits<double>::infinity()
                     : static_cast<double>(2 * b + 2 * i + c) / static_cast<double>(stamina);
    return figures;
}

QString exactText(const std::optional<double>& value) {
    if (!value) return QString();
    if (std::isinf(*value)) return QStringLiteral("inf");
    QString text = QString::number(*value, 'f', 4);
    // A small negative such as -0.00003 rounds to zero but keeps its sign, which is dropped here.
    if (text == QLatin1String("-0.0000")) text.remove(0, 1);
    return text;
}
