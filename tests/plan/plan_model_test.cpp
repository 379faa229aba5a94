/*
 * These tests run the plan model on real files in a temporary directory: a chunk of three horses,
 * a sire list and the breeder's notes. Changes are made through one model and then read back
 * through a new model or new notes, which share nothing with the first but the files, so a change
 * that was not saved shows up as a failure.
 */
#include "plan/plan_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "notes/breeder_notes.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"

namespace {

// Gives the bytes of one chunk record. The sex is free, so it also builds the colt that must be
// refused; fields not set here stay as ownLineRecord fills them.
QByteArray mare(int id, const QByteArray& name, const QByteArray& sex, const QByteArray& sire) {
    TestRecord r = ownLineRecord(id);
    r.name = name;
    r.age = "4";
    r.sex = sex;
    r.sire = sire;
    r.lastText = "x";
    return r.bytes();
}

// Two mares and a colt; STAY and BALANCE fit the QUICK mares in the classic band, SPEED nobody.
class BreedingPlanModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(paths.chunkDir());
        writeFile(paths.chunkFile(0), mare(1, "FIRST", "Mare", "QUICK") +
                                          mare(2, "TWO", "Colt", "QUICK") +
                                          mare(3, "SECOND", "Filly", "QUICK"));
        writeFile(paths.sireListFile(),
                  "STAY,MID,,SPEED\r\nSPEED,SPEED,SPEED,SPEED\r\nBALANCE,STAY,MID,QUICK\r\n");
    }

    // Reads the notes from disk again on every call, so a check sees what was saved and not what a
    // model holds in memory.
    std::shared_ptr<BreederNotes> notesNow() const {
        return std::make_shared<BreederNotes>(
            BreederNotes::read(BreederNotes::fileIn(paths.dataDir)));
    }
    BreedingPlanModel modelNow() const {
        return BreedingPlanModel(table, paths, std::make_shared<StudBookShelf>(paths),
                                 std::make_shared<SireListShelf>(paths.sireListFile()), notesNow());
    }

    // Must stay ahead of paths, whose initializer calls dir.path(): members are initialized in the
    // order they are declared.
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    const ChefTable table = {{"SPEED", {4, 0, 0, 0, 0}},
                             {"STAY", {0, 0, 0, 1, 0}},
                             {"MID", {0, 2, 2, 0, 0}},
                             {"QUICK", {2, 1, 0, 0, 0}}};
};

}  // namespace

TEST_F(BreedingPlanModelTest, MyMaresAreAddedRefusedAndRemovedInTheNotes) {
    BreedingPlanModel plans = modelNow();
    // The cases run in order on one model: the second ID 1 is refused because the first was added.
    // A refusal returns an empty text and sets the error.
    const struct {
        qint32 id;
        const char* text;
        const char* error;
    } cases[] = {
        {1, "1  FIRST, 4yo Mare", ""},
        {1, "", "ID 1 is already one of my mares"},
        {2, "", "ID 2 (TWO): sex \"Colt\" is not Mare or Filly"},
        {9, "", "ID 9: no horse has this ID"},
        {3, "3  SECOND, 4yo Filly", ""},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(plans.addMare(c.id, &error).toStdString(), c.text) << c.id;
        EXPECT_EQ(error.toStdString(), c.error) << c.id;
    }
    EXPECT_EQ(plans.mareIds(), (std::vector<qint32>{1, 3}));
    EXPECT_EQ(notesNow()->myMares(), (std::vector<qint32>{1, 3}));
    // The argument is a position in the list, not an ID: position 0 is ID 1, which leaves 3.
    EXPECT_EQ(plans.removeMares({0}), QString());
    EXPECT_EQ(modelNow().mareIds(), (std::vector<qint32>{3}));
    EXPECT_EQ(BreedingPlanModel::mareText(7, nullptr), QStringLiteral("7"));
}

TEST_F(BreedingPlanModelTest, OwnBandsAndBooksAreKeptOnceAndForgotten) {
    BreedingPlanModel plans = modelNow();
    const Band own = parseBand(QStringLiteral("DI:1-4")).band;
    // The two standard bands are accepted but not stored as own bands, and the repeated one is
    // stored once, so four calls leave one band.
    for (const Band& band : {classicBand(), dualQualifierBand(), own, own})
        EXPECT_EQ(plans.keepBand(band), QString());
    ASSERT_EQ(modelNow().ownBands().size(), 1u);
    EXPECT_TRUE(modelNow().ownBands().front() == own);
    EXPECT_EQ(plans.forgetBand(5), QString());  // no such band: nothing changes
    EXPECT_EQ(plans.ownBands().size(), 1u);
    EXPECT_EQ(plans.forgetBand(0), QString());
    EXPECT_TRUE(modelNow().ownBands().empty());

    EXPECT_EQ(plans.booksText(), QStringLiteral("for every stallion (set one in the Book column)"));
    EXPECT_EQ(plans.setStallionBook(QStringLiteral("STAY"), 2), QString());
    EXPECT_EQ(plans.setStallionBook(QStringLiteral("GONE"), 3), QString());
    // GONE comes before STAY although it was set later, and a book for a stallion outside the sire
    // list is kept and marked, not dropped.
    EXPECT_EQ(modelNow().booksText(),
              QStringLiteral("for the others; GONE 3 (not in the sire list), STAY 2"));
    EXPECT_EQ(plans.resetStallionBooks(), QString());
    EXPECT_TRUE(modelNow().stallionBooks().isEmpty());
}

TEST_F(BreedingPlanModelTest, MakesThePlanOrSaysWhyNot) {
    BreedingPlanModel plans = modelNow();
    PlanRequest request;
    // Having no mares is a problem to show the user, not an error in the request, so error stays
    // empty.
    BreedingPlanModel::Made made = plans.makePlan(request);
    EXPECT_EQ(made.error, QString());
    EXPECT_TRUE(made.plan.rows.empty());
    EXPECT_EQ(made.problems.join(u'|'), QStringLiteral("Add mares to \"My mares\" first"));

    QString error;
    plans.addMare(1, &error);
    plans.addMare(3, &error);
    plans.setStallionBook(QStringLiteral("STAY"), 2);
    made = plans.makePlan(request);
    EXPECT_EQ(made.problems.join(u'|'), QString());
    ASSERT_EQ(made.plan.rows.size(), 2u);
    EXPECT_TRUE(made.plan.rows[0].planned());
    EXPECT_TRUE(made.plan.rows[1].planned());
    // The request never set this 2; it comes from the saved notes, while BALANCE falls back to the
    // standard book of 1.
    EXPECT_EQ(made.books.limitOf(QStringLiteral("STAY")), 2);
    EXPECT_EQ(made.books.limitOf(QStringLiteral("BALANCE")), 1);

    // The ends are upside down, so the request's own error is passed on and no rows are made, even
    // with mares and books in place.
    request.band = parseBand(QStringLiteral("DI:4-1")).band;
    made = plans.makePlan(request);
    EXPECT_EQ(made.error, request.error());
    EXPECT_FALSE(made.error.isEmpty());
    EXPECT_TRUE(made.plan.rows.empty());
}
