/*
 * Checks the reader that turns comma-separated text into a table of exactly 200 rows, each a name
 * and five points. The fixture writes the test's bytes to a file in a temporary folder and reads
 * that file back. Good input is compared row by row; bad input must raise a FileError that names
 * the record and, for a bad point, the field and line too. Generated records derive their points
 * from their number, so a shifted row shows up.
 */
#include "dosage/chef_table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "shared/file_error.h"
#include "tests/test_support.h"

namespace {

// Record i (1-based) of a well-formed file: "CHEF i" and points that tell the records apart.
QByteArray record(int i) {
    // The points stay inside 16 bits up to record 200, whose third point is 20000. Record 7 gives
    // 7 % 5 = 2, then -7, 700, 0 and 1.
    return QStringLiteral("CHEF %1,%2,%3,%4,%5,%6\r\n")
        .arg(i)
        .arg(i % 5)
        .arg(-i)
        .arg(i * 100)
        .arg(0)
        .arg(1)
        .toLatin1();
}

// Both ends are included, so records(8, 200) supplies 193 records.
QByteArray records(int from, int to) {
    QByteArray bytes;
    for (int i = from; i <= to; ++i) bytes += record(i);
    return bytes;
}

class ChefTableFile : public ::testing::Test {
protected:
    // m_path is initialised from m_dir, so m_dir has to be declared first. GoogleTest builds a new
    // fixture for each test, and the folder is removed with it.
    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("ChefTable"));

    ChefTable read(const QByteArray& bytes) {
        writeFile(m_path, bytes);
        return readChefTable(m_path);
    }

    // The FileError that reading bytes throws; fails the test when none is thrown.
    FileError failure(const QByteArray& bytes) {
        writeFile(m_path, bytes);
        SCOPED_TRACE(bytes.right(200).toStdString());
        const FileError e = thrownFileError([this] { readChefTable(m_path); });
        EXPECT_EQ(e.path(), m_path);
        EXPECT_TRUE(e.message().contains(QStringLiteral("ChefTable"))) << e.message().toStdString();
        return e;
    }
};

void expectRow(const ChefRow& row, const QString& name, std::array<qint16, 5> points) {
    EXPECT_EQ(row.name, name);
    EXPECT_EQ(row.points, points) << "row " << row.name.toStdString();
}

TEST_F(ChefTableFile, ReadsExactlyTwoHundredRecordsInFileOrder) {
    const ChefTable table = read(records(1, 200));
    ASSERT_EQ(table.size(), 200u);
    expectRow(table[0], QStringLiteral("CHEF 1"), {1, -1, 100, 0, 1});
    expectRow(table[6], QStringLiteral("CHEF 7"), {2, -7, 700, 0, 1});
    expectRow(table[199], QStringLiteral("CHEF 200"), {0, -200, 20000, 0, 1});
}

// The tail holds a number that fails the point check and a quote that never closes, so the reader
// must stop after 200 rows instead of checking the rest.
TEST_F(ChefTableFile, IgnoresEverythingAfterTheTwoHundredthRecord) {
    const ChefTable table =
        read(records(1, 200) + "BROKEN,x,99999\r\n\"never closed,1,2,3,4,5\r\n");
    ASSERT_EQ(table.size(), 200u);
    expectRow(table[199], QStringLiteral("CHEF 200"), {0, -200, 20000, 0, 1});
}

TEST_F(ChefTableFile, TooFewRecordsNameTheMissingRecord) {
    const struct {
        const char* what;
        QByteArray bytes;
        const char* problem;
    } cases[] = {
        {"199 records", records(1, 199),
         "record 200: the file ends after 199 records; 200 are needed"},
        {"199 records and blank lines", records(1, 199) + "\r\n  \r\n\r\n",
         "record 200: the file ends after 199 records; 200 are needed"},
        {"149 records", records(1, 149),
         "record 150: the file ends after 149 records; 200 are needed"},
        {"empty file", QByteArray(), "record 1: the file ends after 0 records; 200 are needed"},
        {"last record cut short", records(1, 199) + "LAST,1,2\r\n",
         "record 200, field 4: the file ends inside the record (a name and five points are "
         "needed)"},
    };
    for (const auto& c : cases) {
        const FileError e = failure(c.bytes);
        EXPECT_EQ(e.problem().toStdString(), c.problem) << c.what;
    }
}

TEST_F(ChefTableFile, PointsMustBeWholeNumbersInTheSixteenBitRange) {
    const struct {
        const char* field;  // as written for the points in C of record 7 (line 7)
        const char* shown;
    } bad[] = {
        {"x", "\"x\""},           {"32768", "\"32768\""},
        {"-32769", "\"-32769\""}, {"1.5", "\"1.5\""},
        {"-", "\"-\""},           {"1 2", "\"1 2\""},
        {"12abc", "\"12abc\""},   {"99999999999999999999", "\"99999999999999999999\""},
    };
    for (const auto& c : bad) {
        const QByteArray bytes =
            records(1, 6) + "SEVENTH,1,2," + c.field + ",4,5\r\n" + records(8, 200);
        const FileError e = failure(bytes);
        EXPECT_EQ(e.problem().toStdString(), std::string("record 7, field 4 (points in C): ") +
                                                 c.shown +
                                                 " is not a whole number from -32768 to 32767")
            << "field " << c.field;
        EXPECT_EQ(e.line(), 7) << "field " << c.field;
        EXPECT_TRUE(e.message().contains(QStringLiteral("line 7"))) << e.message().toStdString();
    }
}

// A leading plus, blanks around a number and quotes are accepted, and an empty field counts as 0,
// although a lone minus is refused above.
TEST_F(ChefTableFile, AcceptsTheWholeSixteenBitRangeAndTheReadersNumberForms) {
    const ChefTable table = read(
        "LIMITS,32767,-32768,+5, 7 ,\"12\"\r\n"
        "EMPTY,,2,,4,0\r\n" +
        records(3, 200));
    expectRow(table[0], QStringLiteral("LIMITS"), {32767, -32768, 5, 7, 12});
    expectRow(table[1], QStringLiteral("EMPTY"), {0, 2, 0, 4, 0});
}

// A line end separates fields just as a comma does, and six fields make a record wherever the
// lines break. Blanks are trimmed from an unquoted name but kept inside quotes. The handwritten
// lines yield six records, so the generated ones start at 7.
TEST_F(ChefTableFile, NamesMayBeQuotedAndRecordsMaySpanLines) {
    const ChefTable table = read(
        "\"SMITH, JR (USA)\",1,0,0,0,0\r\n"
        "SPLIT\r\n2,3\r\n4\r\n5,6\r\n"    // one record over four lines
        "A,1,1,1,1,1,B,2,2,2,2,2\n"       // two records on one line, LF only
        "  PADDED NAME  ,0,0,0,0,3\r\n"   // blanks around an unquoted name
        "\" QUOTED (IRE) \",0,0,0,0,4\r\n" +
        records(7, 200));
    ASSERT_EQ(table.size(), 200u);
    expectRow(table[0], QStringLiteral("SMITH, JR (USA)"), {1, 0, 0, 0, 0});
    expectRow(table[1], QStringLiteral("SPLIT"), {2, 3, 4, 5, 6});
    expectRow(table[2], QStringLiteral("A"), {1, 1, 1, 1, 1});
    expectRow(table[3], QStringLiteral("B"), {2, 2, 2, 2, 2});
    expectRow(table[4], QStringLiteral("PADDED NAME"), {0, 0, 0, 0, 3});
    expectRow(table[5], QStringLiteral(" QUOTED (IRE) "), {0, 0, 0, 0, 4});
    expectRow(table[6], QStringLiteral("CHEF 7"), {2, -7, 700, 0, 1});
    expectRow(table[199], QStringLiteral("CHEF 200"), {0, -200, 20000, 0, 1});
}

TEST_F(ChefTableFile, NamesAreLatin1Bytes) {
    // The byte C9 followed by a space is not valid UTF-8, so decoding the file as UTF-8 would lose
    // the letter.
    const ChefTable table = read("CAF\xC9 ROYAL,1,0,0,0,0\r\n" + records(2, 200));
    EXPECT_EQ(table[0].name, QString::fromLatin1("CAF\xC9 ROYAL"));
}

// A byte-order mark at the very start is passed over, so that the first name matches, and told;
// anywhere else it is part of a name.
TEST_F(ChefTableFile, AByteOrderMarkAtTheStartIsSkippedAndTold) {
    const QByteArray mark = "\xEF\xBB\xBF";
    const ChefTable marked = read(mark + records(1, 200));
    EXPECT_TRUE(marked.skippedByteOrderMark);
    expectRow(marked[0], QStringLiteral("CHEF 1"), {1, -1, 100, 0, 1});
    expectRow(marked[199], QStringLiteral("CHEF 200"), {0, -200, 20000, 0, 1});

    const ChefTable plain = read(records(1, 200));
    EXPECT_FALSE(plain.skippedByteOrderMark);

    // The mark now precedes record 2, so its three bytes become three Latin-1 characters at the
    // front of that name.
    const ChefTable later = read(record(1) + mark + records(2, 200));
    EXPECT_FALSE(later.skippedByteOrderMark);
    EXPECT_EQ(later[1].name, QString::fromLatin1(mark) + QStringLiteral("CHEF 2"));
}

TEST_F(ChefTableFile, AMissingFileIsAFileError) {
    EXPECT_THROW(readChefTable(m_dir.filePath(QStringLiteral("nothing here"))), FileError);
}

}  // namespace
