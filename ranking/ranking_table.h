#pragma once

#include <QString>
#include <Qt>
#include <optional>
#include <vector>

#include "dosage/band.h"
#include "ranking/ranking.h"

// The columns a table of candidates can show.
enum class RankColumn {
    Id,
    Name,
    Age,
    Sire,
    SiresSire,
    DamSire,
    SiresSiresSire,
    SiresDamSire,
    DamSiresSire,
    DamsDamSire,
    B,
    I,
    C,
    S,
    P,
    Total,
    CD,
    DI,
    Speed,
    Stamina,
    Duplicates,
};

// The columns for the kind of candidates: mares show their ID, name and age first; a stallion
// is the foal's Sire column. Then the seven ancestors in chart order, the ten figures and the
// duplicated ancestors.
std::vector<RankColumn> rankingColumns(CandidateKind kind);

// "ID", "Mare", "Age", "Sire", "Sire's Sire", ..., "B", ..., "Total", "CD", "DI", "Speed",
// "Stamina", "Duplicates".
QString columnHeading(RankColumn column);

// Whether the column holds figures (sorted as numbers and aligned right).
bool isNumericColumn(RankColumn column);

// The text a cell shows: names as read, figure texts without their padding ("--" for no CD or
// DI, "INF" for a DI without stamina), the duplicated ancestors as "2x3 NAME; 3x3 OTHER".
QString cellText(const RankingRow& row, RankColumn column);

// The number a numeric column sorts by (exact CD and DI; Speed and Stamina from the profile;
// for Duplicates the sum of the closest duplicate's two generations), or none for "--" (and for
// an age that is no number, and a foal without duplicates).
std::optional<double> sortKey(const RankingRow& row, RankColumn column);

// Which rows a table shows. The band applies to the exact DI and CD, its ends included; a row
// without that figure ("--") fails any end on it. An infinite DI passes every lower end and
// fails every upper one.
struct RankingFilter {
    Band band;
    bool noCloseDuplicates = false;  // a row passes with no duplicate closer than 3x3
    QString text;  // a row passes when its candidate or an ancestor contains it, any case

    bool accepts(const RankingRow& row) const;
};

// The indices of the rows that pass filter, in the order of column: numbers (and Duplicates by
// closeness) as numbers, names
// without regard to case, rows without a number ("--") after all others in both orders; equal
// keys keep the rows' order.
std::vector<int> arrangeRows(const RankingRows& rows, const RankingFilter& filter,
                             RankColumn column, Qt::SortOrder order);

// The rows at indices with a heading line, as CSV (RFC 4180: fields holding a comma, a double
// quote or a line break are quoted, quotes doubled; lines end in CRLF).
QString csvText(const RankingRows& rows, const std::vector<int>& indices,
                const std::vector<RankColumn>& columns);

// The same as tab-separated text for the clipboard: a heading line, lines ending in LF, tabs and
// line breaks inside a field turned into spaces.
QString tsvText(const RankingRows& rows, const std::vector<int>& indices,
                const std::vector<RankColumn>& columns);

// Writes text as UTF-8 to path, replacing the file only once all of it is written. Throws
// FileError naming the file when it cannot be written.
void writeTextFile(const QString& path, const QString& text);
