#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <unordered_map>
#include <vector>

#include "breeding/breeding_record.h"
#include "dosage/chef_table.h"
#include "dosage/dosage.h"
#include "dosage/exact_figures.h"
#include "mating/sire_list.h"
#include "shared/data_paths.h"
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

// One candidate mate and the figures of the foal.
struct RankingRow {
    qint64 order = 0;       // 0-based place of the candidate in the sire list or the breeding data
    qint32 id = 0;          // the mare's ID; 0 for a stallion of the sire list
    QString name;           // the candidate's name
    QString age;            // the mare's age text; empty for a stallion
    QString sex;            // the mare's sex text; empty for a stallion
    AncestorNames line;     // the foal's seven ancestors, chart order
    DosageGrid grid;        // as dosageGrid gives it for line
    DosageFigures figures;  // as dosageFigures gives it for grid (untrimmed texts)
    Profile profile{};
    ExactFigures exact;
};

// The row-by-row computation: grid, figures, profile and exact figures of row.line by the same
// functions as the main window.
void computeFigures(const ChefTable& table, RankingRow& row);

// The fast path for many rows: each distinct chart text is searched in the table once, the
// points texts of a chef row are made once per weight, and the figures once per profile. It
// fills the same texts as computeFigures. Keeps a reference to table, which must outlive it.
class FoalCalculator {
public:
    explicit FoalCalculator(const ChefTable& table);

    // Fills grid, figures, profile and exact of row from row.line.
    void compute(RankingRow& row);

private:
    struct Figures {
        DosageFigures texts;
        ExactFigures exact;
    };
    struct ProfileHash {
        std::size_t operator()(const Profile& p) const noexcept;
    };

    int chefRow(int slot, const QString& chartText);
    const std::array<QString, 5>& cells(int chefRow, int slot);

    const ChefTable& m_table;
    QHash<QString, int> m_firstRow;     // search name -> first equal row
    QHash<QString, int> m_rowOfText;    // chart text -> chef row or -1
    std::array<QString, 7> m_lastText;  // the last text seen in each chart slot and its row
    std::array<int, 7> m_lastRow{};
    std::array<bool, 7> m_lastKnown{};
    std::vector<std::array<QString, 5>> m_cells;  // per chef row and weight (4, 2, 1)
    std::vector<bool> m_cellsMade;
    std::unordered_map<Profile, Figures, ProfileHash> m_figures;
};

// What a ranking could read, and what it could not: each problem names the file and the line.
struct Ranking {
    std::vector<RankingRow> rows;
    std::vector<FileError> problems;
};

// Every stallion of the sire list as a mate for the mare, in list order (a stallion listed twice
// gives two rows).
std::vector<RankingRow> rankStallions(const ChefTable& table,
                                      const std::vector<SireListRecord>& stallions,
                                      const BreedingRecord& mare);
// The same from the sire list file; a list that cannot be read gives no rows and its problem.
Ranking rankStallions(const ChefTable& table, const QString& sireListPath,
                      const BreedingRecord& mare);

// Every mare and filly (isFemale) of the breeding files, read in the order given, as a mate for
// the stallion. A file that cannot be opened or a malformed record adds a problem and ends that
// file; the rows read before it stay and the next file is read.
Ranking rankMares(const ChefTable& table, const SireListRecord& stallion,
                  const QStringList& breedingFiles);

// The nine chunk files in ID order: the breeding data as the lookup reads it.
QStringList chunkFiles(const DataPaths& paths);

// Looks the horse up in its chunk file as the main window does. Returns false when no record has
// the ID. Throws FileError when the chunk cannot be read.
bool findHorse(const DataPaths& paths, qint32 id, BreedingRecord& record);

// The first record of the list whose stallion name equals name exactly, or nullptr.
const SireListRecord* findStallion(const std::vector<SireListRecord>& stallions,
                                   const QString& name);
