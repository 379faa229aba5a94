/*
 * Builds the heading line and the rows of ranked foals in matching order, so that callers add only
 * what stands before and after the foal's part.
 */
#include "cli/ranking_csv.h"

QStringList rankingCsvHeadings(const QStringList& leading, const QStringList& trailing) {
    return leading + ancestorKeys() + figureHeadings() + trailing;
}

std::vector<RankColumn> rankingCsvColumns(const std::vector<RankColumn>& leading,
                                          const std::vector<RankColumn>& trailing) {
    std::vector<RankColumn> columns = leading;
    // These have to match ancestorKeys() and figureHeadings() one for one, 7 and 13 headings, as
    // nothing here compares them.
    const std::vector<RankColumn> foal = foalCsvColumns();
    columns.insert(columns.end(), foal.begin(), foal.end());
    columns.insert(columns.end(), trailing.begin(), trailing.end());
    return columns;
}

void writeRankingCsvRow(CsvWriter& csv, std::optional<qint32> id, const RankingSource& source,
                        const RankingRow& row, const std::vector<RankColumn>& columns) {
    // Without an id no field is written at all, not an empty one, so the headings must then have
    // none for it.
    if (id) csv.field(QString::number(*id));
    for (const RankColumn c : columns)
        csv.appendField([&](QString& line) { appendCellText(line, source, row, c); });
    csv.endLine();
}
