#include "plan/plan.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "plan/assignment.h"
#include "tests/test_support.h"

namespace {

// The best (most mares placed, then least cost) over every assignment, by trying them all.
struct Best {
    int placed = -1;
    double cost = 0;
};

Best bruteForce(const std::vector<std::vector<std::pair<int, double>>>& choices,
                const std::vector<int>& limits) {
    Best best;
    std::vector<int> used(limits.size(), 0);
    std::function<void(size_t, int, double)> tryMare = [&](size_t m, int placed, double cost) {
        if (m == choices.size()) {
            if (placed > best.placed || (placed == best.placed && cost < best.cost - 1e-12))
                best = {placed, cost};
            return;
        }
        tryMare(m + 1, placed, cost);
        for (const auto& [s, c] : choices[m])
            if (used[s] < limits[s]) {
                ++used[s];
                tryMare(m + 1, placed + 1, cost + c);
                --used[s];
            }
    };
    tryMare(0, 0, 0);
    return best;
}

// The assignment's count and cost, after checking that it keeps to the choices and the books.
Best scoreOf(const std::vector<int>& chosen,
             const std::vector<std::vector<std::pair<int, double>>>& choices,
             const std::vector<int>& limits) {
    Best score{0, 0};
    std::vector<int> used(limits.size(), 0);
    for (size_t m = 0; m < chosen.size(); ++m) {
        if (chosen[m] < 0) continue;
        bool found = false;
        for (const auto& [s, c] : choices[m])
            if (s == chosen[m]) {
                found = true;
                score.cost += c;
            }
        EXPECT_TRUE(found) << "mare " << m << " got stallion " << chosen[m] << ", not a choice";
        EXPECT_LE(++used[chosen[m]], limits[chosen[m]]) << "stallion " << chosen[m];
        ++score.placed;
    }
    return score;
}

std::vector<int> assignWith(const std::vector<std::vector<std::pair<int, double>>>& choices,
                            const std::vector<int>& limits) {
    std::vector<std::vector<Choice>> units(choices.size());
    for (size_t m = 0; m < choices.size(); ++m)
        for (const auto& [s, c] : choices[m]) units[m].push_back({s, costUnits(c)});
    return assignMares(units, limits);
}

TEST(AssignmentTest, BeatsTheGreedyChoice) {
    struct Case {
        const char* why;
        std::vector<std::vector<std::pair<int, double>>> choices;
        std::vector<int> limits;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Mare 0 first takes stallion 0, her cheapest, and mare 1 has no one left.
        {"greedy by mare places one fewer",
         {{{0, 0.1}, {3, 0.9}}, {{0, 0.5}}, {{4, 0.2}}},
         {1, 1, 1, 1, 1},
         {3, 0, 4}},
        // The cheapest pair (0, 0) first leaves mare 1 her dearest stallion: 0 + 0.9 > 0.3 + 0.3.
        {"greedy by cheapest pair costs more",
         {{{0, 0.0}, {1, 0.3}}, {{0, 0.3}, {1, 0.9}}, {{2, 0.5}}},
         {1, 1, 1, 1, 1},
         {1, 0, 2}},
        // With a book of 2, both mares go to stallion 0 and the third to her only stallion.
        {"a book of two",
         {{{0, 0.1}, {1, 0.2}}, {{0, 0.1}, {1, 0.4}}, {{0, 0.3}, {2, 0.35}}},
         {2, 2, 2, 2, 2},
         {0, 0, 2}},
        {"a book of 0 closes the stallion",
         {{{0, 0.1}, {1, 0.2}}, {{1, 0.3}}, {}},
         {0, 1, 1, 1, 1},
         {1, -1, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(assignWith(c.choices, c.limits), c.expected) << c.why;
        const Best best = bruteForce(c.choices, c.limits);
        const Best got = scoreOf(c.expected, c.choices, c.limits);
        EXPECT_EQ(got.placed, best.placed) << c.why;
        EXPECT_NEAR(got.cost, best.cost, 1e-9) << c.why;
    }
}

TEST(AssignmentTest, EqualsEveryAssignmentTried) {
    QRandomGenerator random(20261216);
    for (int round = 0; round < 600; ++round) {
        const int mares = 1 + round % 4;  // 1 to 4, mostly 3
        const int book = round % 3 == 0 ? 2 : 1;
        std::vector<int> limits(5, book);
        if (round % 5 == 0) limits[random.bounded(5)] = random.bounded(3);  // mixed books
        std::vector<std::vector<std::pair<int, double>>> choices(static_cast<size_t>(mares));
        for (auto& mine : choices)
            for (int s = 0; s < 5; ++s)
                if (random.bounded(100) < 45)                      // few choices, so mares compete
                    mine.push_back({s, random.bounded(8) / 4.0});  // small costs, many ties
        const Best best = bruteForce(choices, limits);
        const Best got = scoreOf(assignWith(choices, limits), choices, limits);
        ASSERT_EQ(got.placed, best.placed) << "round " << round;
        ASSERT_NEAR(got.cost, best.cost, 1e-9) << "round " << round;
    }
}

TEST(AssignmentTest, ManyMaresFewChoices) {
    // More mares than any one mare has choices: the pruning to each mare's cheapest may not lose
    // a placement. Six mares share stallions 0..5 where only one order places all of them.
    std::vector<std::vector<std::pair<int, double>>> choices;
    for (int m = 0; m < 6; ++m) choices.push_back({{0, 0.0}, {m, 1.0 + m}});
    choices[0] = {{0, 0.0}};
    std::vector<int> limits(6, 1);
    EXPECT_EQ(assignWith(choices, limits), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// With mares that come first: as many of them placed as can be, then as many mares in all, then
// the least cost, checked against every assignment tried.
TEST(AssignmentTest, FirstMaresBeforeTheRest) {
    // Stallion 0 is the only one for both mares; the cheaper mare 0 has him unless mare 1 comes
    // first. Mare 2 comes first too but can have stallion 1 without taking anyone's place.
    const std::vector<std::vector<Choice>> choices = {{{0, 10}}, {{0, 900}}, {{0, 5}, {1, 700}}};
    EXPECT_EQ(assignMares(choices, {1, 1}), (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(assignMares(choices, {1, 1}, {false, true, true}), (std::vector<int>{-1, 0, 1}));
    EXPECT_THROW(assignMares(choices, {1, 1}, {true}), std::invalid_argument);

    QRandomGenerator random(19);
    for (int round = 0; round < 400; ++round) {
        const int mares = 1 + round % 5;
        std::vector<int> limits(4, 1 + round % 2);
        std::vector<bool> first(size_t(mares), false);
        std::vector<std::vector<Choice>> units(static_cast<size_t>(mares));
        for (int m = 0; m < mares; ++m) {
            first[size_t(m)] = random.bounded(100) < 40;
            for (int s = 0; s < 4; ++s)
                if (random.bounded(100) < 40) units[size_t(m)].push_back({s, random.bounded(5)});
        }
        // The best (first placed, placed, -cost) by trying every assignment.
        std::tuple<int, int, qint64> best{-1, -1, 0};
        std::vector<int> used(4, 0);
        std::function<void(int, int, int, qint64)> tryMare = [&](int m, int firstPlaced, int placed,
                                                                 qint64 cost) {
            if (m == mares) {
                best = std::max(best, std::tuple<int, int, qint64>{firstPlaced, placed, -cost});
                return;
            }
            tryMare(m + 1, firstPlaced, placed, cost);
            for (const Choice& c : units[size_t(m)])
                if (used[size_t(c.stallion)] < limits[size_t(c.stallion)]) {
                    ++used[size_t(c.stallion)];
                    tryMare(m + 1, firstPlaced + (first[size_t(m)] ? 1 : 0), placed + 1,
                            cost + c.cost);
                    --used[size_t(c.stallion)];
                }
        };
        tryMare(0, 0, 0, 0);
        const std::vector<int> chosen = assignMares(units, limits, first);
        std::tuple<int, int, qint64> got{0, 0, 0};
        std::vector<int> taken(4, 0);
        for (int m = 0; m < mares; ++m) {
            if (chosen[size_t(m)] < 0) continue;
            const auto c =
                std::find_if(units[size_t(m)].begin(), units[size_t(m)].end(),
                             [&](const Choice& x) { return x.stallion == chosen[size_t(m)]; });
            ASSERT_NE(c, units[size_t(m)].end()) << "round " << round;
            ASSERT_LE(++taken[size_t(c->stallion)], limits[size_t(c->stallion)])
                << "round " << round;
            std::get<0>(got) += first[size_t(m)] ? 1 : 0;
            std::get<1>(got) += 1;
            std::get<2>(got) -= c->cost;
        }
        ASSERT_EQ(got, best) << "round " << round;
    }
}

}  // namespace
