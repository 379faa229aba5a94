#include "ranking/column_fit.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "ranking/distinct_keys.h"

int textWidth(const QString& text, const CharWidths& widths) {
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() < 256 ? widths.latin1[c.unicode()] : widths.beyond;
    return (width + 63) / 64;
}

namespace {

// The width of a book's name, its bytes Latin-1, as textWidth gives it for its text.
int bytesWidth(QByteArrayView bytes, const CharWidths& widths) {
    int width = 0;
    for (const char c : bytes) width += widths.latin1[static_cast<unsigned char>(c)];
    return (width + 63) / 64;
}

// The most a text of n Latin-1 characters can take, as textWidth rounds it.
int mostWidth(qsizetype n, int widestAdvance) {
    return static_cast<int>((qint64(n) * widestAdvance + 63) / 64);
}

// The chart slot of an ancestor's column, or -1.
int ancestorSlot(RankColumn column) {
    switch (column) {
        case RankColumn::Sire:
            return 0;
        case RankColumn::SiresSire:
            return 1;
        case RankColumn::DamSire:
            return 2;
        case RankColumn::SiresSiresSire:
            return 3;
        case RankColumn::SiresDamSire:
            return 4;
        case RankColumn::DamSiresSire:
            return 5;
        case RankColumn::DamsDamSire:
            return 6;
        default:
            return -1;
    }
}

// Whether every text of the column follows from the row's profile (RankingSource keeps the
// figure texts by profile).
bool ofProfile(RankColumn column) {
    switch (column) {
        case RankColumn::B:
        case RankColumn::I:
        case RankColumn::C:
        case RankColumn::S:
        case RankColumn::P:
        case RankColumn::Total:
        case RankColumn::CD:
        case RankColumn::DI:
        case RankColumn::Speed:
        case RankColumn::Stamina:
        case RankColumn::DiExact:
        case RankColumn::CdExact:
            return true;
        default:
            return false;
    }
}

// What a column's widest cell is found from.
enum class Way {
    EachRow,     // the text of every row
    Id,          // the digits of the IDs
    Profile,     // the texts of one row of each distinct profile
    Note,        // the texts of the rows that may have a note
    BookName,    // the widths of the stud book's names, by their indices
    Same,        // the text of one row: the same in every row
    Duplicates,  // the texts of one row of each distinct set of duplicated names
};

// The widest cells of columns: the rows' own numbers read in one pass for all the columns that
// need them, the book's names of the rows in another.
class Measure {
public:
    Measure(const RankingSource& source, const RankingRows& rows,
            const std::vector<RankColumn>& columns, const CharWidths& widths)
        : m_source(source),
          m_rows(rows),
          m_columns(columns),
          m_widths(widths),
          m_book(dynamic_cast<const StudBookSource*>(&source)),
          m_widest(columns.size(), 0) {
        for (int advance : widths.latin1) m_widestAdvance = std::max(m_widestAdvance, advance);
        for (RankColumn column : columns) m_ways.push_back(wayOf(column));
    }

    std::vector<int> widest() {
        if (m_rows.empty()) return m_widest;
        const bool ids = any(Way::Id);
        const bool profiles = any(Way::Profile);
        const bool duplicates = any(Way::Duplicates);
        if (ids || profiles || duplicates) readRows(ids, profiles, duplicates);
        if (any(Way::BookName)) readBookNames();
        std::vector<std::size_t> noted;
        if (any(Way::Note)) noted = m_source.notedRows(m_rows);
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const RankColumn column = m_columns[c];
            int& widest = m_widest[c];
            switch (m_ways[c]) {
                case Way::EachRow:
                    for (const RankingRow& row : m_rows)
                        widest = std::max(widest, widthOf(column, row));
                    break;
                case Way::Same:
                    widest = widthOf(column, m_rows.front());
                    break;
                case Way::Profile:
                    widest = widestOf(column, m_profileRows);
                    break;
                case Way::Duplicates:
                    widest = widestOf(column, m_duplicateRows);
                    break;
                case Way::Note:
                    widest = widestOf(column, noted);
                    break;
                default:
                    break;
            }
        }
        return m_widest;
    }

private:
    Way wayOf(RankColumn column) const {
        if (column == RankColumn::Id) return Way::Id;
        if (column == RankColumn::Note) return Way::Note;
        if (ofProfile(column)) return Way::Profile;
        if (!m_book || m_rows.empty()) return Way::EachRow;
        if (column == RankColumn::Duplicates) return Way::Duplicates;
        if (column == RankColumn::Name || column == RankColumn::Age) return Way::BookName;
        const int slot = ancestorSlot(column);
        if (slot < 0) return Way::EachRow;
        // The stallion's side is the same in every row.
        return StudBookSource::herPlace(slot) < 0 ? Way::Same : Way::BookName;
    }

    bool any(Way way) const { return std::find(m_ways.begin(), m_ways.end(), way) != m_ways.end(); }

    int widthOf(RankColumn column, const RankingRow& row) {
        m_text.clear();
        appendCellText(m_text, m_source, row, column);
        return textWidth(m_text, m_widths);
    }

    int widestOf(RankColumn column, const std::vector<std::size_t>& rows) {
        int widest = 0;
        for (std::size_t i : rows) widest = std::max(widest, widthOf(column, m_rows[i]));
        return widest;
    }

    // The largest ID (where all digits are as wide, the widest) or each ID's digits; one row of
    // each distinct profile; one row of each distinct set of duplicated names (the stallion's
    // side is the same in every row, so hers and the duplicates' places tell the text).
    void readRows(bool ids, bool profiles, bool duplicates) {
        bool evenDigits = true;
        for (char d = '1'; d <= '9'; ++d)
            evenDigits = evenDigits && m_widths.latin1[std::size_t(d)] == m_widths.latin1['0'];
        qint32 largestId = 0;
        int widestId = 0;
        DistinctKeys profileKeys;
        std::unordered_set<DuplicatesKey, DuplicatesHash> duplicateKeys;
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const RankingRow& row = m_rows[i];
            if (ids && evenDigits)
                largestId = std::max(largestId, row.id);
            else if (ids)
                widestId = std::max(widestId, digitsWidth(row.id));
            if (profiles && newProfile(row, profileKeys, m_profileRows.size()))
                m_profileRows.push_back(i);
            if (duplicates && row.duplicates != 0) {
                DuplicatesKey key{row.duplicates, {-1, -1, -1}};
                for (int slot : {2, 5, 6})
                    if (row.duplicateGroup(slot) != 0)
                        key.names[std::size_t(StudBookSource::herPlace(slot))] =
                            m_book->ancestorName(row, slot);
                if (duplicateKeys.insert(key).second) m_duplicateRows.push_back(i);
            }
        }
        if (ids && evenDigits && largestId > 0)
            widestId = textWidth(QString::number(largestId), m_widths);
        for (std::size_t c = 0; c < m_columns.size(); ++c)
            if (m_ways[c] == Way::Id) m_widest[c] = widestId;
    }

    // The widths of the book's names in the columns of them, each name measured once, and not
    // at all when it has too few characters to be wider than the widest of its column so far.
    void readBookNames() {
        const StudBook& book = m_book->book();
        const NameTable& names = book.names();
        // The width of each name plus one; 0 until measured.
        std::vector<quint16> known(std::size_t(names.size()), 0);
        struct Column {
            int& widest;
            RankColumn column;
            int place;  // in her line, for an ancestor
        };
        std::vector<Column> columns;
        for (std::size_t c = 0; c < m_columns.size(); ++c)
            if (m_ways[c] == Way::BookName)
                columns.push_back({m_widest[c], m_columns[c],
                                   StudBookSource::herPlace(ancestorSlot(m_columns[c]))});
        for (const RankingRow& row : m_rows) {
            for (Column& column : columns) {
                const qint32 name = column.column == RankColumn::Name ? book.name(row.index)
                                    : column.column == RankColumn::Age
                                        ? book.age(row.index)
                                        : book.line(row.index)[std::size_t(column.place)];
                quint16& width = known[std::size_t(name)];
                if (width == 0) {
                    const QByteArrayView bytes = names.bytes(name);
                    if (mostWidth(bytes.size(), m_widestAdvance) <= column.widest) continue;
                    const int measured = bytesWidth(bytes, m_widths);
                    // A name too wide to keep is measured each time.
                    if (measured < 0xFFFF) width = quint16(measured + 1);
                    column.widest = std::max(column.widest, measured);
                    continue;
                }
                column.widest = std::max(column.widest, width - 1);
            }
        }
    }

    // An ID's digits (none for 0).
    int digitsWidth(qint32 id) const {
        int width = 0;
        for (; id > 0; id /= 10) width += m_widths.latin1[std::size_t('0' + id % 10)];
        return (width + 63) / 64;
    }

    // Whether the row's profile is met for the first time (given the number next when new); a
    // profile whose points are too large to be keyed counts as new.
    static bool newProfile(const RankingRow& row, DistinctKeys& keys, std::size_t next) {
        std::uint64_t key = 0;
        for (std::size_t p = 0; p < 5; ++p) {
            const qint32 points = row.points[p];
            if (points < 0 || points >= 4096) return true;
            key |= std::uint64_t(points) << (12 * p);
        }
        return keys.numberOf(key) == int(next);
    }

    struct DuplicatesKey {
        quint16 duplicates;
        std::array<qint32, 3> names;  // her side's duplicated names by place, -1 for none
        bool operator==(const DuplicatesKey&) const = default;
    };
    struct DuplicatesHash {
        std::size_t operator()(const DuplicatesKey& key) const noexcept {
            std::size_t hash = key.duplicates;
            for (qint32 name : key.names) hash = hash * 1000003u ^ std::size_t(quint32(name));
            return hash;
        }
    };

    const RankingSource& m_source;
    const RankingRows& m_rows;
    const std::vector<RankColumn>& m_columns;
    const CharWidths& m_widths;
    const StudBookSource* m_book;
    std::vector<Way> m_ways;  // by column
    std::vector<int> m_widest;
    int m_widestAdvance = 0;
    QString m_text;
    std::vector<std::size_t> m_profileRows;
    std::vector<std::size_t> m_duplicateRows;
};

}  // namespace

std::vector<int> widestCells(const RankingSource& source, const RankingRows& rows,
                             const std::vector<RankColumn>& columns, const CharWidths& widths) {
    return Measure(source, rows, columns, widths).widest();
}

std::vector<int> widestCellsOfEveryRow(const RankingSource& source, const RankingRows& rows,
                                       const std::vector<RankColumn>& columns,
                                       const CharWidths& widths) {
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
