#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <optional>
#include <vector>

// The order of a table's rows by one column, as every table of figures sorts: stable, so equal
// keys keep the rows' order. indices are row numbers below rows.

// Sorts indices by number(index): as numbers, with a row without one ("--") after all others in
// both orders. Each key is taken once.
void orderByNumber(std::vector<int>& indices, std::size_t rows,
                   const std::function<std::optional<double>(int)>& number, Qt::SortOrder order);

// Sorts indices by text(index) without regard to case. Each distinct text is folded once:
// ancestors repeat, and folding at every comparison would make the sort slow.
void orderByText(std::vector<int>& indices, std::size_t rows,
                 const std::function<QString(int)>& text, Qt::SortOrder order);
