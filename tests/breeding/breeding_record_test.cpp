/*
 * Checks how a horse ID leads to a chunk file and how findRecord reads a four-line record out of
 * it. One suite cuts a generated file of 100,000 horses once and looks up IDs at the edges of its
 * chunks. The small-chunk tests write a few lines by hand and cover field places, equal IDs, an
 * empty chunk and malformed input. The working record matters throughout, as findRecord fills it
 * while it searches and a failed search leaves the last record read in it.
 */
#include "breeding/breeding_record.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "breeding/chunk_split.h"
#include "shared/file_error.h"
#include "tests/breeding/breeding_lines.h"
#include "tests/support/record_builder.h"
#include "tests/support/record_texts.h"
#include "tests/test_support.h"

namespace {

// The record that breeding_lines.h generates for id, as the lookup should return it.
TestRecord generated(qint32 id) {
    TestRecord r = ownLineRecord(id);
    // These values come from the same helpers that wrote the file. For ID 7 they give the name
    // with the byte 0xE9, age 4 (2 + 7 % 5) and Mare (7 % 4 is 3).
    r.name = horseName(id);
    r.age = horseAge(id);
    r.sex = horseSex(id);
    r.lastText = "END " + QByteArray::number(id);
    return r;
}

std::string shown(const BreedingRecord& r) { return textsOf(r).toStdString(); }
std::string shown(const TestRecord& r) { return textsOf(r).toStdString(); }

TEST(ChunkNumberTest, IdBandsMapToChunks) {
    // Each band is 10,000 IDs wide except the last, which is open: 90000 stays in chunk 8 although
    // 90000 / 10000 is 9.
    const struct {
        qint32 id;
        int chunk;
    } cases[] = {{1, 0},     {9999, 0},  {10000, 1}, {19999, 1}, {79999, 7},
                 {80000, 8}, {89999, 8}, {90000, 8}, {99999, 8}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(chunkNumber(c.id), c.chunk) << "id " << c.id;
}

// A 100,000-horse breeding file cut once for the suite.
class LookupTest : public ::testing::Test {
protected:
    // Static because the framework makes a new fixture object for each test, while the cut folder
    // has to outlive them. The tests share it and only read from it.
    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static DataPaths paths() { return DataPaths{s_dir->path(), s_dir->path()}; }

    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        // Four lines a horse, so 400,000 lines end with horse 100000. The file must be there
        // before the split below reads it.
        writeFile(paths().breedingFile(), breedingLines(1, 400000, "\r\n"));
        splitBreedingFile(paths(), {});
    }
    static void TearDownTestSuite() { s_dir.reset(); }
};

TEST_F(LookupTest, FindsEachIdInItsChunk) {
    // ID 7 adds a name with a non-ASCII byte; the others are the ends of bands and the last horse.
    for (const qint32 id : {1, 7, 9999, 10000, 79999, 80000, 90000, 99999, 100000}) {
        // A fresh record for each ID, so that a field the lookup fails to fill can't pass with a
        // value from the ID before.
        BreedingRecord working;
        const QString chunk = paths().chunkFile(chunkNumber(id));
        ASSERT_TRUE(findRecord(chunk, id, working)) << "id " << id;
        EXPECT_EQ(shown(working), shown(generated(id))) << "id " << id;
    }
}

TEST_F(LookupTest, ChunkBoundariesHoldTheirIdsOnly) {
    BreedingRecord working;
    EXPECT_FALSE(findRecord(paths().chunkFile(0), 10000, working));
    EXPECT_EQ(working.id, 9999) << "the last record read stays in the working record";
    EXPECT_EQ(shown(working), shown(generated(9999)));
    EXPECT_FALSE(findRecord(paths().chunkFile(1), 9999, working));
    EXPECT_FALSE(findRecord(paths().chunkFile(7), 80000, working));
    EXPECT_EQ(shown(working), shown(generated(79999)));
}

TEST_F(LookupTest, IdBeyondTheLastHorseIsNotFound) {
    BreedingRecord working;
    working.name = QStringLiteral("before");
    // ID 100001 maps to chunk 8, which is read to its end, so "before" is overwritten by horse
    // 100000.
    EXPECT_FALSE(findRecord(paths().chunkFile(chunkNumber(100001)), 100001, working));
    EXPECT_EQ(shown(working), shown(generated(100000)));
}

class SmallChunkTest : public ::testing::Test {
protected:
    // Must stay declared before m_path, whose initializer uses it.
    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("file0"));
};

TEST_F(SmallChunkTest, FieldsGoToTheirPlaces) {
    // Record 41 has to be passed over first. In record 42 the quoted comma stays, the spaces
    // around 3 and Filly go, the doubled quotes become single ones, and "skip, me", 99, x and y
    // are dropped.
    writeFile(m_path,
              "41,A,1,Colt\r\n41,B,C,D,E\r\n41,F,G,H,I\r\n41,J,K,L,M\r\n"
              "42,\"Name, the\",  3 ,Filly \r\n"
              "43,\"SIRE\",SS,\"SDS\",\"SSS\"\r\n"
              "44,DS,DSS,\"skip, me\",99\r\n"
              "45,DDS,x,y,\"last \"\"one\"\"\"\r\n");
    BreedingRecord working;
    ASSERT_TRUE(findRecord(m_path, 42, working));
    EXPECT_EQ(shown(working),
              "42|Name, the|3|Filly|43|SIRE|SS|SDS|SSS|44|DS|DSS|45|DDS|last \"one\"");
}

TEST_F(SmallChunkTest, FirstOfTwoEqualIdsWins) {
    // The records in order are 1, 2, FIRST and SECOND.
    writeFile(m_path, breedingLines(1, 8, "\r\n") +
                          "5,\"FIRST\",3,Colt\r\n9,A,B,C,D\r\n9,E,F,0,0\r\n9,G,0,0,H\r\n"
                          "5,\"SECOND\",3,Colt\r\n5,A,B,C,D\r\n5,E,F,0,0\r\n5,G,0,0,H\r\n");
    BreedingRecord working;
    ASSERT_TRUE(findRecord(m_path, 5, working));
    EXPECT_EQ(working.name, QStringLiteral("FIRST"));
    EXPECT_EQ(working.id2, 9) << "the IDs of lines 2 to 4 are read as they are";
    // Record 2 stands before FIRST, so this succeeds only if a lookup starts again at the top of
    // the file.
    EXPECT_TRUE(findRecord(m_path, 2, working));
    EXPECT_FALSE(findRecord(m_path, 9, working)) << "only the first line's ID is compared";
    EXPECT_EQ(working.name, QStringLiteral("SECOND"));
}

TEST_F(SmallChunkTest, EmptyChunkFindsNothing) {
    // With no record to read, the working record keeps what it held, unlike after a failed search
    // through a chunk with records.
    writeFile(m_path, "\r\n");
    BreedingRecord working;
    working.name = QStringLiteral("kept");
    EXPECT_FALSE(findRecord(m_path, 1, working));
    EXPECT_EQ(working.name, QStringLiteral("kept"));
}

TEST_F(SmallChunkTest, MalformedFilesNameFileAndLine) {
    const struct {
        const char* what;
        QByteArray content;
        qint32 id;
        qint64 line;
        const char* problemStart;
    } cases[] = {
        {"non-number ID on line 1", breedingLines(1, 4, "\r\n") + "X5,A,3,Colt\r\n", 9, 5,
         "\"X5\" is not a whole number"},
        {"non-number ID on line 3 of a record",
         breedingLines(1, 6, "\r\n") + "X2,DS,DSS,0,0\r\n2,DDS,0,0,E\r\n", 9, 7,
         "\"X2\" is not a whole number (in the record that begins on line 5)"},
        {"file ends inside a record", breedingLines(1, 6, "\r\n"), 9, 6,
         "the file ends where a 32-bit whole number was expected (in the record that begins on "
         "line 5)"},
        {"file ends inside the first line", "1,A,3", 9, 1,
         "the file ends where a field was expected (in the record that begins on line 1)"},
        {"ID out of range", "2147483648,A,3,Colt\r\n", 9, 1, "\"2147483648\" does not fit"},
    };
    for (const auto& c : cases) {
        writeFile(m_path, c.content);
        BreedingRecord working;
        const FileError e = thrownFileError([&] { findRecord(m_path, c.id, working); });
        EXPECT_EQ(e.path(), m_path) << c.what;
        EXPECT_EQ(e.line(), c.line) << c.what;
        // Only the start of the problem text is compared, so wording after it may change freely.
        EXPECT_TRUE(e.problem().startsWith(QString::fromUtf8(c.problemStart)))
            << c.what << ": " << e.problem().toStdString();
    }
}

TEST_F(SmallChunkTest, MissingChunkFileNamesTheFile) {
    BreedingRecord working;
    // ID 80000 belongs to chunk 8, and this test's new folder holds no such file.
    const FileError e = thrownFileError(
        [&] { findRecord(m_dir.filePath(QStringLiteral("file8")), 80000, working); });
    EXPECT_EQ(e.path(), m_dir.filePath(QStringLiteral("file8")));
}

}  // namespace

// A record whose last line ends in an empty field: the field ends at the line end, and the
// next record is read whole, by the lookup and by the stud book alike.
TEST(FindRecordTest, ARecordEndingInAnEmptyFieldLeavesTheNextWhole) {
    QTemporaryDir dir;
    const QString chunk = dir.filePath(QStringLiteral("file0"));
    // The fourth line of record 1000 ends in a comma. A reader that went past the line end for the
    // missing field would take 1001 as the last text and shift the next record.
    writeFile(chunk,
              "1000,\"Wandering Kettle\",5,Mare\r\n1000,A,B,C,D\r\n1000,E,F,0,0\r\n"
              "1000,GALUNDO,51,7,\r\n"
              "1001,\"Next One\",3,Colt\r\n1001,G,H,I,J\r\n1001,K,L,0,0\r\n1001,M,0,0,Bay\r\n");
    BreedingRecord record;
    ASSERT_TRUE(findRecord(chunk, 1001, record));
    EXPECT_EQ(record.name, QStringLiteral("Next One"));
    EXPECT_EQ(record.damsDamSire, QStringLiteral("M"));
    // The same record object still holds "Bay" from 1001, so the empty last text below also shows
    // that an empty field overwrites an old value.
    ASSERT_TRUE(findRecord(chunk, 1000, record));
    EXPECT_EQ(record.damsDamSire, QStringLiteral("GALUNDO"));
    EXPECT_EQ(record.lastText, QString());
}
