/*
 * Splits the lines of one export's change list by kind and makes the columns, the filtered and
 * sorted rows, the cell texts and the CSV or tab-separated text from them. changeTableOf leaves
 * the lines in place and sorts out indices; arrangeChanges narrows and orders such indices, and
 * the exports look the lines up by them, so the list must keep its order while indices into it are
 * in use. Headings, column ranges and the places of figures are computed from the values of
 * ChangeColumn, so its order matters throughout.
 */
#include "history/change_table.h"

#include <QHash>
#include <cmath>
#include <limits>

#include "dosage/dosage.h"
#include "dosage/pedigree_text.h"
#include "shared/csv.h"
#include "shared/row_order.h"

namespace {

// The place of the figures in a list line's figure fields (changeFigureHeadings).
constexpr qsizetype kDiExact = 8;
// The exact DI stands before the exact CD, the other way round from the columns CD and DI.
constexpr qsizetype kCdExact = 9;

std::optional<double> numberOf(const QString& text) {
    if (text == QLatin1String("inf")) return std::numeric_limits<double>::infinity();
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool isNew(const ExportChange& change) { return change.change == QLatin1String("new"); }

// The ten figure texts of a profile: the figures depend on the grid's column sums only, so the
// profile in one row of the grid gives the main window's texts.
DosageFigures figuresOf(const Profile& profile) {
    DosageGrid grid;
    // A count of zero leaves its cell empty.
    for (std::size_t c = 0; c < 5; ++c)
        if (profile[c] > 0) grid[c] = QString::number(profile[c]);
    return dosageFigures(grid);
}

// B gives 0, Total 5, DI 7, Speed 8 and Stamina 9. Up to DI this is also the place in a line's
// figures; 8 and 9 there are the exact DI and CD, so Speed and Stamina must not be looked up that
// way.
int figureIndex(ChangeColumn column) {
    return static_cast<int>(column) - static_cast<int>(ChangeColumn::B);
}

// For the text columns only: a numeric column other than Age would fall through to the Was text.
// The reference points into the change and lasts no longer than it does.
const QString& textOf(const ExportChange& c, ChangeColumn column) {
    switch (column) {
        case ChangeColumn::Name:
            return c.name;
        case ChangeColumn::Age:
            return c.age;
        case ChangeColumn::Sex:
            return c.sex;
        case ChangeColumn::Sire:
            return c.sire;
        case ChangeColumn::DamSire:
            return c.damSire;
        default:
            return c.was;
    }
}

// The number a row is sorted by. ID and Age work for a line of any kind; the rest need a new
// foal's figures and give none without them.
std::optional<double> sortKey(const ExportChange& change, ChangeColumn column) {
    if (column == ChangeColumn::Id) return change.id;
    if (column == ChangeColumn::Age) return numberOf(change.age.trimmed());
    if (column == ChangeColumn::CD) return exactOfChange(change).cd;
    if (column == ChangeColumn::DI) return exactOfChange(change).di;
    // The sums are made from the counts, not read from the cell texts. The centre count goes half
    // to each side: 4, 2, 10, 0, 0 gives Total 16, Speed 4 + 2 + 5 = 11 and Stamina 0 + 0 + 5 = 5.
    const std::optional<Profile> profile = profileOfChange(change);
    if (!profile) return std::nullopt;
    const double b = double((*profile)[0]), i = double((*profile)[1]), c = double((*profile)[2]),
                 s = double((*profile)[3]), p = double((*profile)[4]);
    switch (column) {
        case ChangeColumn::Total:
            return b + i + c + s + p;
        case ChangeColumn::Speed:
            return b + i + c * 0.5;
        case ChangeColumn::Stamina:
            return p + s + c * 0.5;
        default:
            return double((*profile)[static_cast<std::size_t>(figureIndex(column))]);
    }
}

// One heading line, then one line for each index in the order given. The fields come from
// changeCellText, so the text holds what the cells show. Nothing is put between the lines here:
// lineOf has to end each line itself.
template <typename LineOf>
QString joined(const std::vector<ExportChange>& changes, const std::vector<int>& indices,
               const std::vector<ChangeColumn>& columns, LineOf lineOf) {
    QStringList fields;
    for (const ChangeColumn column : columns) fields << changeColumnHeading(column);
    QString text = lineOf(fields);
    for (const int i : indices) {
        fields.clear();
        for (const ChangeColumn column : columns)
            fields << changeCellText(changes[static_cast<std::size_t>(i)], column);
        text += lineOf(fields);
    }
    return text;
}

}  // namespace

QString kindCaption(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::New:
            return QStringLiteral("New");
        case ChangeKind::Gone:
            return QStringLiteral("Gone");
        case ChangeKind::Changed:
            break;
    }
    return QStringLiteral("Changed");
}

// Indices count all lines, the stopped ones too: new, stopped, gone, new gives New {0, 3}, Gone
// {2}, no Changed, and one text in stops.
ChangeTable changeTableOf(std::vector<ExportChange> changes) {
    ChangeTable table;
    table.changes = std::move(changes);
    for (std::size_t i = 0; i < table.changes.size(); ++i) {
        const ExportChange& c = table.changes[i];
        if (c.change == QLatin1String("stopped")) {
            table.stops << c.was;
            continue;
        }
        // Any word other than new, gone and stopped makes the line a changed horse.
        const ChangeKind kind = isNew(c)                            ? ChangeKind::New
                                : c.change == QLatin1String("gone") ? ChangeKind::Gone
                                                                    : ChangeKind::Changed;
        table.rows[static_cast<std::size_t>(kind)].push_back(static_cast<int>(i));
    }
    return table;
}

// All or nothing: the line must hold exactly as many figures as there are headings, and the first
// five must read as whole numbers. One that does not read drops the whole profile, so no sum is
// made from part of it.
std::optional<Profile> profileOfChange(const ExportChange& change) {
    if (!isNew(change) || change.figures.size() != changeFigureHeadings().size())
        return std::nullopt;
    Profile profile{};
    for (std::size_t c = 0; c < 5; ++c) {
        bool ok = false;
        profile[c] = change.figures[qsizetype(c)].toLongLong(&ok);
        if (!ok) return std::nullopt;
    }
    return profile;
}

// Unlike profileOfChange, this does not ask for the full number of figures. value() gives an empty
// text past the end of a short line, which reads as none, so CD and DI can be missing one without
// the other.
ExactFigures exactOfChange(const ExportChange& change) {
    if (!isNew(change)) return {};
    return {numberOf(change.figures.value(kCdExact)), numberOf(change.figures.value(kDiExact))};
}

std::vector<ChangeColumn> changeColumns(ChangeKind kind) {
    std::vector<ChangeColumn> columns{ChangeColumn::Id,  ChangeColumn::Name, ChangeColumn::Age,
                                      ChangeColumn::Sex, ChangeColumn::Sire, ChangeColumn::DamSire};
    // Walks the enumerators by value, so B to Stamina must stay together and in the order in which
    // the columns are to appear.
    if (kind == ChangeKind::New)
        for (int c = int(ChangeColumn::B); c <= int(ChangeColumn::Stamina); ++c)
            columns.push_back(static_cast<ChangeColumn>(c));
    if (kind == ChangeKind::Changed) columns.push_back(ChangeColumn::Was);
    return columns;
}

QString changeColumnHeading(ChangeColumn column) {
    // Indexed by the value of ChangeColumn: a column added there needs its heading at the same
    // place here.
    static const char* const headings[] = {"ID", "Name", "Age",   "Sex",     "Sire", "Dam-Sire",
                                           "B",  "I",    "C",     "S",       "P",    "Total",
                                           "CD", "DI",   "Speed", "Stamina", "Was"};
    return QLatin1String(headings[static_cast<int>(column)]);
}

bool isNumericChangeColumn(ChangeColumn column) {
    return column == ChangeColumn::Id || column == ChangeColumn::Age ||
           (column >= ChangeColumn::B && column <= ChangeColumn::Stamina);
}

QString changeCellText(const ExportChange& change, ChangeColumn column) {
    if (column == ChangeColumn::Id) return QString::number(change.id);
    // ID is dealt with above, so the columns before B are the text columns, Age among them.
    if (column < ChangeColumn::B || column == ChangeColumn::Was) return textOf(change, column);
    // Worked out from the profile because the line's figures have other values at these two
    // places; the cell stays empty when there is no profile.
    if (column == ChangeColumn::Speed || column == ChangeColumn::Stamina) {
        const std::optional<Profile> profile = profileOfChange(change);
        return profile ? figureText(figuresOf(*profile)[std::size_t(figureIndex(column))])
                       : QString();
    }
    return change.figures.value(figureIndex(column));
}

// The band holds back new foals only: gone and changed horses have no figures to compare and pass
// it. The text is searched for as it stands, blanks included, so the caller trims it.
bool ChangeFilter::accepts(const ExportChange& c) const {
    if (band && isNew(c) && !band->contains(exactOfChange(c))) return false;
    if (text.isEmpty()) return true;
    return c.name.contains(text, Qt::CaseInsensitive) ||
           c.sire.contains(text, Qt::CaseInsensitive) ||
           c.damSire.contains(text, Qt::CaseInsensitive);
}

std::vector<int> arrangeChanges(const std::vector<ExportChange>& changes,
                                const std::vector<int>& rows, const ChangeFilter& filter,
                                std::optional<ChangeColumn> column, Qt::SortOrder order) {
    std::vector<int> indices;
    // Without a filter the whole list of rows is copied and no line is looked at.
    if (filter.text.isEmpty() && !filter.band) {
        indices = rows;
    } else {
        for (const int i : rows)
            if (filter.accepts(changes[std::size_t(i)])) indices.push_back(i);
    }
    if (!column) return indices;
    const auto change = [&changes](int i) -> const ExportChange& {
        return changes[std::size_t(i)];
    };
    // The key functions are given an index into changes, not a position in indices; after a
    // filter, indices can be far shorter than changes while its values still run up to
    // changes.size() - 1.
    if (isNumericChangeColumn(*column))
        orderByNumber(
            indices, changes.size(), [&](int i) { return sortKey(change(i), *column); }, order);
    else
        orderByText(
            indices, changes.size(), [&](int i) { return textOf(change(i), *column); }, order);
    return indices;
}

QString changesCsv(const std::vector<ExportChange>& changes, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns) {
    return joined(changes, indices, columns, csvLine);
}

QString changesTsv(const std::vector<ExportChange>& changes, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns) {
    return joined(changes, indices, columns, tsvLine);
}
