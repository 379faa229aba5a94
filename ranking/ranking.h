#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "breeding/breeding_record.h"
#include "dosage/chef_table.h"
#include "dosage/dosage.h"
#include "dosage/exact_figures.h"
#include "mating/sire_list.h"
#include "breeding/stud_book.h"
#include "shared/file_error.h"

// Who the candidates of a ranking are: the stallions of the sire list (for one mare) or the mares
// and fillies of the breeding data (for one stallion).
enum class CandidateKind { Stallion, Mare };

// The foal's dam side, all from the mare's record.
struct DamSide {
    QString sire;       // her sire: the foal's Dam-Sire
    QString siresSire;  // her sire's sire: the foal's Dam-Sire's Sire
    QString damSire;    // her dam-sire: the foal's Dam's Dam-Sire
};

DamSide damSideOf(const BreedingRecord& mare);

// A stallion's side from his own record, in the sire list's form: his name, his sire, his
// dam-sire and his sire's sire.
SireListRecord sireSideOf(const BreedingRecord& stallion);

// The foal's seven sire-line ancestors in chart order (Text3 to Text9): the stallion, his sire,
// her sire, his sire's sire, his dam-sire, her sire's sire, her dam-sire.
AncestorNames foalLine(const SireListRecord& stallion, const DamSide& dam);

// The ten figure texts of a foal, shared by every row of the same profile: a ranking of many
// rows holds one pointer per row, not ten texts. Reads like a DosageFigures; a default one holds
// ten empty texts.
class FigureTexts {
public:
    FigureTexts();
    FigureTexts(DosageFigures texts);  // implicit: a row takes dosageFigures() as it is
    // The ten texts in order, as a DosageFigures takes them: figures = {"8", "6", ...}.
    FigureTexts(std::initializer_list<QString> texts);

    const QString& operator[](std::size_t i) const { return texts()[i]; }
    DosageFigures::const_iterator begin() const { return texts().begin(); }
    DosageFigures::const_iterator end() const { return texts().end(); }
    static constexpr std::size_t size() { return 10; }
    // Implicit, so that a row's figures go wherever a DosageFigures is read.
    operator const DosageFigures&() const { return texts(); }
    bool operator==(const FigureTexts& other) const { return texts() == other.texts(); }

private:
    const DosageFigures& texts() const { return m_texts ? *m_texts : empty(); }
    static const DosageFigures& empty();

    // None for the ten empty texts.
    std::shared_ptr<const DosageFigures> m_texts;
};

// One candidate mate and the figures of the foal. The grid of points is not kept (it is the
// larger part of a row and only an opened row needs it): dosageGrid(table, row.line) gives it.
struct RankingRow {
    qint64 order = 0;     // 0-based place of the candidate in the sire list or the breeding data
    qint32 id = 0;        // the mare's ID; 0 for a stallion of the sire list
    QString name;         // the candidate's name
    QString age;          // the mare's age text; empty for a stallion
    QString sex;          // the mare's sex text; empty for a stallion
    AncestorNames line;   // the foal's seven ancestors, chart order
    FigureTexts figures;  // as dosageFigures gives them for the grid of line (untrimmed texts)
    Profile profile{};
    ExactFigures exact;
};

using RankingRows = std::vector<RankingRow>;

// The row-by-row computation: figures, profile and exact figures of row.line by the same
// functions as the main window (dosageGrid, dosageFigures, profileOf, exactFigures).
void computeFigures(const ChefTable& table, RankingRow& row);

// The fast path for many rows: each distinct chart text is searched in the table once, and the
// figures are made once per profile (they depend on the grid's column sums only). It fills the
// same values as computeFigures. Keeps a reference to table, which must outlive it.
class FoalCalculator {
public:
    explicit FoalCalculator(const ChefTable& table);

    // The first row of the table whose name equals the search name of chartText, or -1.
    int chefRowOf(const QString& chartText);

    // Fills figures, profile and exact of row from row.line.
    void compute(RankingRow& row);
    // The same from the chef rows of the seven chart slots (-1 where none), as chefRowOf gives
    // them for row.line.
    void computeFromRows(RankingRow& row, const std::array<int, 7>& chefRows);

private:
    struct Figures {
        FigureTexts texts;
        ExactFigures exact;
    };
    struct ProfileHash {
        std::size_t operator()(const Profile& p) const noexcept;
    };

    const ChefTable& m_table;
    QHash<QString, int> m_firstRow;     // search name -> first equal row
    QHash<QString, int> m_rowOfText;    // chart text -> chef row or -1
    std::array<QString, 7> m_lastText;  // the last text seen in each chart slot and its row
    std::array<int, 7> m_lastRow{};
    std::array<bool, 7> m_lastKnown{};
    std::unordered_map<Profile, Figures, ProfileHash> m_figures;
};

// What a ranking could read, and what it could not: each problem names the file and the line.
struct Ranking {
    RankingRows rows;
    std::vector<FileError> problems;
    std::vector<FileError> notes;  // records out of shape, read on (StudBook::notes)
};

// Every stallion of the sire list as a mate for the mare, in list order (a stallion listed twice
// gives two rows).
RankingRows rankStallions(const ChefTable& table, const std::vector<SireListRecord>& stallions,
                          const BreedingRecord& mare);
// The same from the sire list file, each stallion once (distinctStallions): the rows of the
// stallions read before a problem, and the problem.
Ranking rankStallions(const ChefTable& table, const QString& sireListPath,
                      const BreedingRecord& mare);

// Every mare and filly of the book, in its order, as a mate for the stallion; the book's
// problems come with the rows.
Ranking rankMares(const ChefTable& table, const SireListRecord& stallion, const StudBook& book);

// The first record of the list whose stallion name equals name exactly, or nullptr.
const SireListRecord* findStallion(const std::vector<SireListRecord>& stallions,
                                   const QString& name);
