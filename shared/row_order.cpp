/*
 * Sorts row indices by keys fetched once per index before the sort, so that comparisons never call
 * back into the caller. Keys are stored by row number, not by position in indices, which is why
 * every index must be below rows. Descending order swaps the comparison instead of reversing the
 * result, so equal rows keep their order both ways.
 */
#include "shared/row_order.h"

#include <QHash>
#include <algorithm>
#include <cmath>

void orderByNumber(std::vector<int>& indices, std::size_t rows,
                   const std::function<std::optional<double>(int)>& number, Qt::SortOrder order) {
    std::vector<double> keys(rows);
    for (const int i : indices) keys[std::size_t(i)] = number(i).value_or(std::nan(""));
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        const double x = keys[std::size_t(a)];
        const double y = keys[std::size_t(b)];
        // NaN marks a missing number. It compares false with everything, which would break the
        // strict ordering stable_sort needs, so it is ranked explicitly: after every number, and
        // equal to another NaN.
        if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
        return descending ? y < x : x < y;
    });
}

void orderByText(std::vector<int>& indices, std::size_t rows,
                 const std::function<QString(int)>& text, Qt::SortOrder order) {
    std::vector<QString> keys(rows);
    QHash<QString, QString> folded;
    for (const int i : indices) {
        const QString t = text(i);
        auto it = folded.constFind(t);
        if (it == folded.constEnd()) it = folded.insert(t, t.toCaseFolded());
        keys[std::size_t(i)] = *it;
    }
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        const int cmp = keys[std::size_t(a)].compare(keys[std::size_t(b)]);
        return descending ? cmp > 0 : cmp < 0;
    });
}
