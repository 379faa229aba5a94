#include <gtest/gtest.h>

#include "notes/breeder_notes.h"
#include "plan/plan.h"
#include "plan/plan_table.h"
#include "tests/plan/mare_record.h"
#include "tests/test_support.h"

namespace {

// SPEED has only B points (no stamina: an infinite DI); the others give a DI of 4 or less.
ChefTable smallTable() {
    return {{"SPEED", {4, 0, 0, 0, 0}},
            {"STAY", {0, 0, 0, 1, 0}},
            {"MID", {0, 2, 2, 0, 0}},
            {"QUICK", {2, 1, 0, 0, 0}}};
}

// STAY and BALANCE fit a mare by QUICK in the classic band; SPEED fits none.
const std::vector<SireListRecord> kSires = {{"STAY", "MID", "", "SPEED"},
                                            {"BALANCE", "STAY", "MID", "QUICK"},
                                            {"SPEED", "SPEED", "SPEED", "SPEED"}};

TEST(PlanMarksTest, MustBreedMaresComeFirstForOneStallion) {
    // Two mares want STAY, the only stallion that fits either; the flow gives him to one. Marking
    // the other must-breed gives him to her instead.
    const std::vector<SireListRecord> sires = {kSires[0], kSires[2]};
    const std::vector<BreedingRecord> mares = {mare(1, "ONE", "QUICK", "", ""),
                                               mare(2, "TWO", "QUICK", "", "MID")};
    PlanRequest request;
    request.targetCd = 0.5;
    const Plan plain = makePlan(smallTable(), sires, mares, request);
    ASSERT_EQ(plain.rows.size(), 2u);
    const size_t winner = plain.rows[0].planned() ? 0 : 1;
    const size_t other = 1 - winner;
    ASSERT_EQ(plain.rows[winner].stallion(), "STAY");
    ASSERT_FALSE(plain.rows[other].planned());

    request.marks.mustBreed.insert(mares[other].id);
    const Plan marked = makePlan(smallTable(), sires, mares, request);
    EXPECT_EQ(marked.rows[other].stallion(), "STAY");
    EXPECT_EQ(marked.rows[winner].reason,
              "the one stallion whose mating fits is booked by other mares");

    // Both must-breed: the cheaper one again, as without marks.
    request.marks.mustBreed.insert(mares[winner].id);
    EXPECT_EQ(makePlan(smallTable(), sires, mares, request).rows[winner].stallion(), "STAY");
}

TEST(PlanMarksTest, PinsLeftOutAndBooks) {
    const std::vector<BreedingRecord> mares = {
        mare(1, "FIRST", "QUICK", "", ""),   // pinned to STAY: his book of 1 is then full
        mare(2, "SECOND", "QUICK", "", ""),  // pinned to STAY too: too late
        mare(3, "THIRD", "QUICK", "", ""),   // pinned to no stallion of the list; must breed
        mare(4, "ALL SPEED", "SPEED", "SPEED", "SPEED"),  // pinned to BALANCE whatever the band
        mare(5, "OUT", "QUICK", "", ""),                  // left out
        mare(6, "SIXTH", "QUICK", "", ""),                // pinned to the left-out SPEED
    };
    PlanRequest request;
    request.books.byStallion.insert("BALANCE", 2);
    request.marks.pins = {{1, "STAY"}, {2, "STAY"}, {3, "NOBODY"}, {4, "BALANCE"}, {6, "SPEED"}};
    request.marks.mustBreed = {3};
    request.marks.leftOutMares = {5};
    request.marks.leftOutStallions = {"SPEED"};
    request.marks.notes = {{2, "her own note"}};
    const Plan plan = makePlan(smallTable(), kSires, mares, request);
    ASSERT_EQ(plan.rows.size(), 6u);
    const struct {
        const char* stallion;
        bool pinned;
        const char* note;  // the Note column
    } expected[] = {
        {"STAY", true, "pinned"},
        {"", false,
         "the 2 stallions whose matings fit are booked by other mares; pin STAY not applied: his "
         "book of 1 is full with earlier pins; her own note"},
        {"BALANCE", false, "pin NOBODY not applied: not in the sire list"},
        {"BALANCE", true, "pinned"},
        {"", false, "left out in the notes"},
        {"", false,
         "the 2 stallions whose matings fit are booked by other mares; pin SPEED not applied: the "
         "stallion is left out"},
    };
    double total = 0;
    for (size_t m = 0; m < 6; ++m) {
        const PlanRow& row = plan.rows[m];
        EXPECT_EQ(row.stallion(), expected[m].stallion) << row.mare.toStdString();
        EXPECT_EQ(row.pinned, expected[m].pinned) << row.mare.toStdString();
        EXPECT_EQ(planCell(row, PlanColumn::Note, request.books), expected[m].note)
            << row.mare.toStdString();
        total += row.cost;
    }
    EXPECT_NEAR(plan.totalCost, total, 1e-12);

    // Left-out stallions are chosen for no mare.
    PlanRequest without;
    without.marks.leftOutStallions = {"STAY", "BALANCE"};
    EXPECT_EQ(makePlan(smallTable(), kSires, {mares[0]}, without).rows[0].reason,
              "the 2 stallions whose matings fit are left out");
}

TEST(BreederNotesTest, ARenamedHorseShowsWasNameAndItsMarksDoNotHold) {
    BreederNotes notes;  // no file: changes are kept in memory only
    HorseNote marked;
    marked.name = "Harbour Parade";
    marked.leftOut = true;
    marked.mustBreed = true;
    marked.pin = "STAR";
    marked.note = "keep her line";
    ASSERT_EQ(notes.setHorse(10, marked), "");
    ASSERT_EQ(notes.setHorse(11, marked), "");
    HorseNote nameless;
    nameless.mustBreed = true;
    ASSERT_EQ(notes.setHorse(12, nameless), "");
    StallionNote out;
    out.leftOut = true;
    ASSERT_EQ(notes.setStallion("GONE", out), "");
    ASSERT_EQ(notes.setBooks({{"STAR", 2}}), "");

    BreedingRecord same, renamed, any;
    same.id = 10;
    same.name = "Harbour Parade";
    renamed.id = 11;
    renamed.name = "New Filly";
    any.id = 12;
    any.name = "Whoever";
    PlanRequest request;
    applyNotes(notes, {same, renamed, any}, request);
    EXPECT_EQ(request.marks.leftOutMares, QSet<qint32>{10});
    EXPECT_EQ(request.marks.mustBreed, (QSet<qint32>{10, 12}));
    EXPECT_EQ(request.marks.pins, (QHash<qint32, QString>{{10, "STAR"}}));
    EXPECT_EQ(request.marks.notes.value(10), "keep her line");
    EXPECT_EQ(request.marks.notes.value(11), "was Harbour Parade: keep her line");
    EXPECT_FALSE(request.marks.notes.contains(12));
    EXPECT_EQ(request.marks.leftOutStallions, QSet<QString>{"GONE"});
    EXPECT_EQ(request.books.limitOf("STAR"), 2);
}

}  // namespace
