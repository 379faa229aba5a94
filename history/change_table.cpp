/*
 * Splits one export's change list by kind and turns its lines into filtered, sorted and printable
 * table rows. changeTableOf files the line numbers under their kinds, arrangeChanges narrows and
 * orders such a list of numbers, and changeCellText makes the text of a cell, which joined also
 * uses for CSV and tab-separated lines. A row is an index into the ChangeList throughout, so it
 * has a meaning only with the list it came from. The versions for a single ExportChange wrap it in
 * a one-line list and read row 0, except that a profile already set on the change is returned as
 * it is.
 */
#include "history/change_table.h"

#include <cmath>
#include <limits>

#include "dosage/dosage.h"
#include "dosage/pedigree_text.h"
#include "shared/csv.h"
#include "shared/row_order.h"

namespace {

// The place of the figures in a list line's figure fields (changeFigureHeadings).
constexpr qsizetype kDiExact = 8;
// The exact pair stands behind the eight figures B to DI (0 to 7), with DI before CD, the reverse
// of the column order.
constexpr qsizetype kCdExact = 9;

// A text that does not read gives none rather than 0, so a sort can tell a missing figure from a
// real zero.
std::optional<double> numberOf(const QString& text) {
    if (text == QLatin1String("inf")) return std::numeric_limits<double>::infinity();
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool isNew(const ChangeList& changes, qsizetype row) {
    return changes.type(row) == ChangeType::New;
}

// B gives 0, P 4, DI 7 and Stamina 9. For B to DI this is also the place in the line's figure
// fields; for Speed and Stamina it is not.
int figureIndex(ChangeColumn column) {
    return static_cast<int>(column) - static_cast<int>(ChangeColumn::B);
}

// The list's text under column, for the columns that show one as it stands.
int textOf(ChangeColumn column) {
    switch (column) {
        case ChangeColumn::Name:
            return ChangeList::Name;
        case ChangeColumn::Age:
            return ChangeList::Age;
        case ChangeColumn::Sex:
            return ChangeList::Sex;
        case ChangeColumn::Sire:
            return ChangeList::Sire;
        case ChangeColumn::DamSire:
            return ChangeList::DamSire;
        default:
            // Meant for Was alone: callers must handle the ID and the figure columns before they
            // come here, or those would show the Was text.
            return ChangeList::Was;
    }
}

// The number a row is sorted by; none puts it behind the rows that have one. CD and DI use the
// exact figures, not the cell's text, and everything from B on except these two is worked out from
// the profile, so only new foals have it.
std::optional<double> sortKey(const ChangeList& changes, qsizetype row, ChangeColumn column) {
    if (column == ChangeColumn::Id) return changes.id(row);
    if (column == ChangeColumn::Age) return numberOf(changes.text(row, ChangeList::Age).trimmed());
    if (column == ChangeColumn::CD) return exactOfChange(changes, row).cd;
    if (column == ChangeColumn::DI) return exactOfChange(changes, row).di;
    const std::optional<Profile> profile = profileOfChange(changes, row);
    if (!profile) return std::nullopt;
    const double b = double((*profile)[0]), i = double((*profile)[1]), c = double((*profile)[2]),
                 s = double((*profile)[3]), p = double((*profile)[4]);
    switch (column) {
        case ChangeColumn::Total:
            return b + i + c + s + p;
        case ChangeColumn::Speed:
            // C counts half to each side: the profile 4-2-6-1-1 has Speed 4 + 2 + 3 = 9 and
            // Stamina 1 + 1 + 3 = 5, together the Total of 14.
            return b + i + c * 0.5;
        case ChangeColumn::Stamina:
            return p + s + c * 0.5;
        default:
            return double((*profile)[static_cast<std::size_t>(figureIndex(column))]);
    }
}

// lineOf turns the fields into one finished line, its line end included, since nothing is put
// between the lines here. The rows follow in the order of indices, so a sorted view is written as
// sorted.
template <typename LineOf>
QString joined(const ChangeList& changes, const std::vector<int>& indices,
               const std::vector<ChangeColumn>& columns, LineOf lineOf) {
    QStringList fields;
    for (const ChangeColumn column : columns) fields << changeColumnHeading(column);
    QString text = lineOf(fields);
    for (const int i : indices) {
        fields.clear();
        for (const ChangeColumn column : columns) fields << changeCellText(changes, i, column);
        text += lineOf(fields);
    }
    return text;
}

}  // namespace

QString kindCaption(ChangeKind kind) {
    // The cast holds because ChangeKind and ChangeType share their values, which the header
    // asserts.
    QString caption = changeTypeText(static_cast<ChangeType>(kind));
    caption[0] = caption[0].toUpper();
    return caption;
}

ChangeTable changeTableOf(ChangeList changes) {
    ChangeTable table;
    table.changes = std::move(changes);
    // The parameter has been moved from, so the lines are read through the table's own list from
    // here on.
    const ChangeList& list = table.changes;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const ChangeType type = list.type(i);
        // A stop has no slot in rows, which holds three kinds only, so it must leave the loop
        // before the type is used as an index.
        if (type == ChangeType::Stopped) {
            table.stops << list.text(i, ChangeList::Was);
            continue;
        }
        table.rows[static_cast<std::size_t>(type)].push_back(static_cast<int>(i));
    }
    return table;
}

ChangeTable changeTableOf(const std::vector<ExportChange>& changes) {
    return changeTableOf(ChangeList(changes));
}

std::optional<Profile> profileOfChange(const ChangeList& changes, qsizetype row) {
    if (!isNew(changes, row)) return std::nullopt;
    Profile profile{};
    for (std::size_t c = 0; c < 5; ++c) {
        bool ok = false;
        profile[c] = changes.text(row, ChangeList::FirstFigure + int(c)).toLongLong(&ok);
        // One figure that does not read drops the whole profile; a partly filled one would give
        // wrong totals.
        if (!ok) return std::nullopt;
    }
    return profile;
}

std::optional<Profile> profileOfChange(const ExportChange& change) {
    if (change.profile) return change.profile;
    // A line of the list always holds all ten figures; fewer are none.
    if (change.figures.size() != changeFigureHeadings().size()) return std::nullopt;
    return profileOfChange(ChangeList({change}), 0);
}

ExactFigures exactOfChange(const ChangeList& changes, qsizetype row) {
    if (!isNew(changes, row)) return {};
    // CD is handed over first although its field comes second.
    return {numberOf(changes.text(row, ChangeList::FirstFigure + kCdExact)),
            numberOf(changes.text(row, ChangeList::FirstFigure + kDiExact))};
}

ExactFigures exactOfChange(const ExportChange& change) {
    return exactOfChange(ChangeList({change}), 0);
}

std::vector<ChangeColumn> changeColumns(ChangeKind kind) {
    std::vector<ChangeColumn> columns{ChangeColumn::Id,  ChangeColumn::Name, ChangeColumn::Age,
                                      ChangeColumn::Sex, ChangeColumn::Sire, ChangeColumn::DamSire};
    // Walks the enum from B to Stamina, so a column placed between them appears for new foals by
    // itself. New foals get 16 columns, gone horses 6 and changed ones 7.
    if (kind == ChangeKind::New)
        for (int c = int(ChangeColumn::B); c <= int(ChangeColumn::Stamina); ++c)
            columns.push_back(static_cast<ChangeColumn>(c));
    if (kind == ChangeKind::Changed) columns.push_back(ChangeColumn::Was);
    return columns;
}

QString changeColumnHeading(ChangeColumn column) {
    // In the order of ChangeColumn, whose value is the index: a new column needs its heading at
    // the same place.
    static const char* const headings[] = {"ID", "Name", "Age",   "Sex",     "Sire", "Dam-Sire",
                                           "B",  "I",    "C",     "S",       "P",    "Total",
                                           "CD", "DI",   "Speed", "Stamina", "Was"};
    return QLatin1String(headings[static_cast<int>(column)]);
}

// Decides both how arrangeChanges sorts and how the table aligns a column. The range relies on the
// enum's order, with Was behind Stamina and so outside it.
bool isNumericChangeColumn(ChangeColumn column) {
    return column == ChangeColumn::Id || column == ChangeColumn::Age ||
           (column >= ChangeColumn::B && column <= ChangeColumn::Stamina);
}

QString changeCellText(const ChangeList& changes, qsizetype row, ChangeColumn column) {
    if (column == ChangeColumn::Id) return QString::number(changes.id(row));
    if (column < ChangeColumn::B || column == ChangeColumn::Was)
        return changes.text(row, textOf(column));
    // Must come before the plain lookup below: the indices of Speed and Stamina, 8 and 9, are
    // those of the exact DI and CD in the line.
    if (column == ChangeColumn::Speed || column == ChangeColumn::Stamina) {
        const std::optional<Profile> profile = profileOfChange(changes, row);
        return profile ? figureText(dosageFiguresOf(*profile)[std::size_t(figureIndex(column))])
                       : QString();
    }
    return changes.text(row, ChangeList::FirstFigure + figureIndex(column));
}

QString changeCellText(const ExportChange& change, ChangeColumn column) {
    return changeCellText(ChangeList({change}), 0, column);
}

bool ChangeFilter::accepts(const ChangeList& changes, qsizetype row) const {
    // The band judges new foals only; gone and changed rows pass it and are tested by the text
    // alone.
    if (band && isNew(changes, row) && !band->contains(exactOfChange(changes, row))) return false;
    if (text.isEmpty()) return true;
    for (const int t : {ChangeList::Name, ChangeList::Sire, ChangeList::DamSire})
        if (changes.text(row, t).contains(text, Qt::CaseInsensitive)) return true;
    return false;
}

std::vector<int> arrangeChanges(const ChangeList& changes, const std::vector<int>& rows,
                                const ChangeFilter& filter, std::optional<ChangeColumn> column,
                                Qt::SortOrder order) {
    std::vector<int> indices;
    // Without a filter the rows are copied whole, and no text or figure is read.
    if (filter.text.isEmpty() && !filter.band) {
        indices = rows;
    } else {
        for (const int i : rows)
            if (filter.accepts(changes, i)) indices.push_back(i);
    }
    if (!column) return indices;
    // The length of the whole list, not of indices, whose values are line numbers: rows 5 and 900
    // of a list of 1000 lines go with 1000.
    const std::size_t size = std::size_t(changes.size());
    if (isNumericChangeColumn(*column))
        orderByNumber(
            indices, size, [&](int i) { return sortKey(changes, i, *column); }, order);
    else
        orderByText(
            indices, size, [&](int i) { return changes.text(i, textOf(*column)); }, order);
    return indices;
}

QString changesCsv(const ChangeList& changes, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns) {
    return joined(changes, indices, columns, csvLine);
}

QString changesTsv(const ChangeList& changes, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns) {
    return joined(changes, indices, columns, tsvLine);
}
