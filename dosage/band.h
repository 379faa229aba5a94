#pragma once

#include <QString>
#include <array>
#include <optional>

#include "dosage/exact_figures.h"

// The values from lo to hi, both ends included; an absent end is open.
struct BandRange {
    std::optional<double> lo;
    std::optional<double> hi;

    bool isOpen() const { return !lo && !hi; }
    // A missing value is inside an open range only. An infinite DI is above every upper end.
    bool contains(const std::optional<double>& value) const;
    bool operator==(const BandRange&) const = default;
};

// A target band of the field: a DI range and a CD range, compared on exact values, so a DI of
// exactly 4 is inside "4.00 or less".
struct Band {
    BandRange di;
    BandRange cd;

    bool contains(const ExactFigures& figures) const;
    bool operator==(const Band&) const = default;
};

// "Classic: DI 4.00 or less".
Band classicBand();
// "Dual qualifier: DI 4.00 or less and CD 1.25 or less".
Band dualQualifierBand();

// The caption of a band: the preset names above, or "DI 1.00 to 4.00, CD 0.50 or more",
// "CD 1.25 or less", "Any figures" for one open on every side.
QString bandCaption(const Band& band);

// The text of an end of a band as its box and the settings write it: as short as the number
// allows ("4", "1.25"); empty for an open end.
QString bandEndText(const std::optional<double>& end);

// Why the band cannot be used ("DI: the lower end 4.5 is above the upper end 4"), or empty.
QString bandError(const Band& band);

// The command-line form, also the form kept in the settings: "classic", "dual", or ranges
// "DI:lo-hi,CD:lo-hi" in either order, either one left out, either end left empty ("DI:-4",
// "CD:-0.5-", "CD:-1--0.25").
struct BandParse {
    Band band;
    QString error;  // empty when the text is a usable band
};
BandParse parseBand(const QString& text);

// The band that four boxes give, in the order DI from, DI to, CD from, CD to: an empty text (once
// trimmed) is an open end. error names the first end that is no number (as "DI from: \"x\" is
// not a number"; that end is left open) or else the band's own problem as "Band ..." (bandError);
// empty for a usable band.
BandParse parseBandEnds(const std::array<QString, 4>& ends);

// The command-line form of a band; parseBand gives the band back.
QString bandSpec(const Band& band);
