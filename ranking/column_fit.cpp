#include "ranking/column_fit.h"

#include <algorithm>

int textWidth(const QString& text, const CharWidths& widths) {
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() < 256 ? widths.latin1[c.unicode()] : widths.beyond;
    return (width + 63) / 64;
}

std::vector<int> widestCells(const RankingSource& source, const RankingRows& rows,
                             const std::vector<RankColumn>& columns, const CharWidths& widths) {
    std::vector<int> widest(columns.size(), 0);
    QString text;
    for (const RankingRow& row : rows) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            text.clear();
            appendCellText(text, source, row, columns[c]);
            widest[c] = std::max(widest[c], textWidth(text, widths));
        }
    }
    return widest;
}

QString twoLineHeading(const QString& heading) {
    qsizetype best = -1;
    for (qsizetype i = heading.indexOf(u' '); i >= 0; i = heading.indexOf(u' ', i + 1)) {
        // The wider of the two lines, in characters, if split here.
        const auto wider = [&](qsizetype at) { return std::max(at, heading.size() - at - 1); };
        if (best < 0 || wider(i) < wider(best)) best = i;
    }
    if (best < 0) return heading;
    QString lines = heading;
    lines[best] = u'\n';
    return lines;
}

std::vector<int> fitColumnWidths(const std::vector<ColumnSpace>& columns, int available) {
    std::vector<int> widths(columns.size(), 0);
    std::vector<std::size_t> flexible;
    std::vector<std::size_t> first;
    int room = available;
    int othersLeast = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ColumnSpace& column = columns[c];
        if (column.flexible && column.first) {
            first.push_back(c);
        } else if (column.flexible) {
            flexible.push_back(c);
            othersLeast += column.least;
        } else {
            widths[c] = std::max(column.least, column.wanted);
            room -= widths[c];
        }
    }
    int firstLeast = 0;
    for (std::size_t c : first) firstLeast += columns[c].least;
    for (std::size_t c : first) {
        const ColumnSpace& column = columns[c];
        firstLeast -= column.least;
        widths[c] = std::clamp(room - othersLeast - firstLeast, column.least,
                               std::max(column.least, column.wanted));
        room -= widths[c];
    }
    // Without others to share the room left over, the first ones do.
    if (flexible.empty()) {
        flexible = first;
        for (std::size_t c : first) room += widths[c];
    }
    const auto clamped = [&](std::size_t c, int level) {
        const ColumnSpace& column = columns[c];
        return std::clamp(level, column.least, std::max(column.least, column.wanted));
    };
    // What the flexible columns take when each is given level, within its least and its want.
    const auto taken = [&](int level) {
        int sum = 0;
        for (std::size_t c : flexible) sum += clamped(c, level);
        return sum;
    };
    int top = 0;
    for (std::size_t c : flexible) top = std::max({top, columns[c].least, columns[c].wanted});
    if (taken(top) <= room) {
        // Every want is met: what is over is shared, the first in the table taking the pixels
        // that do not divide.
        const int over = room - taken(top);
        const int count = static_cast<int>(flexible.size());
        for (int i = 0; i < count; ++i) {
            const std::size_t c = flexible[static_cast<std::size_t>(i)];
            widths[c] = clamped(c, top) + over / count + (i < over % count ? 1 : 0);
        }
        return widths;
    }
    // The highest level the room allows; the pixels short of the next level go to the first
    // columns that would grow there.
    int low = 0;
    int high = top;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (taken(mid) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    int spare = std::max(0, room - taken(low));
    for (std::size_t c : flexible) {
        widths[c] = clamped(c, low);
        if (spare > 0 && clamped(c, low + 1) > widths[c]) {
            ++widths[c];
            --spare;
        }
    }
    return widths;
}
