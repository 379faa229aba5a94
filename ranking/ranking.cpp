#include "ranking/ranking.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "breeding/plain_records.h"
#include "breeding/record_reader.h"
#include "ranking/interned_names.h"
#include "ranking/text_block.h"
#include "shared/huge_pages.h"
#include "shared/side_by_side.h"

namespace {

// A grid that holds the profile in the sire's row: dosageFigures reads the column sums only, so
// it gives the figures of every grid with this profile.
DosageGrid gridOfProfile(const Profile& profile) {
    DosageGrid grid;
    for (std::size_t c = 0; c < 5; ++c)
        if (profile[c] > 0) grid[c] = QString::number(profile[c]);
    return grid;
}

}  // namespace

FigureTexts::FigureTexts() = default;

const DosageFigures& FigureTexts::empty() {
    static const DosageFigures kEmpty;
    return kEmpty;
}

FigureTexts::FigureTexts(DosageFigures texts)
    : m_texts(std::make_shared<const DosageFigures>(std::move(texts))) {}

FigureTexts::FigureTexts(std::initializer_list<QString> texts) {
    DosageFigures figures;
    std::copy_n(texts.begin(), std::min(texts.size(), figures.size()), figures.begin());
    m_texts = std::make_shared<const DosageFigures>(std::move(figures));
}

DamSide damSideOf(const BreedingRecord& mare) { return {mare.sire, mare.siresSire, mare.damSire}; }

SireListRecord sireSideOf(const BreedingRecord& stallion) {
    return {stallion.name, stallion.sire, stallion.damSire, stallion.siresSire};
}

AncestorNames foalLine(const SireListRecord& stallion, const DamSide& dam) {
    return {stallion.name,    stallion.sire, dam.sire,   stallion.siresSire,
            stallion.damSire, dam.siresSire, dam.damSire};
}

void computeFigures(const ChefTable& table, RankingRow& row) {
    const DosageGrid grid = dosageGrid(table, row.line);
    row.figures = dosageFigures(grid);
    row.profile = profileOf(grid);
    row.exact = exactFigures(row.profile);
}

std::size_t FoalCalculator::ProfileHash::operator()(const Profile& p) const noexcept {
    std::size_t h = 0;
    for (qint64 v : p) h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

FoalCalculator::FoalCalculator(const ChefTable& table) : m_table(table) {
    // Inserting from the last row down leaves each name with its first row, as findChef finds.
    for (auto i = static_cast<qsizetype>(table.size()) - 1; i >= 0; --i)
        m_firstRow.insert(table[static_cast<std::size_t>(i)].name, static_cast<int>(i));
}

int FoalCalculator::chefRowOf(const QString& chartText) {
    auto it = m_rowOfText.constFind(chartText);
    if (it == m_rowOfText.constEnd())
        it = m_rowOfText.insert(chartText, m_firstRow.value(searchName(chartText), -1));
    return *it;
}

void FoalCalculator::compute(RankingRow& row) {
    // The stallion's side is usually the same row after row: comparing with the slot's last text
    // is cheaper than hashing it.
    std::array<int, 7> rows;
    for (std::size_t k = 0; k < 7; ++k) {
        const QString& text = row.line[k];
        if (!m_lastKnown[k] || m_lastText[k] != text) {
            m_lastText[k] = text;
            m_lastRow[k] = chefRowOf(text);
            m_lastKnown[k] = true;
        }
        rows[k] = m_lastRow[k];
    }
    computeFromRows(row, rows);
}

void FoalCalculator::computeFromRows(RankingRow& row, const std::array<int, 7>& chefRows) {
    // A cell whose points are 0 or less stays empty in the grid, so it adds nothing.
    Profile profile{};
    for (std::size_t k = 0; k < 7; ++k) {
        if (chefRows[k] < 0) continue;
        const ChefRow& chef = m_table[static_cast<std::size_t>(chefRows[k])];
        for (std::size_t c = 0; c < 5; ++c)
            if (chef.points[c] > 0)
                profile[c] += static_cast<qint64>(chef.points[c]) * kAncestorWeights[k];
    }
    row.profile = profile;
    auto it = m_figures.find(profile);
    if (it == m_figures.end())
        it = m_figures
                 .emplace(profile,
                          Figures{dosageFigures(gridOfProfile(profile)), exactFigures(profile)})
                 .first;
    row.figures = it->second.texts;
    row.exact = it->second.exact;
}

RankingRows rankStallions(const ChefTable& table, const std::vector<SireListRecord>& stallions,
                          const BreedingRecord& mare) {
    const DamSide dam = damSideOf(mare);
    FoalCalculator calculator(table);
    RankingRows rows(stallions.size());
    for (std::size_t i = 0; i < stallions.size(); ++i) {
        RankingRow& row = rows[i];
        row.order = static_cast<qint64>(i);
        row.name = stallions[i].name;
        row.line = foalLine(stallions[i], dam);
        calculator.compute(row);
    }
    return rows;
}

Ranking rankStallions(const ChefTable& table, const QString& sireListPath,
                      const BreedingRecord& mare) {
    SireListReading list = readSireListKeeping(sireListPath);
    return {rankStallions(table, list.records, mare), std::move(list.problems)};
}

namespace {

// A hash table keyed by the bytes of a field as the plain record reader gives it (which may be
// read in 8-byte words past its end): fewer instructions than a general table for the few
// thousand names that the rows of a ranking look up again and again.
template <typename Value>
class ByteKeyedTable {
public:
    using Text = PlainRecordReader::Text;

    const Value* find(const Text& key) const {
        const quint64 hash = hashOf(key);
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.entry < 0) return nullptr;
            const Entry& e = m_entries[std::size_t(slot.entry)];
            if (slot.hash == hash && e.size == key.size &&
                sameBytes(m_keys.constData() + e.at, key.data, key.size))
                return &e.value;
        }
    }

    // Adds key, which find() did not find; the reference holds until the next insert.
    const Value& insert(const Text& key, Value value) {
        if (2 * (m_entries.size() + 1) > m_slots.size()) grow();
        const qsizetype at = m_keys.size();
        // Each key takes whole words, the last filled with zeros, so that it is read by words.
        m_keys.append(key.data, key.size);
        m_keys.append(-key.size & 7, '\0');
        m_entries.push_back({at, key.size, hashOf(key), std::move(value)});
        place(m_entries.size() - 1);
        return m_entries.back().value;
    }

private:
    struct Slot {
        quint64 hash = 0;
        qint32 entry = -1;
    };
    struct Entry {
        qsizetype at, size;
        quint64 hash;
        Value value;
    };

    // Compared a word at a time: both may be read in words past size.
    static bool sameBytes(const char* a, const char* b, qsizetype size) {
        if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
            return std::memcmp(a, b, std::size_t(size)) == 0;
        for (qsizetype i = 0; i < size; i += 8) {
            quint64 x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            quint64 differ = x ^ y;
            if (size - i < 8) differ &= (quint64(1) << (8 * (size - i))) - 1;
            if (differ) return false;
        }
        return true;
    }

    static quint64 hashOf(const Text& key) {
        constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15ull;
        quint64 h = quint64(key.size) * kMultiplier;
        for (qsizetype i = 0; i < key.size; i += 8) {
            quint64 word;
            std::memcpy(&word, key.data + i, 8);
            if (key.size - i < 8) word &= (quint64(1) << (8 * (key.size - i))) - 1;
            h = (h ^ word) * kMultiplier;
            h ^= h >> 29;
        }
        return h;
    }

    void place(std::size_t entry) {
        const quint64 hash = m_entries[entry].hash;
        std::size_t i = hash & m_mask;
        while (m_slots[i].entry >= 0) i = (i + 1) & m_mask;
        m_slots[i] = {hash, qint32(entry)};
    }

    void grow() {
        m_slots.assign(std::max<std::size_t>(1024, 2 * m_slots.size()), Slot{});
        m_mask = m_slots.size() - 1;
        for (std::size_t e = 0; e < m_entries.size(); ++e) place(e);
    }

    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    std::size_t m_mask = 1023;
    std::vector<Entry> m_entries;
    QByteArray m_keys;
};

// True when the field holds exactly the text, compared in place: the field may be read 8 bytes
// past its end.
template <std::size_t n>
bool isText(const PlainRecordReader::Text& field, const char (&text)[n]) {
    static_assert(n - 1 <= 8 && PlainRecordReader::kReadableAfterText >= 8);
    if (field.size != qsizetype(n - 1)) return false;
    quint64 have, want = 0;
    std::memcpy(&have, field.data, 8);
    std::memcpy(&want, text, n - 1);
    const quint64 mask = n - 1 == 8 ? ~quint64(0) : (quint64(1) << (8 * (n - 1))) - 1;
    return Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? (have & mask) == want
                                           : std::memcmp(field.data, text, n - 1) == 0;
}

// A text read from the breeding data, kept once for every row that names it, and its chef row.
struct SharedName {
    QString text;
    int chefRow;
};

// The ranking of the mares of the breeding files: reads of each record only what a mare's row
// needs. Plain files go through the plain record reader; a file that holds anything else is read
// again with the record reader, which reads every form and names the problems.
class MareRanker {
public:
    // bytes: about how many bytes of breeding data the ranker will read.
    MareRanker(const ChefTable& table, const SireListRecord& stallion, Ranking& ranking,
               qint64 bytes)
        : m_calculator(table), m_ranking(ranking), m_names(bytes / 4) {
        const AncestorNames side = foalLine(stallion, DamSide{});
        for (std::size_t k : {0, 1, 3, 4}) {
            m_side[k] = internedName(side[k]);
            m_chefRows[k] = m_calculator.chefRowOf(side[k]);
        }
    }

    // Adds the mares of the file; throws FileError as BreedingRecordReader::next does.
    void rankFile(const QString& path) {
        const std::size_t firstRow = m_ranking.rows.size();
        const qint64 firstOrder = m_order;
        m_plain.open(path);
        PlainRecordReader::Record r;
        static_assert(PlainRecordReader::kReadableAfterText >= TextBlock::kReadable);
        while (m_plain.next(r)) {
            const bool mare = isText(r.sex(), "Mare");
            if (!mare && !isText(r.sex(), "Filly")) continue;
            addRow(r.id, m_names.add(r.name().data, r.name().size), shared(r.age()).text, mare,
                   shared(r.sire()), shared(r.siresSire()), shared(r.damSire()));
        }
        if (!m_plain.stopped()) return;
        m_ranking.rows.resize(firstRow);
        m_order = firstOrder;
        rankFileFully(path);
    }

private:
    // A file the plain reader leaves: every record through the record reader, which reads every
    // form and names the problems.
    void rankFileFully(const QString& path) {
        BreedingRecordReader reader(path);
        BreedingRecord r;
        while (reader.next(r)) {
            if (!isFemale(r.sex)) continue;
            addRow(r.id, std::move(r.name), shared(r.age).text, r.sex == m_mare, shared(r.sire),
                   shared(r.siresSire), shared(r.damSire));
        }
    }

    void addRow(qint32 id, QString name, const QString& age, bool mare, const SharedName& sire,
                const SharedName& siresSire, const SharedName& damSire) {
        // Made whole and moved in: the texts are copied, never assigned. (Braces, not
        // emplace_back's parentheses, which older compilers do not take for an aggregate.)
        RankingRow& row = m_ranking.rows.emplace_back(RankingRow{
            m_order++,
            id,
            std::move(name),
            age,
            mare ? m_mare : m_filly,
            AncestorNames{m_side[0], m_side[1], sire.text, m_side[3], m_side[4], siresSire.text,
                          damSire.text},
            {},
            {},
            {}});
        m_chefRows[2] = sire.chefRow;
        m_chefRows[5] = siresSire.chefRow;
        m_chefRows[6] = damSire.chefRow;
        m_calculator.computeFromRows(row, m_chefRows);
    }

    // The texts are kept once for the program's run (internedName): a row copies them without
    // touching a reference count. A copy is returned: a reference into the hash would not
    // outlive the next insertion.
    SharedName shared(const QString& text) {
        auto it = m_shared.constFind(text);
        if (it == m_shared.constEnd())
            it =
                m_shared.insert(text, SharedName{internedName(text), m_calculator.chefRowOf(text)});
        return *it;
    }
    // The same by the bytes read; text may be read kReadableAfterText bytes past its end.
    SharedName shared(const PlainRecordReader::Text& text) {
        if (const SharedName* found = m_bytes.find(text)) return *found;
        return m_bytes.insert(text, shared(text.toString()));
    }

    FoalCalculator m_calculator;
    AncestorNames m_side;  // the stallion's side; the dam's slots empty
    Ranking& m_ranking;
    PlainRecordReader m_plain;
    TextBlock m_names;  // the mares' names
    std::array<int, 7> m_chefRows{};
    QHash<QString, SharedName> m_shared;
    ByteKeyedTable<SharedName> m_bytes;
    const QString m_mare = QStringLiteral("Mare");
    const QString m_filly = QStringLiteral("Filly");
    qint64 m_order = 0;
};

}  // namespace

namespace {

// Rows for the mares of about this many bytes of breeding data: a record of the export takes
// about 200 bytes, so this holds them all even when every horse is a mare (memory reserved and
// never written costs only address space).
void reserveRows(Ranking& ranking, qint64 bytes) {
    ranking.rows.reserve(static_cast<std::size_t>(bytes / 200));
}

void rankFiles(const ChefTable& table, const SireListRecord& stallion, const QStringList& files,
               qint64 bytes, Ranking& ranking) {
    MareRanker ranker(table, stallion, ranking, bytes);
    for (const QString& path : files) {
        try {
            ranker.rankFile(path);
        } catch (const FileError& e) {
            ranking.problems.push_back(e);
        }
    }
}

}  // namespace

Ranking rankMares(const ChefTable& table, const SireListRecord& stallion,
                  const QStringList& breedingFiles) {
    const std::vector<FileRun> runs = sideBySideRuns(breedingFiles);
    // The first run is ranked into the result, which has room for every run's rows; the others
    // are moved after it in file order.
    std::vector<Ranking> parts(runs.size());
    qint64 total = 0;
    for (const FileRun& run : runs) total += run.bytes;
    reserveRows(parts[0], total);
    workSideBySide(runs.size(), [&](std::size_t r) {
        if (r > 0) reserveRows(parts[r], runs[r].bytes);
        rankFiles(table, stallion, runs[r].files, runs[r].bytes, parts[r]);
    });
    Ranking& ranking = parts[0];
    for (std::size_t r = 1; r < parts.size(); ++r) {
        const auto before = static_cast<qint64>(ranking.rows.size());
        for (RankingRow& row : parts[r].rows) row.order += before;
        ranking.rows.insert(ranking.rows.end(), std::make_move_iterator(parts[r].rows.begin()),
                            std::make_move_iterator(parts[r].rows.end()));
        ranking.problems.insert(ranking.problems.end(), parts[r].problems.begin(),
                                parts[r].problems.end());
    }
    return std::move(ranking);
}

QStringList chunkFiles(const DataPaths& paths) {
    QStringList files;
    for (int k = 0; k < kChunks; ++k) files << paths.chunkFile(k);
    return files;
}

bool findHorse(const DataPaths& paths, qint32 id, BreedingRecord& record) {
    BreedingRecord working;
    if (!findRecord(paths.chunkFile(chunkNumber(id)), id, working)) return false;
    record = std::move(working);
    return true;
}

const SireListRecord* findStallion(const std::vector<SireListRecord>& stallions,
                                   const QString& name) {
    for (const SireListRecord& s : stallions)
        if (s.name == name) return &s;
    return nullptr;
}
