#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "breeding/breeding_record.h"
#include "breeding/stud_book.h"
#include "dosage/chef_table.h"
#include "dosage/dosage.h"
#include "dosage/duplicates.h"
#include "dosage/exact_figures.h"
#include "mating/sire_list.h"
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

// The stallion's side in chart slot k: slots 0, 1, 3 and 4 hold the stallion, his sire, his
// sire's sire and his dam-sire; nullptr for the dam's slots.
const QString* sireSideName(const SireListRecord& stallion, int k);
// The place of the dam's chart slots 2, 5 and 6 in her side: her sire, her sire's sire, her
// dam-sire.
int damSidePlace(int k);

// One candidate mate and the foal's figures, as numbers only: every text of the row (the
// candidate's name, age and sex, the seven ancestors, the figure texts, the duplicates) is made
// from its RankingSource when it is shown (cellText in ranking_table.h).
struct RankingRow {
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    qint32 index = 0;  // the candidate in the source: the sire list's stallion, the book's record
    qint32 id = 0;     // the mare's ID; 0 for a stallion of the sire list
    std::array<qint32, 5> points{};  // the foal's profile B, I, C, S, P
    // The duplicated ancestors by chart slot: bits 2k and 2k + 1 hold 0 when slot k's name is
    // no duplicate, else g for the g-th duplicated name in the order duplicatedAncestors gives.
    quint16 duplicates = 0;
    quint8 closeness = 0;  // of the closest duplicate (2x3 gives 5); 0 for none
    double cd = kNone;     // exact, NaN for none ("--")
    double di = kNone;     // exact, NaN for none, +infinity without stamina

    Profile profile() const { return {points[0], points[1], points[2], points[3], points[4]}; }
    ExactFigures exact() const;
    qint64 total() const {
        return qint64(points[0]) + points[1] + points[2] + points[3] + points[4];
    }
    // Speed B + I + C/2 and Stamina S + P + C/2, exact.
    double speed() const { return double(points[0]) + points[1] + points[2] * 0.5; }
    double stamina() const { return double(points[4]) + points[3] + points[2] * 0.5; }
    // Duplicate group of chart slot k (0 for none).
    int duplicateGroup(int k) const { return (duplicates >> (2 * k)) & 3; }
    bool hasDuplicateCloserThan3x3() const { return closeness > 0 && closeness < 6; }
    // Sets the profile and the exact figures it gives.
    void setProfile(const Profile& profile);
};

using RankingRows = std::vector<RankingRow>;

// The breeder's marks on the candidates, asked each time a row is shown or filtered, so that a
// change shows at once: a mare by her ID and her name now, a sire-list stallion by his name (ID
// 0). Either may be empty (no note, nothing left out).
struct CandidateMarks {
    std::function<QString(qint32 id, const QString& name)> note;
    std::function<bool(qint32 id, const QString& name)> leftOut;
    // The IDs, ascending, of the mares that leftOut may hold for (it still decides by the name),
    // asked once for all the rows, so that a ranking of every mare of the book does not make
    // each mare's name; empty: leftOut is asked for every mare.
    std::function<std::vector<qint32>()> leftOutIds;
    // The same for note: the IDs, ascending, of the mares it may give a text for; empty: note is
    // asked for every mare.
    std::function<std::vector<qint32>()> noteIds;
};

struct DaughterFigures;

// What the rows of a ranking index into, and the fixed side of the mating: the texts of a row
// come from here. The figure texts of each profile (every figure of a row follows from its
// profile) are made once and kept (not thread-safe: a source serves one thread).
class RankingSource {
public:
    virtual ~RankingSource();

    // Appends to text the candidate's name; a mare's age or sex text (nothing for a stallion);
    // the foal's ancestor in chart slot k, 0 to 6 (Text3 to Text9).
    virtual void appendName(QString& text, const RankingRow& row) const = 0;
    virtual void appendAge(QString& text, const RankingRow& row) const = 0;
    virtual void appendSex(QString& text, const RankingRow& row) const = 0;
    virtual void appendAncestor(QString& text, const RankingRow& row, int k) const = 0;
    // The same as texts of their own.
    QString name(const RankingRow& row) const;
    QString age(const RankingRow& row) const;
    QString sex(const RankingRow& row) const;
    QString ancestor(const RankingRow& row, int k) const;
    AncestorNames line(const RankingRow& row) const;

    // The marks to ask for the rows' candidates; none (the default) gives no note and leaves no
    // candidate out.
    void setMarks(std::shared_ptr<const CandidateMarks> marks) { m_marks = std::move(marks); }
    // Appends the candidate's note as the marks give it; whether the marks leave it out.
    void appendNote(QString& text, const RankingRow& row) const;
    bool leftOut(const RankingRow& row) const;
    // The indices of the rows whose candidate may have a note (appendNote gives nothing for the
    // others), ascending, the marks asked once for all of them.
    std::vector<std::size_t> notedRows(const RankingRows& rows) const;
    // leftOut of each row, the marks asked once for all of them.
    std::vector<bool> leftOutRows(const RankingRows& rows) const;

    // A flag for each row: whether its candidate's name or one of its ancestors contains text,
    // ignoring case as QString::contains does.
    virtual std::vector<bool> containing(const RankingRows& rows, const QString& text) const;

    // The ten figure texts of the row's profile as dosageFigures gives them (untrimmed), and the
    // same trimmed, as the cells show them.
    const DosageFigures& figures(const RankingRow& row) const { return textsOf(row).figures; }
    const DosageFigures& trimmedFigures(const RankingRow& row) const {
        return textsOf(row).trimmed;
    }
    // The exact DI and CD of the row's profile as exactText gives them.
    const QString& diExactText(const RankingRow& row) const { return textsOf(row).diExact; }
    const QString& cdExactText(const RankingRow& row) const { return textsOf(row).cdExact; }

    // The duplicated ancestors of the row (its duplicate groups with the names of its slots), as
    // duplicatedAncestors gives them for line(row).
    std::vector<Duplicate> duplicatesOf(const RankingRow& row) const;

    // What the daughter of each row's candidate breeds (daughters.h), by the row's index, with
    // the stallions of mates her best mate's place is in; none (the default) leaves the
    // daughters' cells empty.
    void setDaughters(std::shared_ptr<const std::vector<DaughterFigures>> daughters,
                      std::shared_ptr<const std::vector<SireListRecord>> mates);
    // The figures of the daughter of the row's candidate, or nullptr when none are set.
    const DaughterFigures* daughterOf(const RankingRow& row) const;
    // The name of the stallion at place in the daughters' mates (empty when none).
    QString daughterMate(qint32 place) const;

private:
    struct Texts {
        DosageFigures figures;
        DosageFigures trimmed;
        QString diExact;
        QString cdExact;
    };
    struct PointsHash {
        std::size_t operator()(const std::array<qint32, 5>& p) const noexcept;
    };
    const Texts& textsOf(const RankingRow& row) const;

    std::shared_ptr<const CandidateMarks> m_marks;
    std::shared_ptr<const std::vector<DaughterFigures>> m_daughters;
    std::shared_ptr<const std::vector<SireListRecord>> m_daughterMates;

    mutable std::unordered_map<std::array<qint32, 5>, Texts, PointsHash> m_texts;
    mutable const std::array<qint32, 5>* m_lastPoints = nullptr;  // the key of m_last
    mutable const Texts* m_last = nullptr;
};

// The stallions of a sire list as mates for one mare: a row's index is the stallion's place in
// the list.
class SireListSource : public RankingSource {
public:
    SireListSource(std::shared_ptr<const std::vector<SireListRecord>> stallions, DamSide dam);

    void appendName(QString& text, const RankingRow& row) const override;
    void appendAge(QString& text, const RankingRow& row) const override;
    void appendSex(QString& text, const RankingRow& row) const override;
    void appendAncestor(QString& text, const RankingRow& row, int k) const override;

    const SireListRecord& stallion(const RankingRow& row) const;
    const DamSide& dam() const { return m_dam; }

private:
    std::shared_ptr<const std::vector<SireListRecord>> m_stallions;
    DamSide m_dam;
};

// The mares and fillies of a stud book as mates for one stallion: a row's index is the mare's
// record in the book.
class StudBookSource : public RankingSource {
public:
    StudBookSource(std::shared_ptr<const StudBook> book, SireListRecord stallion);

    void appendName(QString& text, const RankingRow& row) const override;
    void appendAge(QString& text, const RankingRow& row) const override;
    void appendSex(QString& text, const RankingRow& row) const override;
    void appendAncestor(QString& text, const RankingRow& row, int k) const override;
    // Each distinct name is searched once.
    std::vector<bool> containing(const RankingRows& rows, const QString& text) const override;

    const StudBook& book() const { return *m_book; }
    const SireListRecord& stallion() const { return m_stallion; }
    // The book's name of the foal's ancestor in chart slot k (her side: slots 2, 5 and 6), or -1
    // for a slot of the stallion's side, which is the same in every row.
    qint32 ancestorName(const RankingRow& row, int k) const {
        const int place = herPlace(k);
        return place < 0 ? -1 : m_book->line(row.index)[std::size_t(place)];
    }
    // Where in her line (her sire, his sire, her dam-sire) the foal's chart slot k is, or -1 for
    // a slot of the stallion's side.
    static int herPlace(int k) { return k == 2 ? 0 : k == 5 || k == 6 ? k - 4 : -1; }

private:
    std::shared_ptr<const StudBook> m_book;
    SireListRecord m_stallion;
};

// The row-by-row computation of a foal: the figures, profile and exact figures of line by the
// same functions as the main window (dosageGrid, dosageFigures, profileOf, exactFigures).
struct LineFigures {
    DosageFigures figures;
    Profile profile{};
    ExactFigures exact;
};
LineFigures computeFigures(const ChefTable& table, const AncestorNames& line);

// What a ranking needs of an ancestor's name: the first chef-de-race row whose name equals its
// search name (or -1), and a key that two names share exactly when their search names are equal
// (-1 for an empty search name, which is never a duplicate).
struct NameFacts {
    int chefRow = -1;
    int key = -1;
};

// The fast path for many rows: each distinct name is searched in the table once (by its text, or
// by its index in a NameTable), and a row is filled from the facts of its seven chart slots. It
// fills the same numbers as the row-by-row computation. Keeps references to table and names,
// which must outlive it.
class FoalCalculator {
public:
    explicit FoalCalculator(const ChefTable& table, const NameTable* names = nullptr);

    // The facts of a chart text, looked up once per distinct text.
    NameFacts facts(const QString& chartText);
    // The facts of a name of the NameTable given, looked up once per name index.
    NameFacts facts(qint32 name) {
        if (std::size_t(name) < m_factsOfName.size() &&
            m_factsOfName[std::size_t(name)].chefRow > -2)
            return m_factsOfName[std::size_t(name)];
        return lookUp(name);
    }
    // The first row of the table whose name equals the search name of chartText, or -1.
    int chefRowOf(const QString& chartText) { return facts(chartText).chefRow; }

    // Fills the profile, the exact figures and the duplicates of row from its seven chart slots.
    void fill(RankingRow& row, const std::array<NameFacts, 7>& chart) const {
        row.setProfile(sidePoints(chart, 0x7F));
        setDuplicates(row, chart);
    }
    // The weighted points of the slots in the mask (bit k for slot k): a side's share of the
    // profile.
    Profile sidePoints(const std::array<NameFacts, 7>& chart, unsigned mask) const;
    // The points of a name's chef row that count (those above 0), unweighted; none for no row.
    const std::array<qint32, 5>& points(const NameFacts& name) const {
        return m_points[std::size_t(name.chefRow + 1)];
    }
    // Fills the duplicates of row from the keys of its seven chart slots.
    static void setDuplicates(RankingRow& row, const std::array<NameFacts, 7>& chart);
    // The same from the seven chart texts.
    void compute(RankingRow& row, const AncestorNames& line);

private:
    NameFacts factsOfSearchName(const QString& searchText);
    NameFacts lookUp(qint32 name);

    const ChefTable& m_table;
    // The points of each chef row that count (those above 0), after a row of none for -1.
    std::vector<std::array<qint32, 5>> m_points;
    const NameTable* m_names;
    QHash<QString, int> m_firstRow;           // search name -> first equal row
    QHash<QString, int> m_keyOfSearchName;    // search name -> key
    QHash<QString, NameFacts> m_factsOfText;  // chart text -> facts
    std::vector<NameFacts> m_factsOfName;     // by name index; chefRow -2 until looked up
};

// The foals of one stallion with many mares, filled as FoalCalculator::fill fills them: his four
// chart slots are the same for every mare, so their points are added once. Keeps a reference to
// calculator, which must outlive it.
class StallionFoals {
public:
    StallionFoals(FoalCalculator& calculator, const SireListRecord& stallion);

    // Fills the profile, the exact figures and the duplicates of row for the mare whose sire,
    // sire's sire and dam-sire (the foal's dam-sire, dam-sire's sire and dam's dam-sire) have
    // the facts of damSide.
    void fill(RankingRow& row, const std::array<NameFacts, 3>& damSide);

private:
    const FoalCalculator& m_calculator;
    std::array<NameFacts, 7> m_chart;  // the stallion's four slots fixed, the mare's three per row
    Profile m_stallionPoints{};
};

// What a ranking could read, and what it could not: each problem names the file and the line.
// The rows' texts come from source.
struct Ranking {
    std::shared_ptr<RankingSource> source;
    RankingRows rows;
    std::vector<FileError> problems;
    std::vector<FileError> notes;  // records out of shape, read on (StudBook::notes)
};

// Every stallion of the list as a mate for the mare, in list order (a stallion listed twice
// gives two rows); a row's index is its stallion's place in stallions, as a SireListSource over
// the same list and damSideOf(mare) gives its texts.
RankingRows rankStallions(const ChefTable& table, const std::vector<SireListRecord>& stallions,
                          const BreedingRecord& mare);
// The same with its source.
Ranking rankStallions(const ChefTable& table,
                      std::shared_ptr<const std::vector<SireListRecord>> stallions,
                      const BreedingRecord& mare);
// The same from the sire list file, each stallion once (distinctStallions): the rows of the
// stallions read before a problem, and the problem.
Ranking rankStallions(const ChefTable& table, const QString& sireListPath,
                      const BreedingRecord& mare);

// Every mare and filly of the book, in its order, as a mate for the stallion; the book's
// problems come with the rows.
Ranking rankMares(const ChefTable& table, const SireListRecord& stallion,
                  std::shared_ptr<const StudBook> book);

// The first record of the list whose stallion name equals name exactly, or nullptr.
const SireListRecord* findStallion(const std::vector<SireListRecord>& stallions,
                                   const QString& name);
