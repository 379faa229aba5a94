#pragma once

#include <QString>
#include <array>
#include <limits>
#include <unordered_map>
#include <vector>

#include "breeding/breeding_record.h"
#include "dosage/band.h"
#include "dosage/chef_table.h"
#include "mating/sire_list.h"
#include "ranking/ranking.h"

// Two generations ahead: the daughter D of a stallion S1 and a mare M, and how she breeds with
// the stallions S2 of the sire list. Her sire is S1, her sire's sire S1's sire, her dam-sire M's
// sire; a foal of hers by S2 has the chart S2, S2's sire, S1, S2's sire's sire, S2's dam-sire,
// S1's sire, M's sire.

// The name a daughter goes by: "Daughter of SIRE and MARE".
QString daughterName(const QString& sire, const QString& mare);

// The daughter's side as a dam: her sire, her sire's sire and her dam-sire.
DamSide daughterSide(const SireListRecord& sire, const DamSide& mare);

// The daughter as a filly of the breeding file: named by daughterName, no ID (0), her sire line
// from daughterSide and the other names empty.
BreedingRecord daughterRecord(const SireListRecord& sire, const BreedingRecord& mare);

// Which of the daughter's foals count, as best mates keeps and orders rows: inside the band (its
// ends included, on the exact figures), without a duplicate closer than 3x3 when asked, and the
// best the one whose CD is nearest referenceCd (bestFirstCd), the first in list order on a tie.
struct DaughterRule {
    Band band;
    bool noCloseDuplicates = false;
    double referenceCd = 0;

    bool operator==(const DaughterRule&) const = default;
};

// The rule of a table's filter: its band and duplicates choice, measured from bestFirstCd.
DaughterRule daughterRuleOf(const Band& band, bool noCloseDuplicates,
                            std::optional<double> targetCd = std::nullopt);

// What one daughter breeds with the stallions of the list.
struct DaughterFigures {
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    qint32 matesInBand = 0;              // the stallions whose foal with her passes the rule
    qint32 best = -1;                    // the list place of the best of them, -1 for none
    std::array<qint32, 5> bestPoints{};  // the profile of her foal by the best
    double bestCd = kNone;               // its exact figures, NaN for none
    double bestDi = kNone;

    // The best foal as a row of numbers over the list (its index best), as rankStallions
    // fills the rows of the daughter's mates.
    RankingRow bestRow() const;
};

// Counts the daughters' mates without a row per pair: each stallion's own share of a foal (his
// four slots' weighted points, their duplicate keys) is made once for the list, and stallions of
// equal shares are counted together; a daughter's share is made once per daughter, and daughters
// of equal shares are counted once per rule. A foal's figures are the sum of the two shares.
// Equal to ranking the daughter's mates with rankStallions and filtering them as the table does.
// Keeps a reference to table, which must outlive it; not thread-safe (names are looked up and
// counts kept as they come).
class DaughterCounter {
public:
    DaughterCounter(const ChefTable& table, const std::vector<SireListRecord>& stallions);

    // The daughter of sire and the mare's side with the stallions of the list.
    DaughterFigures daughterBy(const SireListRecord& sire, const DamSide& mare,
                               const DaughterRule& rule);
    // The same for each stallion of the list as her sire, in list order.
    std::vector<DaughterFigures> daughters(const DamSide& mare, const DaughterRule& rule);

    std::size_t size() const { return m_sides.size(); }
    // How many distinct stallions' shares the list has.
    std::size_t shares() const { return m_groups.size(); }

private:
    using Points = std::array<qint64, 5>;
    // A stallion's share of a foal in slots 0, 1, 3 and 4.
    struct SireShare {
        Points points{};
        int key0 = -1, key1 = -1, key3 = -1, key4 = -1;
        bool closeWithin = false;  // a duplicate closer than 3x3 among his own four slots
    };
    // The stallions of one share: how many, and the first in list order; "clean" counts only
    // those without a close duplicate of their own.
    struct ShareGroup {
        Points points{};
        qint32 all = 0, first = -1;
        qint32 clean = 0, firstClean = -1;
    };
    // What a daughter's share gives with every group, before her own duplicates are looked at.
    struct ShareCount {
        qint32 all = 0, best = -1;
        qint32 clean = 0, bestClean = -1;
    };
    struct PointsHash {
        std::size_t operator()(const Points& p) const noexcept;
    };

    DaughterFigures count(const NameFacts& sire, const NameFacts& siresSire,
                          const NameFacts& damSire, const DaughterRule& rule);
    const ShareCount& countOf(const Points& share, const DaughterRule& rule);
    // Every pair of one daughter, the stallions one by one.
    DaughterFigures countEach(const Points& share, int d2, int d5, int d6,
                              const DaughterRule& rule) const;
    // Sets the best of figures to the foal by stallion s.
    void setBest(DaughterFigures& figures, qint32 s, const Points& share) const;

    FoalCalculator m_calculator;
    std::vector<SireShare> m_sides;
    std::vector<NameFacts> m_names;  // each stallion's own name's facts
    std::vector<NameFacts> m_sires;  // his sire's
    std::vector<ShareGroup> m_groups;
    // The stallions whose name or sire (near), or whose sire's sire or dam-sire (far), has a key.
    std::unordered_map<int, std::vector<qint32>> m_near, m_far;
    // The counts of the daughters' shares met so far under m_rule.
    std::unordered_map<Points, ShareCount, PointsHash> m_counts;
    DaughterRule m_rule;
};
