#include "history/change_table.h"

#include <QHash>
#include <cmath>
#include <limits>

#include "dosage/dosage.h"
#include "dosage/pedigree_text.h"
#include "shared/csv.h"
#include "shared/row_order.h"

namespace {

std::optional<double> exactValue(const QString& text) {
    if (text == QLatin1String("inf")) return std::numeric_limits<double>::infinity();
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The ten figure texts of a profile: the figures depend on the grid's column sums only, so the
// profile in one row of the grid gives the main window's texts.
DosageFigures figuresOf(const Profile& profile) {
    DosageGrid grid;
    for (std::size_t c = 0; c < 5; ++c)
        if (profile[c] > 0) grid[c] = QString::number(profile[c]);
    return dosageFigures(grid);
}

int figureIndex(ChangeColumn column) {
    return static_cast<int>(column) - static_cast<int>(ChangeColumn::B);
}

const QString& textOf(const ChangeRow& row, ChangeColumn column) {
    const ExportChange& c = row.change;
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

std::optional<double> sortKey(const ChangeRow& row, ChangeColumn column) {
    if (column == ChangeColumn::Id) return row.change.id;
    if (column == ChangeColumn::Age) return exactValue(row.change.age.trimmed());
    if (!row.hasFigures) return std::nullopt;
    const Profile& p = row.profile;
    const double b = double(p[0]), i = double(p[1]), c = double(p[2]), s = double(p[3]),
                 pp = double(p[4]);
    switch (column) {
        case ChangeColumn::Total:
            return b + i + c + s + pp;
        case ChangeColumn::CD:
            return row.exact.cd;
        case ChangeColumn::DI:
            return row.exact.di;
        case ChangeColumn::Speed:
            return b + i + c * 0.5;
        case ChangeColumn::Stamina:
            return pp + s + c * 0.5;
        default:
            return double(p[static_cast<std::size_t>(figureIndex(column))]);
    }
}

template <typename LineOf>
QString joined(const std::vector<ChangeRow>& rows, const std::vector<int>& indices,
               const std::vector<ChangeColumn>& columns, LineOf lineOf) {
    QStringList fields;
    for (const ChangeColumn column : columns) fields << changeColumnHeading(column);
    QString text = lineOf(fields);
    for (const int i : indices) {
        fields.clear();
        for (const ChangeColumn column : columns)
            fields << changeCellText(rows[static_cast<std::size_t>(i)], column);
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

ChangeRow changeRowOf(ExportChange change) {
    ChangeRow row;
    row.change = std::move(change);
    const QStringList& f = row.change.figures;
    if (row.change.change == QLatin1String("new") && f.size() == changeFigureHeadings().size()) {
        bool ok = true;
        for (std::size_t c = 0; c < 5 && ok; ++c) row.profile[c] = f[qsizetype(c)].toLongLong(&ok);
        row.hasFigures = ok;
        if (ok)
            row.exact = {exactValue(f[9]), exactValue(f[8])};
        else
            row.profile = {};
    }
    return row;
}

ChangeTable changeTableOf(std::vector<ExportChange> changes) {
    ChangeTable table;
    for (ExportChange& c : changes) {
        if (c.change == QLatin1String("stopped")) {
            table.stops << c.was;
            continue;
        }
        const ChangeKind kind = c.change == QLatin1String("new")    ? ChangeKind::New
                                : c.change == QLatin1String("gone") ? ChangeKind::Gone
                                                                    : ChangeKind::Changed;
        table.rows[static_cast<std::size_t>(kind)].push_back(changeRowOf(std::move(c)));
    }
    return table;
}

std::vector<ChangeColumn> changeColumns(ChangeKind kind) {
    std::vector<ChangeColumn> columns{ChangeColumn::Id,  ChangeColumn::Name, ChangeColumn::Age,
                                      ChangeColumn::Sex, ChangeColumn::Sire, ChangeColumn::DamSire};
    if (kind == ChangeKind::New)
        for (int c = int(ChangeColumn::B); c <= int(ChangeColumn::Stamina); ++c)
            columns.push_back(static_cast<ChangeColumn>(c));
    if (kind == ChangeKind::Changed) columns.push_back(ChangeColumn::Was);
    return columns;
}

QString changeColumnHeading(ChangeColumn column) {
    static const char* const headings[] = {"ID", "Name", "Age",   "Sex",     "Sire", "Dam-Sire",
                                           "B",  "I",    "C",     "S",       "P",    "Total",
                                           "CD", "DI",   "Speed", "Stamina", "Was"};
    return QLatin1String(headings[static_cast<int>(column)]);
}

bool isNumericChangeColumn(ChangeColumn column) {
    return column == ChangeColumn::Id || column == ChangeColumn::Age ||
           (column >= ChangeColumn::B && column <= ChangeColumn::Stamina);
}

QString changeCellText(const ChangeRow& row, ChangeColumn column) {
    if (column == ChangeColumn::Id) return QString::number(row.change.id);
    if (column < ChangeColumn::B || column == ChangeColumn::Was) return textOf(row, column);
    if (!row.hasFigures) return QString();
    if (column == ChangeColumn::Speed || column == ChangeColumn::Stamina)
        return figureText(figuresOf(row.profile)[static_cast<std::size_t>(figureIndex(column))]);
    return row.change.figures.value(figureIndex(column));
}

bool ChangeFilter::accepts(const ChangeRow& row) const {
    if (band && row.change.change == QLatin1String("new") && !band->contains(row.exact))
        return false;
    if (text.isEmpty()) return true;
    const ExportChange& c = row.change;
    return c.name.contains(text, Qt::CaseInsensitive) ||
           c.sire.contains(text, Qt::CaseInsensitive) ||
           c.damSire.contains(text, Qt::CaseInsensitive);
}

std::vector<int> arrangeChanges(const std::vector<ChangeRow>& rows, const ChangeFilter& filter,
                                std::optional<ChangeColumn> column, Qt::SortOrder order) {
    std::vector<int> indices;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (filter.accepts(rows[i])) indices.push_back(static_cast<int>(i));
    if (!column) return indices;
    if (isNumericChangeColumn(*column)) {
        std::vector<double> keys(rows.size());
        for (const int i : indices)
            keys[std::size_t(i)] = sortKey(rows[std::size_t(i)], *column).value_or(std::nan(""));
        orderByNumber(indices, keys, order);
        return indices;
    }
    std::vector<QString> keys(rows.size());
    QHash<QString, QString> folded;  // ancestors repeat: each distinct text folded once
    for (const int i : indices) {
        const QString& text = textOf(rows[std::size_t(i)], *column);
        auto it = folded.constFind(text);
        if (it == folded.constEnd()) it = folded.insert(text, text.toCaseFolded());
        keys[std::size_t(i)] = *it;
    }
    orderByText(indices, keys, order);
    return indices;
}

QString changesCsv(const std::vector<ChangeRow>& rows, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns) {
    return joined(rows, indices, columns, csvLine);
}

QString changesTsv(const std::vector<ChangeRow>& rows, const std::vector<int>& indices,
                   const std::vector<ChangeColumn>& columns) {
    return joined(rows, indices, columns, tsvLine);
}
