#include "ranking/ranking_table.h"

#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "dosage/duplicates.h"
#include "shared/csv.h"

namespace {

constexpr int kFirstAncestor = static_cast<int>(RankColumn::Sire);
constexpr int kFirstFigure = static_cast<int>(RankColumn::B);

int ancestorIndex(RankColumn column) { return static_cast<int>(column) - kFirstAncestor; }
int figureIndex(RankColumn column) { return static_cast<int>(column) - kFirstFigure; }

bool isAncestor(RankColumn column) {
    return column >= RankColumn::Sire && column <= RankColumn::DamsDamSire;
}

const QString& textOf(const RankingRow& row, RankColumn column) {
    static const QString kNone;
    if (column == RankColumn::Name) return row.name;
    if (column == RankColumn::Age) return row.age;
    if (isAncestor(column)) return row.line[static_cast<std::size_t>(ancestorIndex(column))];
    return kNone;
}

// A heading line, then the rows at indices, each line as line() writes it (csvLine, tsvLine).
QString joinedText(const RankingRows& rows, const std::vector<int>& indices,
                   const std::vector<RankColumn>& columns, QString (*line)(const QStringList&)) {
    QStringList headings;
    for (RankColumn column : columns) headings << columnHeading(column);
    QString text = line(headings);
    for (int i : indices) {
        const RankingRow& row = rows[static_cast<std::size_t>(i)];
        QStringList cells;
        for (RankColumn column : columns) cells << cellText(row, column);
        text += line(cells);
    }
    return text;
}

}  // namespace

std::vector<RankColumn> rankingColumns(CandidateKind kind) {
    std::vector<RankColumn> columns;
    if (kind == CandidateKind::Mare) columns = {RankColumn::Id, RankColumn::Name, RankColumn::Age};
    for (int c = kFirstAncestor; c <= static_cast<int>(RankColumn::Duplicates); ++c)
        columns.push_back(static_cast<RankColumn>(c));
    return columns;
}

QString columnHeading(RankColumn column) {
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
                                            "Duplicates"};
    return QString::fromLatin1(kHeadings[static_cast<int>(column)]);
}

bool isNumericColumn(RankColumn column) {
    return column == RankColumn::Id || column == RankColumn::Age ||
           (column >= RankColumn::B && column <= RankColumn::Stamina);
}

QString cellText(const RankingRow& row, RankColumn column) {
    if (column == RankColumn::Id) return row.id > 0 ? QString::number(row.id) : QString();
    if (column == RankColumn::Duplicates) return duplicatesText(duplicatedAncestors(row.line));
    if (column >= RankColumn::B)
        return row.figures[static_cast<std::size_t>(figureIndex(column))].trimmed();
    return textOf(row, column);
}

std::optional<double> sortKey(const RankingRow& row, RankColumn column) {
    const auto [b, i, c, s, p] = row.profile;
    switch (column) {
        case RankColumn::Id:
            return row.id;
        case RankColumn::Age: {
            bool ok = false;
            const double age = row.age.trimmed().toDouble(&ok);
            return ok ? std::optional<double>(age) : std::nullopt;
        }
        case RankColumn::B:
        case RankColumn::I:
        case RankColumn::C:
        case RankColumn::S:
        case RankColumn::P:
            return static_cast<double>(row.profile[static_cast<std::size_t>(figureIndex(column))]);
        case RankColumn::Total:
            return static_cast<double>(b + i + c + s + p);
        case RankColumn::CD:
            return row.exact.cd;
        case RankColumn::DI:
            return row.exact.di;
        case RankColumn::Speed:
            return static_cast<double>(b + i) + static_cast<double>(c) * 0.5;
        case RankColumn::Stamina:
            return static_cast<double>(p + s) + static_cast<double>(c) * 0.5;
        case RankColumn::Duplicates: {
            const std::vector<Duplicate> duplicates = duplicatedAncestors(row.line);
            if (duplicates.empty()) return std::nullopt;
            return duplicates.front().closeness();
        }
        default:
            return std::nullopt;
    }
}

bool RankingFilter::accepts(const RankingRow& row) const {
    if (!band.contains(row.exact)) return false;
    if (noCloseDuplicates && hasDuplicateCloserThan3x3(duplicatedAncestors(row.line))) return false;
    if (text.isEmpty()) return true;
    if (row.name.contains(text, Qt::CaseInsensitive)) return true;
    return std::any_of(row.line.begin(), row.line.end(), [this](const QString& name) {
        return name.contains(text, Qt::CaseInsensitive);
    });
}

std::vector<int> arrangeRows(const RankingRows& rows, const RankingFilter& filter,
                             RankColumn column, Qt::SortOrder order) {
    std::vector<int> indices;
    indices.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (filter.accepts(rows[i])) indices.push_back(static_cast<int>(i));
    const bool descending = order == Qt::DescendingOrder;

    if (isNumericColumn(column) || column == RankColumn::Duplicates) {
        // Keys are taken once; a missing key is NaN and goes last whatever the order.
        std::vector<double> keys(rows.size());
        for (int i : indices)
            keys[static_cast<std::size_t>(i)] =
                sortKey(rows[static_cast<std::size_t>(i)], column).value_or(std::nan(""));
        std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
            const double x = keys[static_cast<std::size_t>(a)];
            const double y = keys[static_cast<std::size_t>(b)];
            if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
            return descending ? y < x : x < y;
        });
        return indices;
    }
    // Comparing without regard to case folds both texts at every comparison; folding each text
    // once (and each distinct text once: ancestors repeat) keeps the sort fast.
    std::vector<QString> keys(rows.size());
    QHash<QString, QString> folded;
    for (int i : indices) {
        const QString& text = textOf(rows[static_cast<std::size_t>(i)], column);
        auto it = folded.constFind(text);
        if (it == folded.constEnd()) it = folded.insert(text, text.toCaseFolded());
        keys[static_cast<std::size_t>(i)] = *it;
    }
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        const int cmp =
            keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
        return descending ? cmp > 0 : cmp < 0;
    });
    return indices;
}

QString csvText(const RankingRows& rows, const std::vector<int>& indices,
                const std::vector<RankColumn>& columns) {
    return joinedText(rows, indices, columns, csvLine);
}

QString tsvText(const RankingRows& rows, const std::vector<int>& indices,
                const std::vector<RankColumn>& columns) {
    return joinedText(rows, indices, columns, tsvLine);
}

void writeTextFile(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(path, 0, QStringLiteral("cannot be written: ") + file.errorString());
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(path, 0, QStringLiteral("cannot be written: ") + file.errorString());
}
