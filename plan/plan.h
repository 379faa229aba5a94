#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "breeding/breeding_record.h"
#include "dosage/band.h"
#include "dosage/chef_table.h"
#include "dosage/duplicates.h"
#include "mating/sire_list.h"
#include "mating/sire_stallions.h"
#include "ranking/ranking.h"
#include "shared/data_paths.h"

// How many mares each stallion may take: one default and limits of single stallions by name.
struct BookLimits {
    int standard = 1;
    QHash<QString, int> byStallion;

    int limitOf(const QString& stallion) const { return byStallion.value(stallion, standard); }
    // "the book limit -1 of NAME is below 0", or empty.
    QString error() const;
};

// Every CD lies from -2 (all points in P) to 2 (all in B); a target outside is refused.
inline constexpr double kLowestCd = -2;
inline constexpr double kHighestCd = 2;

// The breeder's marks that a plan honours (see marksFromNotes).
struct PlanMarks {
    QSet<qint32> leftOutMares;
    QSet<qint32> mustBreed;
    QHash<qint32, QString> pins;  // the stallion each mare is pinned to
    QSet<QString> leftOutStallions;
    QHash<qint32, QString> notes;  // the note shown in a mare's row

    bool empty() const {
        return leftOutMares.isEmpty() && mustBreed.isEmpty() && pins.isEmpty() &&
               leftOutStallions.isEmpty() && notes.isEmpty();
    }
};

// What a plan asks for.
struct PlanRequest {
    Band band = classicBand();
    double targetCd = 0.5;
    BookLimits books;
    bool noCloseDuplicates = false;  // leave out matings with a duplicate closer than 3x3
    // Among stallions that give a mare equal costs, prefer the one whose daughter by him has more
    // mates in the sire list inside the band (and without a close duplicate when those are left
    // out): the plan's count and cost stay what they are without it.
    bool preferDaughters = false;
    PlanMarks marks;

    // The band's, the target's or the book limits' problem, or empty: nothing is planned while
    // there is one.
    QString error() const;
};

// One of my mares in the plan, with her stallion or the reason she has none.
struct PlanRow {
    qint32 mareId = 0;
    QString mare;
    RankingRow foal;  // the mating with her stallion; empty when she has none
    // What the foal's texts come from (the sire list and her side); none when she has no stallion.
    std::shared_ptr<const SireListSource> source;
    std::vector<Duplicate> duplicates;
    double cost = 0;      // |CD - target| of the foal, exact
    QString reason;       // why she has no stallion; empty when she has one
    QString note;         // "pinned" or why her pin does not hold, then her own note
    bool pinned = false;  // her stallion is the one she is pinned to

    bool planned() const { return reason.isEmpty(); }
    QString stallion() const { return source ? source->name(foal) : QString(); }
    // The foal's seven ancestors; empty names when she has no stallion.
    AncestorNames line() const { return source ? source->line(foal) : AncestorNames(); }
};

struct Plan {
    std::vector<PlanRow> rows;  // the mares in the order given
    double totalCost = 0;
};

class BreederNotes;

// The marks of notes for mares: a mare's marks hold only while the horse at her ID has the name
// noted (else her note shows "was NAME"); the stallions' marks by name; left-out stallions and
// the books of notes go into request.
void applyNotes(const BreederNotes& notes, const std::vector<BreedingRecord>& mares,
                PlanRequest& request);

// The cost unit of the flow: |CD - target| in billionths, from 0 up to the 4 that a target inside
// the CD's range can cost at most (NaN and negative costs are 0).
qint64 costUnits(double cost);

// The plan for mares (their records) with the stallions of the sire list. A name listed twice
// in the sire list is one stallion, as the first record gives him. The marks of the request:
// a left-out mare gets no stallion, a left-out stallion no mare; pins hold first, in the mares'
// order, each counted against the stallion's book (one that cannot hold is named in the mare's
// note); then as many must-breed mares as can get a stallion inside the band, then as many mares
// as can, then the smallest sum of costs. The band and the book limits
// must be sound (see request.error()); any target is planned for without overflow, one beyond
// the CD's range as its nearer end would be (each row's cost stays exact).
Plan makePlan(const ChefTable& table, const std::vector<SireListRecord>& sireList,
              const std::vector<BreedingRecord>& mares, const PlanRequest& request);
// The same with the list's stallions made once (sireStallions), shared by the plan's rows.
Plan makePlanWith(const ChefTable& table, const SireStallions& stallions,
                  const std::vector<BreedingRecord>& mares, const PlanRequest& request);

// My mares as the breeding data holds them.
struct MareLookup {
    std::vector<BreedingRecord> mares;  // those found, in the order given
    // "ID 12: no horse has this ID", "ID 7 (NAME): sex \"Colt\" is not Mare or Filly"
    QStringList problems;
};

// Finds the horse with an ID: false when there is none. May throw FileError.
using HorseFinder = std::function<bool(qint32 id, BreedingRecord& record)>;

// Looks the IDs up with find and keeps the mares and fillies. An ID given twice is looked up
// once. A FileError is a problem of the ID being looked up.
MareLookup lookUpMares(const std::vector<qint32>& ids, const HorseFinder& find);
// The same in the stud book, as the main window looks horses up.
MareLookup lookUpMares(const StudBook& book, const std::vector<qint32>& ids);

// "12,7, 30" as IDs; a piece that is not a whole number from 1 up (wholeNumber, blanks around it
// allowed) is named in error.
std::vector<qint32> parseMareIds(const QString& text, QString* error);
