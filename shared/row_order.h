#pragma once

#include <QString>
#include <Qt>
#include <vector>

// The order of a table's rows by one column, as every table of figures sorts: stable, so equal
// keys keep the rows' order.

// Sorts indices by keys[index]: as numbers, with NaN (a row without a number, "--") after all
// others in both orders.
void orderByNumber(std::vector<int>& indices, const std::vector<double>& keys, Qt::SortOrder order);

// Sorts indices by keys[index] compared as they stand: pass texts folded once (toCaseFolded) to
// sort without regard to case.
void orderByText(std::vector<int>& indices, const std::vector<QString>& keys, Qt::SortOrder order);
