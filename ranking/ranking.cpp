#include "ranking/ranking.h"

#include <QFileInfo>
#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "breeding/record_reader.h"

namespace {

constexpr int kWeights[7] = {4, 2, 2, 1, 1, 1, 1};

// A ranking of a large file writes tens of megabytes of fresh rows; in 4 KiB pages the page
// faults cost more than the ranking itself (measured ten times more on the development
// machine), so the row storage asks for huge pages where the system has them.
void adviseHugePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto from = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// The index of a slot's weight among 4, 2 and 1.
int weightIndex(int slot) { return slot == 0 ? 0 : slot <= 2 ? 1 : 2; }

}  // namespace

DamSide damSideOf(const BreedingRecord& mare) { return {mare.sire, mare.siresSire, mare.damSire}; }

SireListRecord sireSideOf(const BreedingRecord& stallion) {
    return {stallion.name, stallion.sire, stallion.damSire, stallion.siresSire};
}

AncestorNames foalLine(const SireListRecord& stallion, const DamSide& dam) {
    return {stallion.name,    stallion.sire, dam.sire,   stallion.siresSire,
            stallion.damSire, dam.siresSire, dam.damSire};
}

void computeFigures(const ChefTable& table, RankingRow& row) {
    row.grid = dosageGrid(table, row.line);
    row.figures = dosageFigures(row.grid);
    row.profile = profileOf(row.grid);
    row.exact = exactFigures(row.profile);
}

std::size_t FoalCalculator::ProfileHash::operator()(const Profile& p) const noexcept {
    std::size_t h = 0;
    for (qint64 v : p) h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

FoalCalculator::FoalCalculator(const ChefTable& table)
    : m_table(table), m_cells(table.size() * 3), m_cellsMade(table.size() * 3, false) {
    // Inserting from the last row down leaves each name with its first row, as findChef finds.
    for (auto i = static_cast<qsizetype>(table.size()) - 1; i >= 0; --i)
        m_firstRow.insert(table[static_cast<std::size_t>(i)].name, static_cast<int>(i));
}

int FoalCalculator::chefRow(int slot, const QString& chartText) {
    // The stallion's side is usually the same row after row: comparing with the slot's last text
    // is cheaper than hashing it.
    const auto s = static_cast<std::size_t>(slot);
    if (m_lastKnown[s] && m_lastText[s] == chartText) return m_lastRow[s];
    auto it = m_rowOfText.constFind(chartText);
    if (it == m_rowOfText.constEnd()) {
        const int row = m_firstRow.value(searchName(chartText), -1);
        it = m_rowOfText.insert(chartText, row);
    }
    m_lastText[s] = chartText;
    m_lastRow[s] = *it;
    m_lastKnown[s] = true;
    return *it;
}

const std::array<QString, 5>& FoalCalculator::cells(int chefRow, int slot) {
    const std::size_t at =
        static_cast<std::size_t>(chefRow) * 3 + static_cast<std::size_t>(weightIndex(slot));
    if (!m_cellsMade[at]) {
        const ChefRow& chef = m_table[static_cast<std::size_t>(chefRow)];
        for (int c = 0; c < 5; ++c) {
            const qint32 points = chef.points[static_cast<std::size_t>(c)];
            if (points > 0)
                m_cells[at][static_cast<std::size_t>(c)] = QString::number(points * kWeights[slot]);
        }
        m_cellsMade[at] = true;
    }
    return m_cells[at];
}

void FoalCalculator::compute(RankingRow& row) {
    row.grid = DosageGrid();
    Profile profile{};
    for (int k = 0; k < 7; ++k) {
        const int chef = chefRow(k, row.line[static_cast<std::size_t>(k)]);
        if (chef < 0) continue;
        const std::array<QString, 5>& texts = cells(chef, k);
        const ChefRow& points = m_table[static_cast<std::size_t>(chef)];
        for (int c = 0; c < 5; ++c) {
            const auto ci = static_cast<std::size_t>(c);
            if (points.points[ci] <= 0) continue;
            row.grid[static_cast<std::size_t>(5 * k + c)] = texts[ci];
            profile[ci] += static_cast<qint64>(points.points[ci]) * kWeights[k];
        }
    }
    row.profile = profile;
    // The figures are read from the grid's column sums only, so one profile has one set of texts.
    auto it = m_figures.find(profile);
    if (it == m_figures.end())
        it = m_figures.emplace(profile, Figures{dosageFigures(row.grid), exactFigures(profile)})
                 .first;
    row.figures = it->second.texts;
    row.exact = it->second.exact;
}

std::vector<RankingRow> rankStallions(const ChefTable& table,
                                      const std::vector<SireListRecord>& stallions,
                                      const BreedingRecord& mare) {
    const DamSide dam = damSideOf(mare);
    FoalCalculator calculator(table);
    std::vector<RankingRow> rows(stallions.size());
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
    Ranking ranking;
    try {
        ranking.rows = rankStallions(table, readSireList(sireListPath), mare);
    } catch (const FileError& e) {
        ranking.problems.push_back(e);
    }
    return ranking;
}

Ranking rankMares(const ChefTable& table, const SireListRecord& stallion,
                  const QStringList& breedingFiles) {
    Ranking ranking;
    // Growing a vector of large rows copies them and touches fresh memory again and again; a
    // record of the export takes about 200 bytes and about half the horses are mares, so this
    // usually holds them all (memory reserved and never written costs only address space).
    qint64 bytes = 0;
    for (const QString& path : breedingFiles) bytes += QFileInfo(path).size();
    ranking.rows.reserve(static_cast<std::size_t>(bytes / 200));
    adviseHugePages(ranking.rows.data(), ranking.rows.capacity() * sizeof(RankingRow));
    FoalCalculator calculator(table);
    BreedingRecord record;
    qint64 order = 0;
    for (const QString& path : breedingFiles) {
        try {
            BreedingRecordReader reader(path);
            while (reader.next(record)) {
                if (!isFemale(record.sex)) continue;
                RankingRow& row = ranking.rows.emplace_back();
                row.order = order++;
                row.id = record.id;
                row.line = foalLine(stallion, damSideOf(record));
                row.name = std::move(record.name);
                row.age = std::move(record.age);
                row.sex = std::move(record.sex);
                calculator.compute(row);
            }
        } catch (const FileError& e) {
            ranking.problems.push_back(e);
        }
    }
    return ranking;
}

QStringList chunkFiles(const DataPaths& paths) {
    QStringList files;
    for (int k = 0; k <= 8; ++k) files << paths.chunkFile(k);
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
