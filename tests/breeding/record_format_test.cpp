#include "breeding/record_format.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "breeding/breeding_record.h"
#include "breeding/record_reader.h"
#include "shared/field_reader.h"
#include "tests/support/record_builder.h"
#include "tests/support/record_texts.h"
#include "tests/test_support.h"

namespace {

QString shown(const QByteArray& bytes) {
    QString s = QString::fromLatin1(bytes);
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return s;
}

}  // namespace

TEST(RecordFormat, TheTableHoldsFourLinesOfFourFiveFiveAndFiveFields) {
    EXPECT_EQ(fieldsOnLine(0), 4);
    EXPECT_EQ(fieldsOnLine(1), 5);
    EXPECT_EQ(fieldsOnLine(2), 5);
    EXPECT_EQ(fieldsOnLine(3), 5);
    // Every text and every skipped field once, each line begun by its ID.
    int texts[kRecordTexts] = {};
    int skipped[kSkippedFields] = {};
    for (size_t i = 0; i < kRecordFields.size(); ++i) {
        const RecordField& f = kRecordFields[i];
        EXPECT_EQ(f.kind == FieldKind::Id, i == 0 || kRecordFields[i - 1].line != f.line) << i;
        if (f.kind == FieldKind::Text) ++texts[f.index];
        if (f.kind == FieldKind::Skipped) ++skipped[f.index];
    }
    for (int n : texts) EXPECT_EQ(n, 1);
    for (int n : skipped) EXPECT_EQ(n, 1);
}

// The bytes the writer makes, exactly: the name and the last text quoted as the game writes them,
// or only where a text needs it.
TEST(RecordFormat, WritesTheFourLines) {
    EXPECT_EQ(
        shown(TestRecord{}.bytes()).toStdString(),
        "1,\"NAME\",3,Colt\\r\\n1,SIRE,SS,SDS,SSS\\r\\n1,DS,DSS,0,0\\r\\n1,DDS,0,0,\"Bay\"\\r\\n");
    EXPECT_EQ(
        shown(TestRecord{.id = "12",
                         .name = "Say \"hi\"",
                         .sire = "A, B",
                         .lastText = " x",
                         .lineEnd = "\n",
                         .quoting = {.marked = false}}
                  .bytes())
            .toStdString(),
        "12,Say \"hi\",3,Colt\\n12,\"A, B\",SS,SDS,SSS\\n12,DS,DSS,0,0\\n12,DDS,0,0,\" x\"\\n");
}

// Awkward texts written by the table and read back by the reader that goes by the same table:
// every text comes back as itself and every record in shape, whatever the line ends.
TEST(RecordFormat, AwkwardRecordsReadBackAsWritten) {
    const TestRecord cases[] = {
        {},
        {.id = "7", .name = "Smith, Jr", .lastText = "Place, at last"},
        {.name = "\"Quoted\"", .sire = "O'HARA \"THE\" BOLD", .damSire = "\""},
        {.name = "Line\r\nbreak", .siresSire = "lone\rCR", .damsDamSire = "LF\nonly"},
        {.name = "  blanks  ", .age = "\t4", .sex = "Mare "},
        {.name = "Caf\xE9 Noir", .sire = "\xC9TOILE", .lastText = "\xFF"},
        {.name = "", .age = "", .sex = "", .sire = "", .damsDamSire = "", .lastText = ""},
        {.id = "-2147483648", .skipped = {"\"a,b\"", "", "x\ry", " "}},
        {.name = ",", .sire = ",,", .damSire = "\r\n", .lastText = "\"\""},
    };
    const QByteArray lineEnds[] = {"\r\n", "\n", "\r"};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("records"));
    for (const QByteArray& lineEnd : lineEnds) {
        for (bool quote : {true, false}) {
            QByteArray file;
            for (TestRecord c : cases) {
                c.lineEnd = lineEnd;
                c.quoting.marked = quote;
                file += c.bytes();
            }
            writeFile(path, file);
            BreedingRecordReader reader(path);
            for (const TestRecord& c : cases) {
                BreedingRecord record;
                ASSERT_TRUE(reader.next(record)) << shown(file).toStdString();
                EXPECT_EQ(textsOf(record).toStdString(), textsOf(c).toStdString())
                    << "line end " << shown(lineEnd).toStdString() << (quote ? ", quoted" : "")
                    << ": " << shown(c.bytes()).toStdString();
            }
            BreedingRecord more;
            EXPECT_FALSE(reader.next(more));
            EXPECT_FALSE(reader.misshapen().has_value()) << shown(lineEnd).toStdString();
        }
    }
}

// The lookup passes over records by the same table: it reaches the record after any of them.
TEST(RecordFormat, TheLookupPassesOverAwkwardRecords) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("file0"));
    writeFile(path, TestRecord{.id = "1", .name = "a,\r\nb", .lastText = "c\rd"}.bytes() +
                        TestRecord{.id = "2", .skipped = {"\"x,y\"", "", "", ""}}.bytes() +
                        TestRecord{.id = "3", .name = "THIRD"}.bytes());
    BreedingRecord record;
    ASSERT_TRUE(findRecord(path, 3, record));
    EXPECT_EQ(record.name, QStringLiteral("THIRD"));
    EXPECT_FALSE(findRecord(path, 4, record));
    EXPECT_EQ(record.id, 3);
}
