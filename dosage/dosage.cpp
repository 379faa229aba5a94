#include "dosage/dosage.h"

#include <algorithm>
#include <cmath>

#include "shared/number_text.h"

namespace {

const QString kNoFigure = QStringLiteral("   -- ");

// Speed and Stamina: two spaces below 10, one from 10 up, ".0" after a whole number of one
// digit or two.
QString paddedHalf(double x) {
    QString s = (x < 10 ? QStringLiteral("  ") : QStringLiteral(" ")) + numberToText(x);
    if (s.size() == 3) s += QStringLiteral(".0");
    return s;
}

QString centerOfDistribution(double n, double total) {
    // The 0.01 makes a quotient on an exact half hundredth round upwards.
    const double v = n / total;
    const double hundredths = v * 100;
    const double r = std::nearbyint(hundredths + 0.01);
    QString s = numberToText(r / 100);
    if (!s.startsWith(u'-')) s.prepend(u' ');
    if (s.size() == 2) s += QStringLiteral(".00");
    // In the design range a four-character text is always " d.d" or "-d.d"; a whole number of
    // three digits (only from points beyond the design) must not become ten times larger.
    if (s.size() == 4 && s.contains(u'.')) s += u'0';
    return s;
}

QString dosageIndex(double speed, double stamina) {
    if (stamina == 0) return QStringLiteral("  INF");
    // Cut, not rounded: two thirds shows 0.66. In the design range the quotient is below 100
    // and the cut keeps four characters; beyond it (large or negative points) the whole
    // integer part stays, so that no text misstates the size of its value.
    const QString text = numberToText(speed / stamina);
    const qsizetype point = text.indexOf(u'.');
    const qsizetype integerPart = point < 0 ? text.size() : point;
    QString s = text.left(std::max<qsizetype>(4, integerPart));
    if (s.endsWith(u'.')) s.chop(1);
    if (s.size() == 1) s += QStringLiteral(".00");
    if (s.size() == 3 && s.contains(u'.')) s += u'0';
    return u' ' + s;
}

}  // namespace

QString searchName(const QString& chartText) {
    const qsizetype paren = chartText.indexOf(u'(');
    if (paren < 0) return chartText;
    qsizetype end = paren;
    while (end > 0 && chartText[end - 1] == u' ') --end;
    return chartText.left(end);
}

int findChef(const ChefTable& table, const QString& name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return static_cast<int>(i);
    return -1;
}

DosageGrid dosageGrid(const ChefTable& table, const AncestorNames& chartTexts) {
    DosageGrid grid;
    for (int k = 0; k < 7; ++k) {
        const int row = findChef(table, searchName(chartTexts[k]));
        if (row < 0) continue;
        const ChefRow& chef = table[static_cast<std::size_t>(row)];
        for (int c = 0; c < 5; ++c) {
            const qint32 points = chef.points[c];
            if (points > 0) grid[5 * k + c] = QString::number(points * kAncestorWeights[k]);
        }
    }
    return grid;
}

DosageFigures dosageFigures(const DosageGrid& grid) {
    DosageFigures figures;
    QString& total = figures[5];
    QString& cd = figures[6];
    QString& di = figures[7];
    QString& speed = figures[8];
    QString& stamina = figures[9];

    // Each figure is read back from the texts written before it, as the cells would be.
    for (int c = 0; c < 5; ++c) {
        double sum = 0;
        for (int r = 0; r < 7; ++r) sum += textToNumber(grid[5 * r + c]);
        figures[c] = numberToText(sum);
    }

    double sum = 0;
    for (int c = 0; c < 5; ++c) sum += textToNumber(figures[c]);
    total = u' ' + numberToText(sum);

    const double b = textToNumber(figures[0]);
    const double i = textToNumber(figures[1]);
    const double c = textToNumber(figures[2]);
    const double s = textToNumber(figures[3]);
    const double p = textToNumber(figures[4]);
    speed = paddedHalf(b + i + c * 0.5);
    stamina = paddedHalf(p + s + c * 0.5);

    const double n = std::nearbyint(2 * (b - p) + (i - s));

    const double totalPoints = textToNumber(total);
    if (totalPoints == 0) {
        cd = kNoFigure;
        di = kNoFigure;
        return figures;
    }
    cd = centerOfDistribution(n, totalPoints);
    di = dosageIndex(textToNumber(speed), textToNumber(stamina));
    return figures;
}
