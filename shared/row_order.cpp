#include "shared/row_order.h"

#include <algorithm>
#include <cmath>

void orderByNumber(std::vector<int>& indices, const std::vector<double>& keys,
                   Qt::SortOrder order) {
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        const double x = keys[static_cast<std::size_t>(a)];
        const double y = keys[static_cast<std::size_t>(b)];
        if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
        return descending ? y < x : x < y;
    });
}

void orderByText(std::vector<int>& indices, const std::vector<QString>& keys, Qt::SortOrder order) {
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        const int cmp =
            keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
        return descending ? cmp > 0 : cmp < 0;
    });
}
