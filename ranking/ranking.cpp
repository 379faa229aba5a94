#include "ranking/ranking.h"

#include <algorithm>

#include "breeding/record_reader.h"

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
    return {rankStallions(table, distinctStallions(list.records), mare), std::move(list.problems),
            std::move(list.notes)};
}

namespace {

// The texts and chef rows of the book's names, each made once for a ranking: a row copies a
// shared text instead of making its own.
class BookNames {
public:
    BookNames(const StudBook& book, FoalCalculator& calculator)
        : m_book(book), m_calculator(calculator) {}

    const QString& text(qint32 name) {
        auto it = m_names.find(name);
        if (it == m_names.end()) it = m_names.insert(name, {m_book.text(name), -2});
        return it->text;
    }
    int chefRow(qint32 name) {
        auto it = m_names.find(name);
        if (it == m_names.end()) it = m_names.insert(name, {m_book.text(name), -2});
        if (it->chefRow == -2) it->chefRow = m_calculator.chefRowOf(it->text);
        return it->chefRow;
    }

private:
    struct Name {
        QString text;
        int chefRow;  // -2 until looked up
    };
    const StudBook& m_book;
    FoalCalculator& m_calculator;
    QHash<qint32, Name> m_names;
};

}  // namespace

Ranking rankMares(const ChefTable& table, const SireListRecord& stallion, const StudBook& book) {
    Ranking ranking;
    ranking.problems = book.problems();
    ranking.notes = book.notes();
    FoalCalculator calculator(table);
    BookNames names(book, calculator);
    const AncestorNames side = foalLine(stallion, DamSide{});
    std::array<int, 7> chefRows{};
    for (std::size_t k : {0, 1, 3, 4}) chefRows[k] = calculator.chefRowOf(side[k]);
    qsizetype mares = 0;
    for (qsizetype r = 0; r < book.size(); ++r) mares += book.isFemale(r);
    ranking.rows.reserve(size_t(mares));
    qint64 order = 0;
    for (qsizetype r = 0; r < book.size(); ++r) {
        if (!book.isFemale(r)) continue;
        const std::array<qint32, 7>& mare = book.line(r);
        // Her sire, sire's sire and dam-sire: the foal's dam-sire, dam-sire's sire and dam's
        // dam-sire.
        const qint32 dam[3] = {mare[0], mare[1], mare[2]};
        RankingRow& row = ranking.rows.emplace_back();
        row.order = order++;
        row.id = book.id(r);
        row.name = book.text(book.name(r));
        row.age = names.text(book.age(r));
        row.sex = names.text(book.sex(r));
        row.line = {side[0], side[1], names.text(dam[0]), side[3],
                    side[4], names.text(dam[1]), names.text(dam[2])};
        chefRows[2] = names.chefRow(dam[0]);
        chefRows[5] = names.chefRow(dam[1]);
        chefRows[6] = names.chefRow(dam[2]);
        calculator.computeFromRows(row, chefRows);
    }
    return ranking;
}

const SireListRecord* findStallion(const std::vector<SireListRecord>& stallions,
                                   const QString& name) {
    for (const SireListRecord& s : stallions)
        if (s.name == name) return &s;
    return nullptr;
}
