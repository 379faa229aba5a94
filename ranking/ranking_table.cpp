/*
 * Turns ranking rows into cell texts, sort keys, ordered index lists and CSV or TSV text. Rows are
 * never moved or copied: a filter picks their indices, an ordering rearranges those indices, and
 * the text functions walk them. What a row doesn't hold as a number, such as names, notes and
 * formatted figures, is asked of the RankingSource that belongs to it. Much of the code does
 * arithmetic on RankColumn values, so the order of that enum matters throughout.
 */
#include "ranking/ranking_table.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "dosage/duplicates.h"
#include "ranking/daughters.h"
#include "ranking/distinct_keys.h"
#include "shared/csv.h"
#include "shared/row_order.h"
#include "shared/whole_file.h"

namespace {

// Ancestor and figure columns are consecutive enum values, so subtracting the first gives a
// position in the source's arrays. CD, for example, is figure 6 and DI figure 7, counted from B as
// 0.
constexpr int kFirstAncestor = static_cast<int>(RankColumn::Sire);
constexpr int kFirstFigure = static_cast<int>(RankColumn::B);

int ancestorIndex(RankColumn column) { return static_cast<int>(column) - kFirstAncestor; }
int figureIndex(RankColumn column) { return static_cast<int>(column) - kFirstFigure; }

bool isAncestor(RankColumn column) {
    return column >= RankColumn::Sire && column <= RankColumn::DamsDamSire;
}

// The text a name column sorts by.
QString textOf(const RankingSource& source, const RankingRow& row, RankColumn column) {
    if (column == RankColumn::Name) return source.name(row);
    if (column == RankColumn::Age) return source.age(row);
    if (isAncestor(column)) return source.ancestor(row, ancestorIndex(column));
    // The source only appends notes, so one is collected in a fresh string.
    if (column == RankColumn::Note) {
        QString note;
        source.appendNote(note, row);
        return note;
    }
    if (column == RankColumn::DaughterBest || column == RankColumn::DaughterBestName)
        return cellText(source, row, column);
    // Columns without a text key all give the same empty string.
    return QString();
}

// A heading line, then the rows at indices, each line as line() writes it (csvLine, tsvLine).
QString joinedText(const RankingSource& source, const RankingRows& rows,
                   const std::vector<int>& indices, const std::vector<RankColumn>& columns,
                   QString (*line)(const QStringList&)) {
    // Both formats differ only in how a line is written, so the line writer is passed in as a
    // function. It has to supply the line end too, because nothing is added between lines here.
    // With no indices the result is the heading line alone.
    QStringList headings;
    for (RankColumn column : columns) headings << columnHeading(column);
    QString text = line(headings);
    for (int i : indices) {
        text += line(cellTexts(source, rows[static_cast<std::size_t>(i)], columns));
    }
    return text;
}

}  // namespace

std::vector<RankColumn> rankingColumns(CandidateKind kind) {
    std::vector<RankColumn> columns;
    // Other kinds get no columns for the candidate itself. A mare table has these 3 plus the 18
    // from Sire to Duplicates, so 21.
    if (kind == CandidateKind::Mare) columns = {RankColumn::Id, RankColumn::Name, RankColumn::Age};
    for (int c = kFirstAncestor; c <= static_cast<int>(RankColumn::Duplicates); ++c)
        columns.push_back(static_cast<RankColumn>(c));
    return columns;
}

QString columnHeading(RankColumn column) {
    // Indexed by the enum value with no range check: the entries must follow the order of
    // RankColumn, and a new column needs its heading at the same place.
    static const char* const kHeadings[] = {"ID",
                                            "Mare",
                                            "Age",
                                            "Sire",
                                            "Sire's Sire",
                                            "Dam-Sire",
                                            "Sire's Sire's Sire",
                                            "Sire's Dam-Sire",
                                            "Dam-Sire's Sire",
                                            "Dam's Dam-Sire",
                                            "B",
                                            "I",
                                            "C",
                                            "S",
                                            "P",
                                            "Total",
                                            "CD",
                                            "DI",
                                            "Speed",
                                            "Stamina",
                                            "Duplicates",
                                            "diExact",
                                            "cdExact",
                                            "Note",
                                            "Daughter: mates in band",
                                            "Daughter: best",
                                            "daughterBest",
                                            "daughterBestCd",
                                            "daughterBestDi"};
    return QString::fromLatin1(kHeadings[static_cast<int>(column)]);
}

bool isNumericColumn(RankColumn column) {
    // Decides the right alignment, the sort by number and the wording of the order hint.
    // Duplicates is not here because its cell is text, though it sorts by a number; arrangeRows
    // and orderHint therefore name it separately.
    return column == RankColumn::Id || column == RankColumn::Age ||
           (column >= RankColumn::B && column <= RankColumn::Stamina) ||
           column == RankColumn::DiExact || column == RankColumn::CdExact ||
           column == RankColumn::DaughterMatesInBand || column == RankColumn::DaughterBestCd ||
           column == RankColumn::DaughterBestDi;
}

namespace {

// The daughters' cells: empty where the source has no daughters or she no best mate.
void appendDaughterText(QString& text, const RankingSource& source, const RankingRow& row,
                        RankColumn column) {
    const DaughterFigures* daughter = source.daughterOf(row);
    if (!daughter) return;
    // Handled before the test for a best mate, so a daughter without one still shows her count.
    if (column == RankColumn::DaughterMatesInBand) {
        text += QString::number(daughter->matesInBand);
        return;
    }
    if (daughter->best < 0) return;
    // The best mating is made into a row of its own, so its figures are formatted by the same
    // source call as those of any other row.
    const RankingRow best = daughter->bestRow();
    const DosageFigures& figures = source.trimmedFigures(best);
    // Positions in the order of the figure columns, where B is 0.
    const QString& cd = figures[6];
    const QString& di = figures[7];
    switch (column) {
        case RankColumn::DaughterBest:
            text += source.daughterMate(daughter->best) + QStringLiteral(": CD ") + cd +
                    QStringLiteral(", DI ") + di;
            return;
        case RankColumn::DaughterBestName:
            text += source.daughterMate(daughter->best);
            return;
        case RankColumn::DaughterBestCd:
            text += cd;
            return;
        case RankColumn::DaughterBestDi:
            text += di;
            return;
        default:
            return;
    }
}

bool isDaughterColumn(RankColumn column) {
    // Relies on the five daughter columns standing together in the enum.
    return column >= RankColumn::DaughterMatesInBand && column <= RankColumn::DaughterBestDi;
}

}  // namespace

void appendCellText(QString& text, const RankingSource& source, const RankingRow& row,
                    RankColumn column) {
    // Columns that need a call or test of their own come first, then the ranges. Whatever is left
    // must lie between B and Stamina, because the last line uses it unchecked as a position among
    // the figures.
    switch (column) {
        case RankColumn::Id:
            // Only positive ids are shown; others leave the cell empty.
            if (row.id > 0) text += QString::number(row.id);
            return;
        case RankColumn::Name:
            return source.appendName(text, row);
        case RankColumn::Age:
            return source.appendAge(text, row);
        case RankColumn::Duplicates:
            // Duplicates are worked out for the text only when the row has some, which spares the
            // call for the rest.
            if (row.duplicates != 0) text += duplicatesText(source.duplicatesOf(row));
            return;
        case RankColumn::DiExact:
            text += source.diExactText(row);
            return;
        case RankColumn::CdExact:
            text += source.cdExactText(row);
            return;
        case RankColumn::Note:
            return source.appendNote(text, row);
        default:
            break;
    }
    if (isDaughterColumn(column)) return appendDaughterText(text, source, row, column);
    if (isAncestor(column)) return source.appendAncestor(text, row, ancestorIndex(column));
    text += source.trimmedFigures(row)[static_cast<std::size_t>(figureIndex(column))];
}

QString cellText(const RankingSource& source, const RankingRow& row, RankColumn column) {
    QString text;
    appendCellText(text, source, row, column);
    return text;
}

QStringList cellTexts(const RankingSource& source, const RankingRow& row,
                      const std::vector<RankColumn>& columns) {
    QStringList cells;
    cells.reserve(qsizetype(columns.size()));
    for (RankColumn column : columns) cells << cellText(source, row, column);
    return cells;
}

std::vector<RankColumn> foalCsvColumns() {
    std::vector<RankColumn> columns;
    // Stops at Stamina, one short of Duplicates, so that the two exact columns can go in between
    // and Duplicates comes last.
    for (int c = kFirstAncestor; c <= static_cast<int>(RankColumn::Stamina); ++c)
        columns.push_back(static_cast<RankColumn>(c));
    columns.insert(columns.end(),
                   {RankColumn::DiExact, RankColumn::CdExact, RankColumn::Duplicates});
    return columns;
}

std::vector<RankColumn> daughterCsvColumns() {
    // Gives the name, CD and DI of the best mate a column each, where the table's DaughterBest
    // cell joins them in one text.
    return {RankColumn::DaughterMatesInBand, RankColumn::DaughterBestName,
            RankColumn::DaughterBestCd, RankColumn::DaughterBestDi};
}

std::optional<double> sortKey(const RankingSource& source, const RankingRow& row,
                              RankColumn column) {
    // NaN compares false with everything, which would break the ordering a sort needs, so it
    // becomes a missing key.
    const auto none = [](double x) {
        return std::isnan(x) ? std::nullopt : std::optional<double>(x);
    };
    switch (column) {
        case RankColumn::Id:
            return row.id;
        case RankColumn::Age: {
            // The age is text at the source: " 7 " gives 7, while an empty or non-numeric age
            // gives no key.
            bool ok = false;
            const double age = source.age(row).trimmed().toDouble(&ok);
            return ok ? std::optional<double>(age) : std::nullopt;
        }
        case RankColumn::B:
        case RankColumn::I:
        case RankColumn::C:
        case RankColumn::S:
        case RankColumn::P:
            return static_cast<double>(row.points[static_cast<std::size_t>(figureIndex(column))]);
        case RankColumn::Total:
            return static_cast<double>(row.total());
        // The exact columns share the key of the rounded ones, so sorting by either gives the same
        // order.
        case RankColumn::CD:
        case RankColumn::CdExact:
            return none(row.cd);
        case RankColumn::DI:
        case RankColumn::DiExact:
            return none(row.di);
        case RankColumn::Speed:
            return row.speed();
        case RankColumn::Stamina:
            return row.stamina();
        case RankColumn::Duplicates:
            // Lower means closer, so a 0 kept as a key would put rows without a closeness ahead of
            // the closest duplicates.
            if (row.closeness == 0) return std::nullopt;
            return row.closeness;
        case RankColumn::DaughterMatesInBand:
        case RankColumn::DaughterBestCd:
        case RankColumn::DaughterBestDi: {
            const DaughterFigures* daughter = source.daughterOf(row);
            if (!daughter) return std::nullopt;
            if (column == RankColumn::DaughterMatesInBand) return daughter->matesInBand;
            // The count above is valid without a best mate, but bestCd and bestDi are read only
            // when there is one.
            if (daughter->best < 0) return std::nullopt;
            return none(column == RankColumn::DaughterBestCd ? daughter->bestCd : daughter->bestDi);
        }
        default:
            return std::nullopt;
    }
}

bool RankingFilter::passesAllButText(const RankingSource& source, const RankingRow& row) const {
    // The order of the tests doesn't affect the result; the mark is asked last, and only if the
    // row has passed the rest.
    if (!band.contains(row.exact())) return false;
    if (noCloseDuplicates && row.hasDuplicateCloserThan3x3()) return false;
    return showLeftOut || !source.leftOut(row);
}

std::vector<int> RankingFilter::passing(const RankingSource& source,
                                        const RankingRows& rows) const {
    // Name matches and marks are each fetched in one call for all rows, and only if the filter
    // uses them. Otherwise the vector stays empty, so the loop must test the same condition before
    // it reads an element.
    std::vector<bool> named;
    if (!text.isEmpty()) named = source.containing(rows, text);
    std::vector<bool> left;
    if (!showLeftOut) left = source.leftOutRows(rows);
    // A band open on every side holds every row, also one without figures.
    const bool holdsAll = band.di.isOpen() && band.cd.isOpen();
    std::vector<int> indices;
    indices.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // passesAllButText, with the marks asked once for all the rows.
        const RankingRow& row = rows[i];
        if (!holdsAll && !band.contains(row.exact())) continue;
        if (noCloseDuplicates && row.hasDuplicateCloserThan3x3()) continue;
        if (!text.isEmpty() && !named[i]) continue;
        if (!showLeftOut && left[i]) continue;
        // Indices are added in ascending order, so the result is the candidates' own order, which
        // later orderings start from.
        indices.push_back(static_cast<int>(i));
    }
    return indices;
}

std::vector<int> arrangeRows(const RankingSource& source, const RankingRows& rows,
                             const RankingFilter& filter, RankColumn column, Qt::SortOrder order) {
    // Filtering comes first, so the sort only has to deal with rows that will be shown. The key
    // functions receive an index into rows, not a position in the list, which is why rows.size()
    // is passed along as well.
    std::vector<int> indices = filter.passing(source, rows);
    const auto row = [&rows](int i) -> const RankingRow& { return rows[std::size_t(i)]; };
    if (isNumericColumn(column) || column == RankColumn::Duplicates)
        orderByNumber(
            indices, rows.size(), [&](int i) { return sortKey(source, row(i), column); }, order);
    else
        orderByText(
            indices, rows.size(), [&](int i) { return textOf(source, row(i), column); }, order);
    return indices;
}

double bestFirstCd(const Band& band, std::optional<double> targetCd) {
    if (targetCd) return *targetCd;
    // The middle of the CD band, with an open side replaced by the limit for foals. A band from
    // 0.5 to 1.0 gives 0.75.
    return (band.cd.lo.value_or(kLowestFoalCd) + band.cd.hi.value_or(kHighestFoalCd)) / 2;
}

bool BestFirstKey::operator<(const BestFirstKey& other) const {
    // Rows with a CD come first, then those inside the band, and distance decides last. A row
    // inside the band at distance 0.9 thus precedes one outside it at 0.1.
    if (noCd != other.noCd) return !noCd;
    if (outside != other.outside) return !outside;
    return distance < other.distance;
}

BestFirstKey bestFirstKey(const RankingRow& row, const Band& band, double referenceCd) {
    BestFirstKey key;
    key.noCd = std::isnan(row.cd);
    // A fully open band counts no row as outside, and the row's exact figures aren't needed to
    // tell.
    key.outside = !(band.di.isOpen() && band.cd.isOpen()) && !band.contains(row.exact());
    // Without a CD the distance would be NaN. With 0 such rows tie with each other, and noCd
    // already puts them behind the rest.
    key.distance = key.noCd ? 0 : std::abs(row.cd - referenceCd);
    return key;
}

void orderBestFirst(std::vector<int>& indices, const RankingRows& rows, const Band& band,
                    double referenceCd) {
    // Hundreds of thousands of rows have a few hundred distinct keys: the indices are dealt, in
    // their order, into one bucket per key, and only the buckets are sorted. A bucket is the
    // number of its distance among the distinct ones, times four, plus the two flags.
    DistinctKeys distances;
    std::vector<double> distanceOf;  // by number
    std::vector<int> bucketOf(indices.size());
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const BestFirstKey key = bestFirstKey(rows[std::size_t(indices[k])], band, referenceCd);
        // Equal distances have equal bits here: abs() leaves no negative zero, and bestFirstKey
        // lets no NaN through from a missing CD.
        const int number = distances.numberOf(std::bit_cast<std::uint64_t>(key.distance));
        // A number equal to the size marks a distance not met before. This relies on numberOf()
        // counting up from 0 in order of first appearance.
        if (number == int(distanceOf.size())) distanceOf.push_back(key.distance);
        // Number 3 with both flags gives 3 * 4 + 2 + 1 = 15, and keyOf takes it apart again. The
        // flags also separate a row without a CD from one exactly on the reference, as both have
        // distance 0.
        bucketOf[k] = number * 4 + (key.noCd ? 2 : 0) + (key.outside ? 1 : 0);
    }
    // Holds the number of rows per bucket at first and is later overwritten with the place where
    // each bucket begins.
    std::vector<int> start(distanceOf.size() * 4, 0);
    for (const int bucket : bucketOf) ++start[std::size_t(bucket)];
    std::vector<int> used;
    for (std::size_t bucket = 0; bucket < start.size(); ++bucket)
        if (start[bucket] > 0) used.push_back(int(bucket));
    const auto keyOf = [&](int bucket) {
        return BestFirstKey{(bucket & 2) != 0, (bucket & 1) != 0,
                            distanceOf[std::size_t(bucket / 4)]};
    };
    // Two different buckets never have equal keys, so it doesn't matter that std::sort may swap
    // equal elements.
    std::sort(used.begin(), used.end(), [&](int a, int b) { return keyOf(a) < keyOf(b); });
    // Turns counts into starting places in sorted order: counts of 2, 3 and 1 become 0, 2 and 5.
    // The count has to be read before it is overwritten.
    int next = 0;
    for (const int bucket : used) {
        const int count = start[std::size_t(bucket)];
        start[std::size_t(bucket)] = next;
        next += count;
    }
    std::vector<int> ordered(indices.size());
    // Each index goes to its bucket's next free place, which then moves on by one. As the indices
    // are taken in their incoming order, rows with equal keys keep that order.
    for (std::size_t k = 0; k < indices.size(); ++k)
        ordered[std::size_t(start[std::size_t(bucketOf[k])]++)] = indices[k];
    indices = std::move(ordered);
}

std::vector<int> arrangeBestFirst(const RankingSource& source, const RankingRows& rows,
                                  const RankingFilter& filter, double referenceCd) {
    std::vector<int> indices = filter.passing(source, rows);
    // Every row that passes lies inside the filter's band: the open band orders them alike
    // without looking at their figures again.
    orderBestFirst(indices, rows, Band{}, referenceCd);
    return indices;
}

QString orderHint(std::optional<RankColumn> column, Qt::SortOrder order, double referenceCd) {
    // No column stands for best first; referenceCd is used only in this case.
    if (!column)
        return QStringLiteral("Best first: inside the band, then nearest CD to %1")
            .arg(QString::number(referenceCd, 'f', 2));
    const bool descending = order == Qt::DescendingOrder;
    QString direction;
    // Asked before isNumericColumn, which is false for Duplicates and would lead to "A to Z".
    // Ascending closeness puts the closest first.
    if (*column == RankColumn::Duplicates)
        direction = descending ? QStringLiteral("farthest first") : QStringLiteral("closest first");
    else if (isNumericColumn(*column))
        direction = descending ? QStringLiteral("highest first") : QStringLiteral("lowest first");
    else
        direction = descending ? QStringLiteral("Z to A") : QStringLiteral("A to Z");
    return QStringLiteral("Sorted by %1, %2").arg(columnHeading(*column), direction);
}

QString csvText(const RankingSource& source, const RankingRows& rows,
                const std::vector<int>& indices, const std::vector<RankColumn>& columns) {
    // The indices decide both which rows are written and their order, so a caller passing the
    // shown indices exports what the table shows.
    return joinedText(source, rows, indices, columns, csvLine);
}

QString tsvText(const RankingSource& source, const RankingRows& rows,
                const std::vector<int>& indices, const std::vector<RankColumn>& columns) {
    return joinedText(source, rows, indices, columns, tsvLine);
}

void writeTextFile(const QString& path, const QString& text) {
    // Encoded as UTF-8, so names with any letters are kept; toUtf8() puts no byte order mark in
    // front.
    writeWholeFile(path, text.toUtf8());
}
