#pragma once

#include <QString>
#include <optional>

// The value rounded to 15 significant digits in plain decimal: "-" for negatives, at least one
// integer digit, fractional digits only when some remain and without trailing zeros, never an
// exponent. 13.5 -> "13.5", 1.0/12 -> "0.0833333333333333", 0 -> "0".
QString numberToText(double value);

// The leading number of a text: leading spaces skipped, an optional sign, digits, at most one
// "." with digits; reading stops at the first other character. No digits (the empty text
// included) reads 0. " 18" -> 18, "  4.5" -> 4.5.
double textToNumber(const QString& text);

// A whole number as the command line takes one in every argument: an optional minus sign and
// decimal digits, nothing else (no plus sign, no blanks), within 32 bits. nullopt otherwise.
std::optional<qint32> wholeNumber(const QString& text);
