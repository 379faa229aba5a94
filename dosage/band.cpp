/*
 * Tests a foal's DI and CD against a band of two ranges, and turns bands into captions and
 * command-line text and back. Both parsers fill a Band and then pass it through bandError, so a
 * bad text comes back as an error string beside the band, not as an exception. Presets are
 * recognised by comparing whole bands, so ranges typed by hand that equal one get its caption and
 * its short name.
 */
#include "dosage/band.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

// The exact figures are quotients of whole numbers, each rounded once to the nearest double, and a
// bound is a decimal rounded once to the nearest double; equal rationals give equal doubles, so a
// figure that equals a bound exactly compares equal to it.
bool BandRange::contains(const std::optional<double>& value) const {
    if (!value) return isOpen();
    if (lo && *value < *lo) return false;
    if (hi && *value > *hi) return false;
    return true;
}

// Both ranges must hold: under the dual band, DI 4 with CD 1.25 passes and DI 4 with CD 1.3 does
// not.
bool Band::contains(const ExactFigures& figures) const {
    return di.contains(figures.di) && cd.contains(figures.cd);
}

// The empty braces leave CD open at both ends, so a missing CD passes too.
Band classicBand() { return Band{{std::nullopt, 4.0}, {}}; }

Band dualQualifierBand() { return Band{{std::nullopt, 4.0}, {std::nullopt, 1.25}}; }

namespace {

// Two decimals at least, more when the bound has them: 4 gives "4.00", 1.255 gives "1.255".
QString boundText(double value) {
    const QString shortest = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = shortest.indexOf(QLatin1Char('.'));
    // "1.255" has its dot at 1, so 5 - 1 - 1 = 3 decimals and is kept whole; "0.5" has one and
    // goes on to become "0.50".
    if (dot >= 0 && shortest.size() - dot - 1 > 2) return shortest;
    return QString::number(value, 'f', 2);
}

// The range must have at least one end: the last return reads lo without a check. bandCaption
// skips open ranges for this reason.
QString rangeCaption(const QString& figure, const BandRange& range) {
    if (range.lo && range.hi)
        return QStringLiteral("%1 %2 to %3")
            .arg(figure, boundText(*range.lo), boundText(*range.hi));
    if (range.hi) return QStringLiteral("%1 %2 or less").arg(figure, boundText(*range.hi));
    return QStringLiteral("%1 %2 or more").arg(figure, boundText(*range.lo));
}

QString rangeError(const QString& figure, const BandRange& range) {
    // Equal ends are allowed, so DI:4-4 is a band of the single value 4.
    if (range.lo && range.hi && *range.lo > *range.hi)
        return QStringLiteral("%1: the lower end %2 is above the upper end %3")
            .arg(figure, bandEndText(range.lo), bandEndText(range.hi));
    return QString();
}

}  // namespace

QString bandEndText(const std::optional<double>& end) {
    // The shortest digits read back as the same double, and the 'f' format keeps out exponents,
    // which the pattern in parseBand does not accept.
    return end ? QString::number(*end, 'f', QLocale::FloatingPointShortest) : QString();
}

QString bandCaption(const Band& band) {
    if (band == classicBand()) return QStringLiteral("Classic: DI 4.00 or less");
    if (band == dualQualifierBand())
        return QStringLiteral("Dual qualifier: DI 4.00 or less and CD 1.25 or less");
    QStringList parts;
    if (!band.di.isOpen()) parts << rangeCaption(QStringLiteral("DI"), band.di);
    if (!band.cd.isOpen()) parts << rangeCaption(QStringLiteral("CD"), band.cd);
    return parts.isEmpty() ? QStringLiteral("Any figures") : parts.join(QStringLiteral(", "));
}

QString bandError(const Band& band) {
    const QString di = rangeError(QStringLiteral("DI"), band.di);
    return di.isEmpty() ? rangeError(QStringLiteral("CD"), band.cd) : di;
}

BandParse parseBand(const QString& text) {
    BandParse result;
    const QString spec = text.trimmed();
    if (spec.compare(QLatin1String("classic"), Qt::CaseInsensitive) == 0) {
        result.band = classicBand();
        return result;
    }
    if (spec.compare(QLatin1String("dual"), Qt::CaseInsensitive) == 0) {
        result.band = dualQualifierBand();
        return result;
    }
    // A number may carry a minus sign, so "-0.5-1" is -0.5 to 1 and "-1" is open below, up to 1.
    static const QRegularExpression part(
        QStringLiteral("^(DI|CD):(-?\\d+(?:\\.\\d+)?)?-(-?\\d+(?:\\.\\d+)?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    bool seen[2] = {false, false};
    // An empty text still gives one empty piece, which fails the pattern, so it is an error and
    // not an open band.
    const QStringList pieces = spec.split(QLatin1Char(','));
    for (const QString& raw : pieces) {
        const QString piece = raw.trimmed();
        const QRegularExpressionMatch m = part.match(piece);
        if (!m.hasMatch()) {
            result.error =
                QStringLiteral(
                    "band \"%1\": expected classic, dual or DI:lo-hi,CD:lo-hi (\"%2\" is "
                    "not a range such as DI:1-4, DI:-4 or CD:0.5-)")
                    .arg(text, piece);
            return result;
        }
        const bool isDi = m.captured(1).compare(QLatin1String("DI"), Qt::CaseInsensitive) == 0;
        // The range itself cannot show that it was given, since "DI:-" leaves it open; hence the
        // separate flags.
        if (seen[isDi ? 0 : 1]) {
            result.error =
                QStringLiteral("band \"%1\": %2 is given twice").arg(text, isDi ? "DI" : "CD");
            return result;
        }
        seen[isDi ? 0 : 1] = true;
        BandRange& range = isDi ? result.band.di : result.band.cd;
        if (!m.captured(2).isEmpty()) range.lo = m.captured(2).toDouble();
        if (!m.captured(3).isEmpty()) range.hi = m.captured(3).toDouble();
    }
    // Checked once all pieces are read. The band stays filled in when this fails, so callers must
    // look at error before using it.
    const QString error = bandError(result.band);
    if (!error.isEmpty()) result.error = QStringLiteral("band \"%1\": %2").arg(text, error);
    return result;
}

QString bandSpec(const Band& band) {
    if (band == classicBand()) return QStringLiteral("classic");
    if (band == dualQualifierBand()) return QStringLiteral("dual");
    QStringList parts;
    if (!band.di.isOpen())
        parts << QStringLiteral("DI:%1-%2").arg(bandEndText(band.di.lo), bandEndText(band.di.hi));
    if (!band.cd.isOpen())
        parts << QStringLiteral("CD:%1-%2").arg(bandEndText(band.cd.lo), bandEndText(band.cd.hi));
    // An open band still needs a text that parseBand accepts: "DI:-" matches with both ends empty.
    return parts.isEmpty() ? QStringLiteral("DI:-") : parts.join(QLatin1Char(','));
}

BandParse parseBandEnds(const std::array<QString, 4>& ends) {
    static const char* const kCaptions[4] = {"DI from", "DI to", "CD from", "CD to"};
    BandParse result;
    // The order must match kCaptions and the caller's four texts, as one index serves all three.
    std::optional<double>* endOf[4] = {&result.band.di.lo, &result.band.di.hi, &result.band.cd.lo,
                                       &result.band.cd.hi};
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const QString text = ends[i].trimmed();
        if (text.isEmpty()) continue;
        bool ok = false;
        const double value = text.toDouble(&ok);
        // A bad end does not stop the loop: later ends are still stored, but only the first error
        // is kept.
        if (ok)
            *endOf[i] = value;
        else if (result.error.isEmpty())
            result.error =
                QStringLiteral("%1: \"%2\" is not a number").arg(QLatin1String(kCaptions[i]), text);
    }
    if (result.error.isEmpty()) {
        const QString problem = bandError(result.band);
        if (!problem.isEmpty()) result.error = QStringLiteral("Band ") + problem;
    }
    return result;
}
