#pragma once

#include <QString>
#include <QStringList>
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
    // Not in a window's table: the exact DI and CD of the command line's CSV (exactText).
    DiExact,
    CdExact,
    // The breeder's note on the candidate (RankingSource::appendNote); a window adds it.
    Note,
    // Two generations ahead (RankingSource::daughterOf): how many stallions give the daughter of
    // the row's candidate a foal that the band keeps, and the best of them with that foal's CD
    // and DI ("NAME: CD 0.52, DI 2.10"); a window adds them.
    DaughterMatesInBand,
    DaughterBest,
    // The same best as the command line's CSV gives it: the name, the CD and the DI texts.
    DaughterBestName,
    DaughterBestCd,
    DaughterBestDi,
};

// The columns for the kind of candidates: mares show their ID, name and age first; a stallion
// is the foal's Sire column. Then the seven ancestors in chart order, the ten figures and the
// duplicated ancestors.
std::vector<RankColumn> rankingColumns(CandidateKind kind);

// "ID", "Mare", "Age", "Sire", "Sire's Sire", ..., "B", ..., "Total", "CD", "DI", "Speed",
// "Stamina", "Duplicates", "diExact", "cdExact", "Note", "Daughter: mates in band", "Daughter:
// best", "daughterBest", "daughterBestCd", "daughterBestDi".
QString columnHeading(RankColumn column);

// Whether the column holds figures (sorted as numbers and aligned right).
bool isNumericColumn(RankColumn column);

// Appends to text the text a cell shows, made from the row's numbers and its source: names as
// read, figure texts as dosageFigures gives them without their padding ("--" for no CD or DI,
// "INF" for a DI without stamina), the duplicated ancestors as "2x3 NAME; 3x3 OTHER", the exact
// DI and CD with four decimals. Every table, copy, export and command-line output of ranking
// rows takes its texts from here.
void appendCellText(QString& text, const RankingSource& source, const RankingRow& row,
                    RankColumn column);
// The same as a text of its own.
QString cellText(const RankingSource& source, const RankingRow& row, RankColumn column);

// The cells of row in columns, each as cellText gives it.
QStringList cellTexts(const RankingSource& source, const RankingRow& row,
                      const std::vector<RankColumn>& columns);

// The columns of a foal in the command line's CSV, after the candidate's: the seven ancestors,
// the ten figures, the exact DI and CD, the duplicates.
std::vector<RankColumn> foalCsvColumns();

// The daughters' columns of the command line's CSV: the count, the best's name, CD and DI.
std::vector<RankColumn> daughterCsvColumns();

// The number a numeric column sorts by (exact CD and DI; Speed and Stamina from the profile;
// for Duplicates the sum of the closest duplicate's two generations), or none for "--" (and for
// an age that is no number, and a foal without duplicates).
std::optional<double> sortKey(const RankingSource& source, const RankingRow& row,
                              RankColumn column);

// The settings key of the band that best mates and best mares keep, in bandSpec's form: both
// windows share it (a breeder aims at the same figures whichever side is fixed), and other
// tables of foals filter by it.
inline const QString kRankingBandKey = QStringLiteral("ranking/band");

// Which rows a table shows. The band applies to the exact DI and CD, its ends included; a row
// without that figure ("--") fails any end on it. An infinite DI passes every lower end and
// fails every upper one.
struct RankingFilter {
    Band band;
    bool noCloseDuplicates = false;  // a row passes with no duplicate closer than 3x3
    QString text;  // a row passes when its candidate or an ancestor contains it, any case
    bool showLeftOut = true;  // false: a row whose candidate the marks leave out fails

    // The indices of the rows that pass, in their order.
    std::vector<int> passing(const RankingSource& source, const RankingRows& rows) const;
    // Whether a row passes all but the text, which needs the rows together: a row made and
    // written one at a time passes when this holds and the text is empty.
    bool passesAllButText(const RankingSource& source, const RankingRow& row) const;
};

// The indices of the rows that pass filter, in the order of column: numbers (and Duplicates by
// closeness) as numbers, names
// without regard to case, rows without a number ("--") after all others in both orders; equal
// keys keep the rows' order.
std::vector<int> arrangeRows(const RankingSource& source, const RankingRows& rows,
                             const RankingFilter& filter, RankColumn column, Qt::SortOrder order);

// Every CD lies from -2 (all points in P) to 2 (all in B).
inline constexpr double kLowestFoalCd = -2;
inline constexpr double kHighestFoalCd = 2;

// The CD that best first measures from: targetCd where one is set, else the middle of the band's
// CD range, an open end taken at the CD's own limit (so a band without a CD range gives 0).
double bestFirstCd(const Band& band, std::optional<double> targetCd = std::nullopt);

// What best first sorts a row by, smallest first: a row with a CD before one without ("--"), a
// row inside the band before one outside it, then the distance of its exact CD to referenceCd.
struct BestFirstKey {
    bool noCd = false;
    bool outside = false;
    double distance = 0;

    bool operator<(const BestFirstKey& other) const;
};
BestFirstKey bestFirstKey(const RankingRow& row, const Band& band, double referenceCd);

// Sorts indices (into rows) best first by bestFirstKey; equal keys keep the indices' order.
void orderBestFirst(std::vector<int>& indices, const RankingRows& rows, const Band& band,
                    double referenceCd);

// The indices of the rows that pass filter, best first (orderBestFirst with the filter's band).
std::vector<int> arrangeBestFirst(const RankingSource& source, const RankingRows& rows,
                                  const RankingFilter& filter, double referenceCd);

// The line that tells which order a table shows: "Best first: inside the band, then nearest CD
// to 0.80" for best first (no column), else "Sorted by DI, lowest first" ("highest first" when
// descending; "closest first" or "farthest first" for Duplicates; "A to Z" or "Z to A" for a
// column of names).
QString orderHint(std::optional<RankColumn> column, Qt::SortOrder order, double referenceCd);

// The rows at indices with a heading line, as CSV (RFC 4180: fields holding a comma, a double
// quote or a line break are quoted, quotes doubled; lines end in CRLF).
QString csvText(const RankingSource& source, const RankingRows& rows,
                const std::vector<int>& indices, const std::vector<RankColumn>& columns);

// The same as tab-separated text for the clipboard: a heading line, lines ending in LF, tabs and
// line breaks inside a field turned into spaces.
QString tsvText(const RankingSource& source, const RankingRows& rows,
                const std::vector<int>& indices, const std::vector<RankColumn>& columns);

// Writes text as UTF-8 to path through writeWholeFile: only over a regular file or where none
// is, replacing it only once all of it is written. Throws FileError naming the file when it
// cannot be written (a folder, a FIFO or a device there, a full disk), the file then as it was.
void writeTextFile(const QString& path, const QString& text);
