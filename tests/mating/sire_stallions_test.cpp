/*
 * Checks how a sire list file becomes a set of distinct stallions, each matched to an entry in a
 * stud book's name table. A list is written to a temporary folder, read with readSireListKeeping
 * and passed to sireStallions, with a book or with null. The stallions and bookNames run in
 * parallel, so position i in both means the same horse. The shelf test covers the caching layer
 * instead, where one reading serves several books until the file changes.
 */
#include "mating/sire_stallions.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "breeding/stud_book.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"

namespace {

// A book whose name table holds ALPHA (a horse), BRAVO (his sire) and CHARLIE (his dam-sire).
std::shared_ptr<const StudBook> exampleBook(const QTemporaryDir& dir) {
    // BRAVO and CHARLIE have no record of their own; being named as a parent is enough to put them
    // in the name table.
    const QString path = dir.filePath(QStringLiteral("breeding.txt"));
    writeFile(path,
              TestRecord{
                  .id = "7", .name = "ALPHA", .sex = "Horse", .sire = "BRAVO", .damSire = "CHARLIE"}
                  .bytes());
    auto book = std::make_shared<const StudBook>(StudBook::fromBreedingFile(path));
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(book->problems().empty());
    return book;
}

struct Stallion {
    QString name, sire;  // as the stallion's first record gives him
    bool inBook;
};

// The stallions are expected in order of first appearance. In the first case three lines give two:
// ALPHA at 0 with FIRST SIRE and BRAVO at 1, while LATER SIRE is dropped.
struct Case {
    const char* what;
    QByteArray list;
    std::vector<Stallion> stallions;
};

const Case kCases[] = {
    {"a stallion listed twice is one, as his first record gives him",
     "ALPHA,FIRST SIRE,DS,SS\r\nBRAVO,B SIRE,DS,SS\r\nALPHA,LATER SIRE,DS,SS\r\n",
     {{"ALPHA", "FIRST SIRE", true}, {"BRAVO", "B SIRE", true}}},
    {"names differing in case are two stallions; the book's name is matched exactly",
     "alpha,LOW SIRE,DS,SS\r\nALPHA,HIGH SIRE,DS,SS\r\n",
     {{"alpha", "LOW SIRE", false}, {"ALPHA", "HIGH SIRE", true}}},
    {"a name the book does not hold keeps its place, without an index",
     "ZULU,Z SIRE,DS,SS\r\nCHARLIE,C SIRE,DS,SS\r\nZULU,AGAIN,DS,SS\r\n",
     {{"ZULU", "Z SIRE", false}, {"CHARLIE", "C SIRE", true}}},
    {"an empty list has no stallion", "", {}},
};

TEST(SireStallions, DistinctStallionsNamedInTheBook) {
    QTemporaryDir dir;
    const auto book = exampleBook(dir);
    const QString listPath = dir.filePath(QStringLiteral("QV_SireList"));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        writeFile(listPath, c.list);
        const SireListReading reading = readSireListKeeping(listPath);
        ASSERT_TRUE(reading.problems.empty());
        const SireStallions made = sireStallions(reading, book.get());
        const SireStallions unnamed = sireStallions(reading, nullptr);
        // The sizes must be fatal checks, as the loop below indexes all three sequences with the
        // same i.
        ASSERT_EQ(made.size(), qsizetype(c.stallions.size()));
        ASSERT_EQ(made.bookNames.size(), c.stallions.size());
        ASSERT_EQ(unnamed.size(), made.size());
        for (size_t i = 0; i < c.stallions.size(); ++i) {
            const Stallion& want = c.stallions[i];
            EXPECT_EQ(made[qsizetype(i)].name, want.name);
            EXPECT_EQ(made[qsizetype(i)].sire, want.sire);
            EXPECT_EQ(made.indexOf(want.name), qsizetype(i));
            ASSERT_NE(made.find(want.name), nullptr);
            EXPECT_EQ(made.find(want.name)->sire, want.sire);
            const qint32 index = made.bookNames[i];
            if (want.inBook) {
                // Fatal, so that a -1 never reaches text() as an index.
                ASSERT_GE(index, 0);
                EXPECT_EQ(book->text(index), want.name);
            } else {
                EXPECT_EQ(index, -1);
            }
            // Without a book the vector still has one entry per stallion, each -1.
            EXPECT_EQ(unnamed.bookNames[i], -1);
        }
        EXPECT_EQ(made.find(QStringLiteral("NOT LISTED")), nullptr);
        EXPECT_EQ(made.indexOf(QStringLiteral("NOT LISTED")), -1);
    }
}

TEST(SireStallions, TheReadingsProblemAndNotesComeWithTheStallionsReadBeforeIt) {
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("QV_SireList"));
    // The literal is split after the byte order mark because the A of ALPHA is a hex digit and
    // would be taken into the escape. The third record opens a quote that is never closed, so only
    // the two before it become stallions.
    writeFile(listPath,
              "\xEF\xBB\xBF"
              "ALPHA,S,D,SS\r\nBRAVO,S,D,SS\r\n\"NEVER CLOSED,X,Y,Z\r\n");
    const SireListReading reading = readSireListKeeping(listPath);
    const SireStallions made = sireStallions(reading, nullptr);
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[1].name, QStringLiteral("BRAVO"));
    ASSERT_EQ(made.problems.size(), 1u);
    EXPECT_EQ(made.problems[0].message(), reading.problems[0].message());
    ASSERT_EQ(made.notes.size(), reading.notes.size());
    ASSERT_FALSE(made.notes.empty());
    EXPECT_EQ(made.notes[0].message(), reading.notes[0].message());
}

TEST(SireListShelf, MakesTheStallionsOncePerReadingAndPerBook) {
    QTemporaryDir dir;
    const auto book = exampleBook(dir);
    const auto otherBook = exampleBook(dir);
    const QString listPath = dir.filePath(QStringLiteral("QV_SireList"));
    writeFile(listPath, "ALPHA,S,D,SS\r\nZULU,S,D,SS\r\nALPHA,LATER,D,SS\r\n");
    SireListShelf shelf(listPath);

    const auto first = shelf.stallions(book);
    ASSERT_EQ(first->size(), 2);
    EXPECT_GE(first->bookNames[0], 0);
    // This compares pointers, not contents: equality means that nothing was rebuilt.
    EXPECT_EQ(shelf.stallions(book), first);  // asked again: the same stallions
    EXPECT_EQ(shelf.readings(), 1);

    const auto unnamed = shelf.stallions(nullptr);
    EXPECT_NE(unnamed, first);
    EXPECT_EQ(unnamed->bookNames, (std::vector<qint32>{-1, -1}));
    EXPECT_EQ(shelf.stallions(nullptr), unnamed);

    const auto other = shelf.stallions(otherBook);
    EXPECT_NE(other, unnamed);
    EXPECT_EQ(other->bookNames[0], otherBook->names().find(QStringLiteral("ALPHA")));
    // Changing the book remakes the stallions from the reading already held, so the count of file
    // reads stays at 1.
    EXPECT_EQ(shelf.readings(), 1);

    // The file changed (another size): read again, and the stallions made again of it.
    writeFile(listPath, "BRAVO,NEW SIRE,D,SS\r\n");
    // The book is the one last asked for, so only the file can cause the remake. It went from 45
    // bytes to 21, which shows even if both writes carry the same time.
    const auto again = shelf.stallions(otherBook);
    EXPECT_EQ(shelf.readings(), 2);
    ASSERT_EQ(again->size(), 1);
    EXPECT_EQ((*again)[0].sire, QStringLiteral("NEW SIRE"));
    EXPECT_GE(again->bookNames[0], 0);
}

}  // namespace
