/*
 * Writes small list files into a temporary folder and checks what the readers make of them.
 * fillSires looks up at most two names and stops as early as it can, so its tests put a record
 * that cannot be read just behind the expected stopping point. readSireListKeeping reads the list
 * through and returns records, problems and notes, which the mark and shape tests inspect.
 * SireListShelf keeps such a reading between calls, and distinctStallions works on records alone,
 * without a file.
 */
#include "mating/sire_list.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "shared/file_error.h"
#include "tests/test_support.h"

namespace {

// A quote that is never closed: reading this record fails, so a scan that gets here shows.
const QByteArray kUnreadable = "\"UNCLOSED,NEVER,READ,HERE\r\n";

// One row gives the two names entered, the list to scan and what must come back. The expected
// texts are not in the order of a record's fields: a record runs name, sire, dam-sire, sire's
// sire, while a row gives text4 (sire), text6 (sire's sire), text7 (dam-sire), then text8.
struct Case {
    const char* what;
    QByteArray list;
    QString text3;  // the foal's sire
    QString text5;  // the foal's dam-sire
    // The first three come from the record of text3, text8 from the sire field of the record of
    // text5. A name that is not found leaves its texts empty.
    QString text4, text6, text7, text8;
    // Counts the records that match neither name as well, and the one at which the scan stops.
    int recordsRead;
};

// The rows pin down when the scan ends. Normally both names must be met, but three hits on the
// sire alone end it too: there the third record is the last one read, each hit has overwritten the
// one before, and text8 stays empty although DRUMLOCH HERALD comes next. kUnreadable has to stay
// defined above this array, because objects in one file are initialised in the order they are
// written and these rows copy its bytes.
const Case kCases[] = {
    {"sire first: the scan stops at the dam-sire's record",
     "COBALT ANVIL,ANVIL SIRE,ANVIL DAMSIRE,ANVIL SIRES SIRE\r\n"
     "OSPREY ENVOY,ENVOY SIRE,ENVOY DAMSIRE,ENVOY SIRES SIRE\r\n"
     "DRUMLOCH HERALD,HERALD SIRE,HERALD DAMSIRE,HERALD SIRES SIRE\r\n"
     "COBALT ANVIL,LATER SIRE,LATER DAMSIRE,LATER SIRES SIRE\r\n" +
         kUnreadable,
     "COBALT ANVIL", "DRUMLOCH HERALD", "ANVIL SIRE", "ANVIL SIRES SIRE", "ANVIL DAMSIRE",
     "HERALD SIRE", 3},
    {"sire not listed: the whole list is read, the dam-sire still found",
     "COBALT ANVIL,ANVIL SIRE,ANVIL DAMSIRE,ANVIL SIRES SIRE\r\n"
     "DRUMLOCH HERALD,HERALD SIRE,HERALD DAMSIRE,HERALD SIRES SIRE\r\n"
     "OSPREY ENVOY,ENVOY SIRE,ENVOY DAMSIRE,ENVOY SIRES SIRE\r\n",
     "KELLOWAY", "DRUMLOCH HERALD", "", "", "", "HERALD SIRE", 3},
    {"both boxes empty: no record is read",
     kUnreadable + "COBALT ANVIL,ANVIL SIRE,ANVIL DAMSIRE,ANVIL SIRES SIRE\r\n", "", "", "", "", "",
     "", 0},
    {"the same stallion as sire and dam-sire: one record does both",
     "OSPREY ENVOY,ENVOY SIRE,ENVOY DAMSIRE,ENVOY SIRES SIRE\r\n"
     "COBALT ANVIL,ANVIL SIRE,ANVIL DAMSIRE,ANVIL SIRES SIRE\r\n"
     "COBALT ANVIL,LATER SIRE,LATER DAMSIRE,LATER SIRES SIRE\r\n" +
         kUnreadable,
     "COBALT ANVIL", "COBALT ANVIL", "ANVIL SIRE", "ANVIL SIRES SIRE", "ANVIL DAMSIRE",
     "ANVIL SIRE", 2},
    {"mixed case and a doubled space are never found",
     "Cobalt Anvil,ANVIL SIRE,ANVIL DAMSIRE,ANVIL SIRES SIRE\r\n"
     "DRUMLOCH  HERALD,HERALD SIRE,HERALD DAMSIRE,HERALD SIRES SIRE\r\n",
     "COBALT ANVIL", "DRUMLOCH HERALD", "", "", "", "", 2},
    {"sire three times before the dam-sire: the count reaches 3 without it",
     "COBALT ANVIL,FIRST SIRE,FIRST DAMSIRE,FIRST SIRES SIRE\r\n"
     "COBALT ANVIL,SECOND SIRE,SECOND DAMSIRE,SECOND SIRES SIRE\r\n"
     "COBALT ANVIL,THIRD SIRE,THIRD DAMSIRE,THIRD SIRES SIRE\r\n"
     "DRUMLOCH HERALD,HERALD SIRE,HERALD DAMSIRE,HERALD SIRES SIRE\r\n" +
         kUnreadable,
     "COBALT ANVIL", "DRUMLOCH HERALD", "THIRD SIRE", "THIRD SIRES SIRE", "THIRD DAMSIRE", "", 3},
    {"sire twice with the dam-sire between: the second sire record is not read",
     "COBALT ANVIL,FIRST SIRE,FIRST DAMSIRE,FIRST SIRES SIRE\r\n"
     "DRUMLOCH HERALD,HERALD SIRE,HERALD DAMSIRE,HERALD SIRES SIRE\r\n"
     "COBALT ANVIL,SECOND SIRE,SECOND DAMSIRE,SECOND SIRES SIRE\r\n" +
         kUnreadable,
     "COBALT ANVIL", "DRUMLOCH HERALD", "FIRST SIRE", "FIRST SIRES SIRE", "FIRST DAMSIRE",
     "HERALD SIRE", 2},
    {"only the dam-sire entered: the sire side counts as done",
     "DRUMLOCH HERALD,HERALD SIRE,HERALD DAMSIRE,HERALD SIRES SIRE\n" + kUnreadable, "",
     "DRUMLOCH HERALD", "", "", "", "HERALD SIRE", 1},
    {"only the sire entered: the dam-sire side counts as done",
     "OSPREY ENVOY,ENVOY SIRE,ENVOY DAMSIRE,ENVOY SIRES SIRE\n"
     "COBALT ANVIL,ANVIL SIRE,ANVIL DAMSIRE,ANVIL SIRES SIRE\n" +
         kUnreadable,
     "COBALT ANVIL", "", "ANVIL SIRE", "ANVIL SIRES SIRE", "ANVIL DAMSIRE", "", 2},
    {"an empty box still matches a record with an empty name",
     ",NAMELESS SIRE,NAMELESS DAMSIRE,NAMELESS SIRES SIRE\r\n"
     "DRUMLOCH HERALD,HERALD SIRE,HERALD DAMSIRE,HERALD SIRES SIRE\r\n" +
         kUnreadable,
     "", "DRUMLOCH HERALD", "NAMELESS SIRE", "NAMELESS SIRES SIRE", "NAMELESS DAMSIRE",
     "HERALD SIRE", 2},
    {"a quoted name may hold a comma; texts keep their case",
     "\"ANVIL, THE SECOND\",Anvil Sire,\"DAM, SIRE\",\"O'DARROWBY (IRE)\"\r\n", "ANVIL, THE SECOND",
     "", "Anvil Sire", "O'DARROWBY (IRE)", "DAM, SIRE", "", 1},
    {"a record is four fields, wherever the lines break",
     "COBALT ANVIL,ANVIL SIRE\r\nANVIL DAMSIRE,ANVIL SIRES SIRE\r\n"
     "DRUMLOCH HERALD,HERALD SIRE,HERALD DAMSIRE,HERALD SIRES SIRE\r\n",
     "COBALT ANVIL", "DRUMLOCH HERALD", "ANVIL SIRE", "ANVIL SIRES SIRE", "ANVIL DAMSIRE",
     "HERALD SIRE", 2},
    {"a last record of two fields reads the missing two as empty",
     "OSPREY ENVOY,ENVOY SIRE,ENVOY DAMSIRE,ENVOY SIRES SIRE\r\nCOBALT ANVIL,ANVIL SIRE\r\n",
     "COBALT ANVIL", "", "ANVIL SIRE", "", "", "", 2},
    {"a last record of a name alone, without a line end",
     "OSPREY ENVOY,ENVOY SIRE,ENVOY DAMSIRE,ENVOY SIRES SIRE\r\nCOBALT ANVIL", "COBALT ANVIL",
     "OSPREY ENVOY", "", "", "", "ENVOY SIRE", 2},
    {"a last record of three fields and a trailing comma",
     "COBALT ANVIL,ANVIL SIRE,ANVIL DAMSIRE,\r\n", "COBALT ANVIL", "DRUMLOCH HERALD", "ANVIL SIRE",
     "", "ANVIL DAMSIRE", "", 1},
    {"an empty list", "", "COBALT ANVIL", "DRUMLOCH HERALD", "", "", "", "", 0},
};

// GoogleTest builds a new fixture for every test, so each starts with an empty folder and no list
// in it; the test of the missing list depends on that.
class SireListTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    // Only puts the path together; the file exists once a test has written it.
    QString listPath() const { return m_dir.filePath(QStringLiteral("QV_SireList")); }
};

TEST_F(SireListTest, CompletesTheGrandSiresAsTheScanFindsThem) {
    ASSERT_TRUE(m_dir.isValid());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // All rows share one path, so each write must replace the list of the row before.
        writeFile(listPath(), c.list);
        CompletedSires got;
        try {
            got = fillSires(listPath(), c.text3, c.text5);
        } catch (const FileError& e) {
            // Reaching the unreadable record throws, which means the scan ran past its stopping
            // point. The failure is recorded and the loop goes on with the next row, as got was
            // never assigned and comparing it would only add noise.
            ADD_FAILURE() << "read too far: " << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(got.text4, c.text4);
        EXPECT_EQ(got.text6, c.text6);
        EXPECT_EQ(got.text7, c.text7);
        EXPECT_EQ(got.text8, c.text8);
        // Catches a wrong stop in the rows without an unreadable record, where reading too far
        // would not throw.
        EXPECT_EQ(got.recordsRead, c.recordsRead);
    }
}

// The unreadable record used above must really fail when it is reached, or the cases that
// rely on it would prove nothing.
TEST_F(SireListTest, AScanThatReachesAnUnreadableRecordFails) {
    ASSERT_TRUE(m_dir.isValid());
    writeFile(listPath(),
              "COBALT ANVIL,ANVIL SIRE,ANVIL DAMSIRE,ANVIL SIRES SIRE\r\n" + kUnreadable);
    // KELLOWAY is not in the list and the other box is empty, so nothing can end the scan before
    // the second record.
    const FileError e =
        thrownFileError([&] { fillSires(listPath(), QStringLiteral("KELLOWAY"), QString()); });
    EXPECT_EQ(e.path(), listPath());
    EXPECT_EQ(e.line(), 2);
}

// A missing file must not pass for an empty list, which gives empty texts and no error. With both
// boxes empty no record would be read, yet the file is opened first, so the error comes all the
// same.
TEST_F(SireListTest, AMissingListThrowsNamingTheFile) {
    ASSERT_TRUE(m_dir.isValid());
    const struct {
        const char* what;
        QString text3, text5;
    } inputs[] = {{"both names", "COBALT ANVIL", "DRUMLOCH HERALD"},
                  {"both boxes empty: the list is still opened", "", ""}};
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.what);
        const FileError e = thrownFileError([&] { fillSires(listPath(), in.text3, in.text5); });
        EXPECT_EQ(e.path(), listPath());
        EXPECT_TRUE(e.message().contains(QStringLiteral("QV_SireList")))
            << e.message().toStdString();
    }
}

// A byte-order mark at the very start is passed over by every reader of the list, and told;
// anywhere else it stays part of the field, as any other bytes do.
TEST_F(SireListTest, AByteOrderMarkAtTheStartIsSkippedAndTold) {
    ASSERT_TRUE(m_dir.isValid());
    const QByteArray mark = "\xEF\xBB\xBF";
    const QByteArray list =
        "COBALT ANVIL,ANVIL SIRE,ANVIL DAMSIRE,ANVIL SIRES SIRE\r\n"
        "DRUMLOCH HERALD,HERALD SIRE,HERALD DAMSIRE,HERALD SIRES SIRE\r\n";
    // In the row with the mark after a line end, the blank line yields no record and the three
    // bytes stay in front of the name, as three Latin-1 characters. Half a mark stays there in the
    // same way, as two.
    const struct {
        const char* what;
        QByteArray bytes;
        bool skipped;
        QString firstName;
    } cases[] = {
        {"no mark", list, false, "COBALT ANVIL"},
        {"a mark at the start", mark + list, true, "COBALT ANVIL"},
        {"a mark and a quoted name", mark + "\"COBALT ANVIL\",A,B,C\r\n", true, "COBALT ANVIL"},
        {"a mark after a line end", "\r\n" + mark + list, false,
         QString::fromLatin1(mark) + "COBALT ANVIL"},
        {"half a mark", "\xEF\xBB" + list, false, QString::fromLatin1("\xEF\xBB") + "COBALT ANVIL"},
    };
    // Joining the messages lets one comparison check both their number and their text; no notes
    // gives an empty string, which equals QString().
    const auto notes = [](const SireListReading& reading) {
        QStringList texts;
        for (const FileError& note : reading.notes) texts << note.message();
        return texts.join(u'|');
    };
    const QString told =
        shown(listPath()) + QStringLiteral(":\na UTF-8 byte-order mark at the start of the file was skipped");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(listPath(), c.bytes);
        const SireListReading reading = readSireListKeeping(listPath());
        // A skipped mark is told as a note and does not count as a problem.
        EXPECT_TRUE(reading.problems.empty());
        EXPECT_EQ(notes(reading), c.skipped ? told : QString());
        ASSERT_FALSE(reading.records.empty());
        EXPECT_EQ(reading.records[0].name, c.firstName);
        // fillSires has to treat the mark as the full reading does. Where the bytes stay on the
        // name, COBALT ANVIL is not found and text4 is empty.
        const CompletedSires sires =
            fillSires(listPath(), QStringLiteral("COBALT ANVIL"), QString());
        EXPECT_EQ(sires.text4,
                  c.firstName == "COBALT ANVIL" ? reading.records[0].sire : QString());
    }
    // A list of the mark alone holds no stallion; the mark is told before a record out of shape.
    writeFile(listPath(), mark);
    const SireListReading empty = readSireListKeeping(listPath());
    EXPECT_TRUE(empty.records.empty());
    EXPECT_EQ(notes(empty), told);
    writeFile(listPath(), mark + "A,B,C\r\nD,E,F,G\r\n");
    const SireListReading shifted = readSireListKeeping(listPath());
    ASSERT_EQ(shifted.notes.size(), 2u);
    EXPECT_EQ(shifted.notes[0].message(), told);
    EXPECT_EQ(shifted.notes[1].line(), 1);
}

// The order of first appearance is kept, and an empty name counts as a name like the others: of
// seven records, the second A, the second B and the second nameless one drop out, leaving four.
TEST(DistinctStallions, KeepsTheFirstRecordOfEachName) {
    const std::vector<SireListRecord> list = {{"A", "A1", "A2", "A3"}, {"B", "B1", "B2", "B3"},
                                              {"A", "X1", "X2", "X3"}, {"C", "C1", "C2", "C3"},
                                              {"B", "Y1", "Y2", "Y3"}, {"", "E1", "E2", "E3"},
                                              {"", "F1", "F2", "F3"}};
    QStringList kept;
    for (const SireListRecord& s : distinctStallions(list))
        kept << s.name + ":" + s.sire + "," + s.damSire + "," + s.siresSire;
    EXPECT_EQ(kept.join(u' '), "A:A1,A2,A3 B:B1,B2,B3 C:C1,C2,C3 :E1,E2,E3");
}

}  // namespace

// The shelf reads the list again only when the file changed, came or went.
TEST(SireListShelf, ReadsAgainOnlyWhenTheFileChanges) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QV_SireList"));
    // Made before the file exists: the missing list shows as one problem in the reading and is not
    // thrown.
    SireListShelf shelf(path);
    ASSERT_EQ(shelf.reading().problems.size(), 1u);
    EXPECT_EQ(shelf.reading().problems[0].path(), path);

    writeFile(path, "ALPHA,A,B,C\r\n");
    ASSERT_EQ(shelf.reading().records.size(), 1u);
    // The address stands for the reading: the same address on the next call shows the records were
    // not built anew elsewhere. This needs reading() to hand out what the shelf keeps, not a copy,
    // and the pointer must not be used once the file has changed.
    const SireListRecord* first = &shelf.reading().records[0];
    EXPECT_EQ(&shelf.reading().records[0], first);  // not read again

    // The list grows from 13 bytes to 26, so the two versions differ in size even if both are
    // written within one tick of the file clock.
    writeFile(path, "ALPHA,A,B,C\r\nBRAVO,D,E,F\r\n");
    ASSERT_EQ(shelf.reading().records.size(), 2u);
    EXPECT_EQ(shelf.reading().records[1].name, QStringLiteral("BRAVO"));

    // Once the file is gone the old records must go too, which brings back the state the test
    // began with.
    QFile::remove(path);
    EXPECT_TRUE(shelf.reading().records.empty());
    ASSERT_EQ(shelf.reading().problems.size(), 1u);
}

// A record whose fields do not end where its line ends is noted at the line where it begins;
// the list is read on as before. A last record cut short by the end of the file shifts nothing.
TEST(SireListNotes, NameTheFirstRecordOutOfShape) {
    const struct {
        const char* what;
        QByteArray list;
        qint64 line;  // 0: no note
    } cases[] = {
        {"four fields a line", "A,B,C,D\r\nE,F,G,H\r\n", 0},
        {"three fields", "A,B,C,D\r\nE,F,G\r\nI,J,K,L\r\nM,N,O,P\r\n", 2},
        {"five fields", "A,B,C,D,X\r\nE,F,G,H\r\n", 1},
        {"a record over two lines", "A,B\r\nC,D\r\n", 1},
        {"the last record cut short", "A,B,C,D\r\nE,F\r\n", 0},
        {"an empty last field", "A,B,C,\r\nE,F,G,H\r\n", 0},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QV_SireList"));
    for (const auto& c : cases) {
        writeFile(path, c.list);
        const SireListReading reading = readSireListKeeping(path);
        // One note at most: a short line shifts the records after it as well, but only the first
        // is named.
        ASSERT_EQ(reading.notes.size(), c.line ? 1u : 0u) << c.what;
        if (c.line) EXPECT_EQ(reading.notes[0].line(), c.line) << c.what;
    }
}
