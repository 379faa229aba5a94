/*
 * Plans are checked here against results worked out another way or written out by hand. One test
 * sends random stallions and mares through makePlan and through a search of every assignment, then
 * compares the mares placed and the cost. Tests on a small fixed table check the reason given to a
 * mare without a stallion and targets beyond the CD's range. The rest check the cost units, the
 * wording of request errors, and the lookup and parsing of mare IDs, with a chunk file written to
 * a temporary directory.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <limits>

#include "plan/plan.h"
#include "tests/plan/mare_record.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"

namespace {

// The foal's line written out from the mating's definition, independently of the code.
AncestorNames lineOf(const SireListRecord& s, const BreedingRecord& m) {
    // The order runs by generation: the stallion, then his sire and her sire, then the four names
    // behind those. A name that is both s.sire and m.sire is therefore a 2x2.
    return {s.name, s.sire, m.sire, s.siresSire, s.damSire, m.siresSire, m.damSire};
}

TEST(PlanTest, EqualsEveryAssignmentTried) {
    // The seed is fixed, so the round number in a failure message names the same case on the next
    // run.
    QRandomGenerator random(4711);
    const QStringList pool = {"AVAL",   "BRISK",   "CORONET", "DUNMORE", "EMBER",
                              "FALCON", "GALLANT", "HARROW",  "ISTAR",   "JUNIPER (IRE)"};
    for (int round = 0; round < 150; ++round) {
        ChefTable table;
        for (const QString& name : pool) {
            // The table is keyed by searchName while the pedigrees below carry the raw name, so
            // JUNIPER (IRE) also tests that the two forms meet.
            ChefRow row{searchName(name), {}};
            for (auto& p : row.points) p = static_cast<qint16>(random.bounded(3));
            table.push_back(row);
        }
        auto name = [&] { return pool[random.bounded(pool.size())]; };
        std::vector<SireListRecord> sires;
        // These names are not in the table, so a stallion's own name brings no points; they also
        // differ from each other, which the search by name further down relies on.
        for (int s = 0; s < 5; ++s)
            sires.push_back({QStringLiteral("STALLION %1").arg(s), name(), name(), name()});
        std::vector<BreedingRecord> mares;
        for (int m = 0; m < 3; ++m)
            mares.push_back(mare(m + 1, QStringLiteral("MARE %1").arg(m), name(), name(), name()));
        PlanRequest request;
        // Band, book and duplicate rule change with periods 3, 2 and 4, so the combinations repeat
        // after 12 rounds. Round 3, for example, has the dual qualifier band, a book of 2 and no
        // close duplicates.
        request.band = round % 3 == 0   ? dualQualifierBand()
                       : round % 3 == 1 ? classicBand()
                                        : parseBand("CD:0-1").band;
        // Targets run from -0.25 (0 / 8 - 0.25) to 1.125 (11 / 8 - 0.25) in steps of an eighth.
        request.targetCd = random.bounded(12) / 8.0 - 0.25;
        request.books.standard = round % 2 + 1;
        request.noCloseDuplicates = round % 4 == 3;

        // Every assignment, each mare with no stallion or any one that fits.
        std::vector<std::vector<std::pair<int, double>>> fits(mares.size());
        for (size_t m = 0; m < mares.size(); ++m)
            for (int s = 0; s < 5; ++s) {
                const AncestorNames line = lineOf(sires[s], mares[m]);
                const ExactFigures f = exactFigures(profileOf(dosageGrid(table, line)));
                // A line without a CD has no distance to the target and must be skipped before
                // *f.cd is read below.
                if (!f.cd || !request.band.contains(f)) continue;
                if (request.noCloseDuplicates &&
                    hasDuplicateCloserThan3x3(duplicatedAncestors(line)))
                    continue;
                fits[m].push_back({s, std::abs(*f.cd - request.targetCd)});
            }
        // Starting at -1 lets the first complete assignment win even when it places no mare, so
        // the 0 in bestCost is never taken for a real cost.
        int bestPlaced = -1;
        double bestCost = 0;
        std::vector<int> used(5, 0);
        // Goes through the mares in order and tries each one unplaced, then with every fitting
        // stallion whose book has room. More mares placed beats any cost; cost decides between
        // equal counts. With 3 mares and 5 stallions there are at most 6 * 6 * 6 = 216
        // assignments.
        std::function<void(size_t, int, double)> tryMare = [&](size_t m, int placed, double cost) {
            if (m == mares.size()) {
                if (placed > bestPlaced || (placed == bestPlaced && cost < bestCost)) {
                    bestPlaced = placed;
                    bestCost = cost;
                }
                return;
            }
            tryMare(m + 1, placed, cost);
            for (const auto& [s, c] : fits[m])
                if (used[s] < request.books.standard) {
                    ++used[s];
                    tryMare(m + 1, placed + 1, cost + c);
                    // Gives the place back before the next stallion is tried; otherwise later
                    // branches would find books filled by assignments already finished.
                    --used[s];
                }
        };
        tryMare(0, 0, 0);

        const Plan plan = makePlan(table, sires, mares, request);
        ASSERT_EQ(plan.rows.size(), mares.size());
        int placed = 0;
        double cost = 0;
        for (size_t m = 0; m < mares.size(); ++m) {
            const PlanRow& row = plan.rows[m];
            EXPECT_EQ(row.mareId, mares[m].id);
            if (!row.planned()) continue;
            ++placed;
            cost += row.cost;
            // Finds the list entry by name; s stays 5 when the plan names a stallion not in the
            // list, and the ASSERT then stops before sires[s] is read out of bounds.
            int s = 0;
            while (s < 5 && sires[s].name != row.stallion()) ++s;
            ASSERT_LT(s, 5) << "round " << round;
            EXPECT_EQ(row.line(), lineOf(sires[s], mares[m])) << "round " << round;
            EXPECT_EQ(duplicatesText(row.duplicates),
                      duplicatesText(duplicatedAncestors(row.line())));
        }
        // Count and cost are compared, not who goes to whom, because several assignments can tie
        // on both.
        EXPECT_EQ(placed, bestPlaced) << "round " << round;
        // The costs may be added in a different order on the two sides, so the last bits of the
        // sums can differ.
        EXPECT_NEAR(cost, bestCost, 1e-9) << "round " << round;
        EXPECT_NEAR(plan.totalCost, bestCost, 1e-9) << "round " << round;
    }
}

// SPEED has only B points (no stamina: an infinite DI); the others give a DI of 4 or less.
ChefTable smallTable() {
    return {{"SPEED", {4, 0, 0, 0, 0}},
            {"STAY", {0, 0, 0, 1, 0}},
            {"MID", {0, 2, 2, 0, 0}},
            {"QUICK", {2, 1, 0, 0, 0}}};
}

TEST(PlanTest, MaresWithoutAStallionSayWhy) {
    // STAY is listed twice with different pedigrees. For FIRST and SECOND just the first entry is
    // inside the band, and SPEED's foals by a QUICK mare have no stamina points at all.
    const std::vector<SireListRecord> sires = {{"STAY", "MID", "", "SPEED"},
                                               {"SPEED", "SPEED", "SPEED", "SPEED"},
                                               {"STAY", "SPEED", "SPEED", "SPEED"}};
    // FIRST and SECOND have the same pedigree, so their matings cost the same and the book alone
    // keeps one of them out. ALL SPEED fails even with the better STAY: with weights halving by
    // generation (4, 2, 1) her foal's DI is 26 / 6, about 4.33, just above 4.
    const std::vector<BreedingRecord> mares = {
        mare(1, "FIRST", "QUICK", "", ""),
        mare(2, "SECOND", "QUICK", "", ""),  // competes with FIRST for STAY
        mare(3, "ALL SPEED", "SPEED", "SPEED", "SPEED"),
        mare(4, "CLOSE", "MID", "", "")};  // MID is the stallion's sire and her sire: 2x2
    PlanRequest request;
    request.band = classicBand();
    request.noCloseDuplicates = true;
    request.targetCd = 0;
    const Plan plan = makePlan(smallTable(), sires, mares, request);
    ASSERT_EQ(plan.rows.size(), 4u);
    struct Expected {
        const char* stallion;
        const char* reason;
    };
    // One reason for each way to miss out: a full book, no mating in the band, and a mating in the
    // band that the duplicate rule refuses.
    const Expected expected[] = {
        {"STAY", ""},
        {"", "the one stallion whose mating fits is booked by other mares"},
        {"",
         "no mating with a stallion of the sire list is inside the band (Classic: DI 4.00 or "
         "less)"},
        {"", "the one mating inside the band has a duplicate closer than 3x3"},
    };
    for (size_t m = 0; m < 4; ++m) {
        EXPECT_EQ(plan.rows[m].stallion(), expected[m].stallion) << plan.rows[m].mare.toStdString();
        EXPECT_EQ(plan.rows[m].reason, expected[m].reason) << plan.rows[m].mare.toStdString();
    }
    // The listed-twice STAY is one stallion: a book of 2 takes both mares.
    request.books.byStallion.insert("STAY", 2);
    const Plan wider = makePlan(smallTable(), sires, mares, request);
    EXPECT_EQ(wider.rows[1].stallion(), "STAY");
    // Three of the seven names in this line are empty, and they must not count as duplicates of
    // one another.
    EXPECT_EQ(duplicatesText(wider.rows[1].duplicates), "");
    // This replaces the 2 set above. A limit of 0 has its own reason, since no other mare has
    // booked him.
    request.books.byStallion.insert("STAY", 0);
    EXPECT_EQ(makePlan(smallTable(), sires, mares, request).rows[0].reason,
              "the one stallion whose mating fits has a book limit of 0");
    // The book of 0 is still set here, so the empty list must be reported ahead of it.
    EXPECT_EQ(makePlan(smallTable(), {}, mares, request).rows[0].reason,
              "the sire list holds no stallions");
    // Without the duplicate rule CLOSE gets STAY, at the cost of a 2x2.
    request.noCloseDuplicates = false;
    // FIRST, SECOND and CLOSE all depend on STAY, so three places are needed for the book not to
    // decide the outcome.
    request.books.byStallion.insert("STAY", 3);
    const Plan open = makePlan(smallTable(), sires, mares, request);
    EXPECT_EQ(open.rows[3].stallion(), "STAY");
    EXPECT_EQ(duplicatesText(open.rows[3].duplicates), "2x2 MID");
}

// The flow's costs stay between 0 and the 4 that a target inside the CD's range can cost, so no
// sum of them overflows, whatever is asked.
TEST(PlanTest, CostUnitsStaySmall) {
    // One unit is a billionth of a CD point, so 0.5 becomes 500000000. Costs above 4 are held at
    // 4, which also keeps huge and infinite values from being converted to an integer that cannot
    // hold them. Negative costs and NaN become 0.
    const struct {
        double cost;
        qint64 units;
    } cases[] = {
        {0, 0},
        {0.0417, 41700000},
        {0.5, 500000000},
        {4, 4000000000},
        {4.5, 4000000000},
        {1e10, 4000000000},
        {std::numeric_limits<double>::max(), 4000000000},
        {std::numeric_limits<double>::infinity(), 4000000000},
        {-1, 0},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(costUnits(c.cost), c.units) << c.cost;
}

// A target beyond an end of the CD's range is planned for as that end (every mating then costs
// the same amount more), with each row's cost exact.
TEST(PlanTest, ATargetBeyondTheRangePlansAsItsEnd) {
    const std::vector<SireListRecord> sires = {{"STAY", "MID", "", "SPEED"},
                                               {"BALANCE", "STAY", "MID", "QUICK"},
                                               {"QUICKER", "QUICK", "QUICK", "MID"}};
    const std::vector<BreedingRecord> mares = {mare(1, "FIRST", "QUICK", "", ""),
                                               mare(2, "SECOND", "QUICK", "MID", ""),
                                               mare(3, "THIRD", "STAY", "", "")};
    // From 1e300 a CD of at most 2 disappears in rounding, so the distances to the target all come
    // out equal and could not rank the matings.
    const double targets[] = {2.5,
                              5e9,
                              1e10,
                              1e300,
                              std::numeric_limits<double>::max(),
                              -2.5,
                              -1e10,
                              -std::numeric_limits<double>::max()};
    for (const double target : targets) {
        PlanRequest request;
        request.band = Band{};
        request.targetCd = target;
        Plan plan;
        ASSERT_NO_THROW(plan = makePlan(smallTable(), sires, mares, request)) << target;
        // No CD is above 2, so a target of 2.5 costs each mating exactly 0.5 more than a target of
        // 2, and the same stallions must be chosen. The same holds below -2.
        request.targetCd = target > 0 ? 2 : -2;
        const Plan atEnd = makePlan(smallTable(), sires, mares, request);
        ASSERT_EQ(plan.rows.size(), 3u);
        for (size_t m = 0; m < 3; ++m) {
            const PlanRow& row = plan.rows[m];
            EXPECT_EQ(row.stallion(), atEnd.rows[m].stallion()) << target << " mare " << m;
            ASSERT_TRUE(row.planned()) << target << " mare " << m;
            // The cost shown is measured from the target as asked, not from the end used for
            // planning.
            EXPECT_EQ(row.cost, std::abs(*row.foal.exact().cd - target)) << target;
        }
    }
}

TEST(PlanTest, RequestsThatCannotBePlanned) {
    struct Case {
        const char* why;
        std::function<void(PlanRequest&)> change;
        const char* error;
    };
    // An empty error means the request can be planned. Each case changes a fresh default request,
    // so no case inherits another's fault.
    const Case cases[] = {
        {"usable", [](PlanRequest&) {}, ""},
        {"DI upside down",
         [](PlanRequest& r) {
             r.band = Band{{4.5, 4.0}, {}};
         },
         "band DI: the lower end 4.5 is above the upper end 4"},
        {"CD upside down",
         [](PlanRequest& r) {
             r.band = Band{{}, {1.0, -1.0}};
         },
         "band CD: the lower end 1 is above the upper end -1"},
        {"negative book", [](PlanRequest& r) { r.books.standard = -1; },
         "the book limit -1 is below 0"},
        {"negative book of one stallion",
         [](PlanRequest& r) { r.books.byStallion.insert("STAY", -2); },
         "the book limit -2 of STAY is below 0"},
        {"book 0 is allowed", [](PlanRequest& r) { r.books.standard = 0; }, ""},
        {"target CD not a number", [](PlanRequest& r) { r.targetCd = std::nan(""); },
         "the target CD is not a number"},
        // A CD lies from -2 to 2, both ends included; so does a target.
        {"target CD 2", [](PlanRequest& r) { r.targetCd = 2; }, ""},
        {"target CD -2", [](PlanRequest& r) { r.targetCd = -2; }, ""},
        {"target CD above 2", [](PlanRequest& r) { r.targetCd = 2.5; },
         "the target CD 2.5 is outside -2 to 2"},
        {"target CD far below -2", [](PlanRequest& r) { r.targetCd = -1e10; },
         "the target CD -1e+10 is outside -2 to 2"},
        {"target CD infinite",
         [](PlanRequest& r) { r.targetCd = std::numeric_limits<double>::infinity(); },
         "the target CD inf is outside -2 to 2"},
    };
    for (const Case& c : cases) {
        PlanRequest request;
        c.change(request);
        EXPECT_EQ(request.error().toStdString(), c.error) << c.why;
    }
}

TEST(PlanTest, MyMaresLookedUpByIdAndChecked) {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    QDir().mkpath(paths.chunkDir());
    auto horse = [](int id, const char* name, const char* sex) {
        return TestRecord{.id = QByteArray::number(id),
                          .name = name,
                          .age = "5",
                          .sex = sex,
                          .sire = "STAY",
                          .siresSire = "MID",
                          .siresDamSire = "QUICK",
                          .siresSiresSire = "MID",
                          .damSire = "QUICK",
                          .damSiresSire = "MID",
                          .damsDamSire = "STAY",
                          .lastText = "x"}
            .bytes();
    };
    writeFile(paths.chunkFile(0), horse(1, "ONE", "Mare") + horse(2, "TWO", "Colt") +
                                      horse(3, "THREE", "Filly") + horse(4, "FOUR", "Horse"));
    // Mares come back in the order asked, and the second 3 adds neither a mare nor a problem. ID 9
    // belongs to the chunk that was written but is not in it; 12345 belongs to chunk 1, whose file
    // does not exist, so its problem has to name that file.
    const MareLookup lookup = lookUpMares(StudBook::fromChunks(paths), {3, 2, 9, 1, 3, 12345});
    ASSERT_EQ(lookup.mares.size(), 2u);
    EXPECT_EQ(lookup.mares[0].name, "THREE");
    EXPECT_EQ(lookup.mares[0].sire, "STAY");
    EXPECT_EQ(lookup.mares[1].name, "ONE");
    ASSERT_EQ(lookup.problems.size(), 3);
    EXPECT_EQ(lookup.problems[0], "ID 2 (TWO): sex \"Colt\" is not Mare or Filly");
    EXPECT_EQ(lookup.problems[1], "ID 9: no horse has this ID");
    EXPECT_TRUE(lookup.problems[2].startsWith("ID 12345: ")) << lookup.problems[2].toStdString();
    EXPECT_TRUE(lookup.problems[2].contains(shown(paths.chunkFile(1))))
        << lookup.problems[2].toStdString();

    struct Case {
        const char* text;
        std::vector<qint32> ids;
        const char* error;
    };
    // Blanks and empty pieces are skipped, but one bad piece empties the whole result: "5,x" gives
    // no IDs, not 5. Signs are refused even where the number would be valid. 2147483647 is the
    // largest qint32, so one more is an error.
    const Case cases[] = {{"12,7, 30", {12, 7, 30}, ""},
                          {"5,,6,", {5, 6}, ""},
                          {"5,x", {}, "\"x\" is not a horse ID"},
                          {"0", {}, "\"0\" is not a horse ID"},
                          {"+5", {}, "\"+5\" is not a horse ID"},
                          {"4, +5", {}, "\"+5\" is not a horse ID"},
                          {"-5", {}, "\"-5\" is not a horse ID"},
                          {"2147483648", {}, "\"2147483648\" is not a horse ID"},
                          {"2147483647", {2147483647}, ""}};
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(parseMareIds(c.text, &error), c.ids) << c.text;
        EXPECT_EQ(error.toStdString(), c.error) << c.text;
    }
}

}  // namespace
