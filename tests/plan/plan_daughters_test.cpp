#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <functional>
#include <tuple>

#include "plan/assignment.h"
#include "plan/plan.h"
#include "tests/plan/mare_record.h"
#include "tests/test_support.h"

namespace {

// The best (placed, -cost, -tie-breaks) by trying every assignment.
using Score = std::tuple<int, qint64, qint64>;

Score bestOf(const std::vector<std::vector<Choice>>& choices, const std::vector<int>& limits) {
    Score best{-1, 0, 0};
    std::vector<int> used(limits.size(), 0);
    std::function<void(size_t, int, qint64, qint64)> tryMare = [&](size_t m, int placed,
                                                                   qint64 cost, qint64 ties) {
        if (m == choices.size()) {
            best = std::max(best, Score{placed, -cost, -ties});
            return;
        }
        tryMare(m + 1, placed, cost, ties);
        for (const Choice& c : choices[m])
            if (used[size_t(c.stallion)] < limits[size_t(c.stallion)]) {
                ++used[size_t(c.stallion)];
                tryMare(m + 1, placed + 1, cost + c.cost, ties + c.tieBreak);
                --used[size_t(c.stallion)];
            }
    };
    tryMare(0, 0, 0, 0);
    return best;
}

Score scoreOf(const std::vector<std::vector<Choice>>& choices, const std::vector<int>& chosen) {
    Score score{0, 0, 0};
    for (size_t m = 0; m < chosen.size(); ++m)
        for (const Choice& c : choices[m])
            if (c.stallion == chosen[m]) {
                ++std::get<0>(score);
                std::get<1>(score) -= c.cost;
                std::get<2>(score) -= c.tieBreak;
            }
    return score;
}

TEST(AssignmentTieBreak, DecidesOnlyAmongEqualCosts) {
    // One unit of cost outweighs any tie-break, however large.
    EXPECT_EQ(assignMares({{{0, 5, 0}, {1, 4, 1000000}}}, {1, 1}), (std::vector<int>{1}));
    EXPECT_EQ(assignMares({{{0, 4, 3}, {1, 4, 2}}}, {1, 1}), (std::vector<int>{1}));
    // Two mares on equal costs: the sum of tie-breaks decides who takes whom.
    EXPECT_EQ(assignMares({{{0, 1, 5}, {1, 1, 0}}, {{0, 1, 0}, {1, 1, 4}}}, {1, 1}),
              (std::vector<int>{1, 0}));
    EXPECT_THROW(assignMares({{{0, 1, -1}}}, {1}), std::invalid_argument);

    QRandomGenerator random(20270103);
    for (int round = 0; round < 500; ++round) {
        const int mares = 1 + round % 4;
        std::vector<int> limits(4, 1 + round % 2);
        std::vector<std::vector<Choice>> choices(static_cast<size_t>(mares));
        for (auto& mine : choices)
            for (int s = 0; s < 4; ++s)
                if (random.bounded(100) < 60)
                    mine.push_back({s, qint64(random.bounded(3)), qint64(random.bounded(4))});
        const std::vector<int> chosen = assignMares(choices, limits);
        EXPECT_EQ(scoreOf(choices, chosen), bestOf(choices, limits)) << "round " << round;
        // Without tie-breaks the count and the cost are the same.
        std::vector<std::vector<Choice>> plain = choices;
        for (auto& mine : plain)
            for (Choice& c : mine) c.tieBreak = 0;
        const Score without = scoreOf(plain, assignMares(plain, limits));
        EXPECT_EQ(std::get<0>(without), std::get<0>(scoreOf(choices, chosen))) << round;
        EXPECT_EQ(std::get<1>(without), std::get<1>(scoreOf(choices, chosen))) << round;
    }
}

AncestorNames lineOf(const SireListRecord& s, const BreedingRecord& m) {
    return {s.name, s.sire, m.sire, s.siresSire, s.damSire, m.siresSire, m.damSire};
}

// The stallions of the list that give the daughter of sire and the mare a foal that the request
// keeps, counted pair by pair from the grand-foal's seven names.
int daughterMates(const ChefTable& table, const std::vector<SireListRecord>& sires,
                  const SireListRecord& sire, const BreedingRecord& mare,
                  const PlanRequest& request) {
    int count = 0;
    for (const SireListRecord& mate : sires) {
        const AncestorNames line = {mate.name,    mate.sire, sire.name, mate.siresSire,
                                    mate.damSire, sire.sire, mare.sire};
        const ExactFigures f = exactFigures(profileOf(dosageGrid(table, line)));
        if (!request.band.contains(f)) continue;
        if (request.noCloseDuplicates && hasDuplicateCloserThan3x3(duplicatedAncestors(line)))
            continue;
        ++count;
    }
    return count;
}

// With the box ticked, the plan places as many mares at the same cost as without it, and among
// the plans of that cost it is one whose daughters have the most mates inside the band: checked
// against every assignment tried.
TEST(PlanPreferDaughters, KeepsTheCostAndTakesTheStallionsWhoseDaughtersBreedOn) {
    QRandomGenerator random(4712);
    const QStringList pool = {"AVAL", "BRISK", "CORONET", "DUNMORE", "EMBER", "FALCON"};
    int changed = 0;
    for (int round = 0; round < 120; ++round) {
        ChefTable table;
        for (const QString& name : pool) {
            ChefRow row{name, {}};
            for (auto& p : row.points) p = static_cast<qint16>(random.bounded(3) / 2);
            table.push_back(row);
        }
        auto name = [&] { return pool[random.bounded(pool.size())]; };
        std::vector<SireListRecord> sires;
        for (int s = 0; s < 3; ++s) sires.push_back({pool[s], name(), name(), name()});
        // Two stallions whose foals have equal figures (NAME four times, or twice as sire and
        // once as sire's sire and dam-sire) and whose daughters differ (NAME twice, or once).
        const QString both = name();
        const SireListRecord once{QStringLiteral("STALLION 3"), both, both, both};
        const SireListRecord twice{both + QStringLiteral(" (IRE)"), {}, {}, {}};
        sires.push_back(round % 2 ? once : twice);
        sires.push_back(round % 2 ? twice : once);
        std::vector<BreedingRecord> mares;
        for (int m = 0; m < 3; ++m)
            mares.push_back(mare(m + 1, QStringLiteral("MARE %1").arg(m), name(), name(), name()));
        PlanRequest request;
        request.band = round % 2 == 0 ? classicBand() : parseBand("CD:-0.5-1").band;
        request.targetCd = random.bounded(8) / 8.0;
        request.books.standard = round % 3 == 0 ? 2 : 1;
        request.noCloseDuplicates = round % 4 == 3;

        std::vector<std::vector<Choice>> choices(mares.size());
        for (size_t m = 0; m < mares.size(); ++m)
            for (int s = 0; s < 5; ++s) {
                const AncestorNames line = lineOf(sires[size_t(s)], mares[m]);
                const ExactFigures f = exactFigures(profileOf(dosageGrid(table, line)));
                if (!f.cd || !request.band.contains(f)) continue;
                if (request.noCloseDuplicates &&
                    hasDuplicateCloserThan3x3(duplicatedAncestors(line)))
                    continue;
                const int mates = daughterMates(table, sires, sires[size_t(s)], mares[m], request);
                choices[m].push_back(
                    {s, costUnits(std::abs(*f.cd - request.targetCd)), qint64(5 - mates)});
            }
        const Score best = bestOf(choices, std::vector<int>(5, request.books.standard));

        const Plan without = makePlan(table, sires, mares, request);
        request.preferDaughters = true;
        const Plan with = makePlan(table, sires, mares, request);
        const auto chosenIn = [&](const Plan& plan) {
            std::vector<int> chosen(mares.size(), -1);
            for (size_t m = 0; m < mares.size(); ++m)
                for (int s = 0; s < 5; ++s)
                    if (plan.rows[m].planned() && sires[size_t(s)].name == plan.rows[m].stallion())
                        chosen[m] = s;
            return chosen;
        };
        EXPECT_EQ(scoreOf(choices, chosenIn(with)), best) << "round " << round;
        if (scoreOf(choices, chosenIn(without)) != best) ++changed;
        EXPECT_NEAR(with.totalCost, without.totalCost, 1e-9) << "round " << round;
    }
    // The cases do meet ties that the daughters break.
    EXPECT_GT(changed, 0);
}

}  // namespace
