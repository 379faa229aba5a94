#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "cli/output.h"
#include "ranking/ranking.h"
#include "ranking/ranking_table.h"

// The CSV form of ranked foals, as best-mates, best-mares and grid write them.

// The headings of a row: leading, the seven ancestors' and the figures' (ancestorKeys,
// figureHeadings), then trailing.
QStringList rankingCsvHeadings(const QStringList& leading, const QStringList& trailing = {});

// The columns under them: leading, the foal's (foalCsvColumns), then trailing.
std::vector<RankColumn> rankingCsvColumns(const std::vector<RankColumn>& leading,
                                          const std::vector<RankColumn>& trailing = {});

// Writes the cells of row in columns as one CSV line, after id when one is given (as the record
// gives it, 0 and below included).
void writeRankingCsvRow(CsvWriter& csv, std::optional<qint32> id, const RankingSource& source,
                        const RankingRow& row, const std::vector<RankColumn>& columns);
