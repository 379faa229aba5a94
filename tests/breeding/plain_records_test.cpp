/*
 * Runs the same bytes through PlainRecordReader and BreedingRecordReader and compares what comes
 * out. Two helpers flatten the records of both readers to one text form, so the unlike record
 * types can be checked as string lists. Each case file holds three generated records followed by
 * the bytes under test, which shows what was read before those bytes and whether the reader got
 * past them. A separate test covers a path with no file.
 */
#include "breeding/plain_records.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "breeding/record_reader.h"
#include "shared/file_error.h"
#include "tests/breeding/breeding_lines.h"
#include "tests/test_support.h"

namespace {

// Every record as "id|name|age|sex|sire|..." with the eleven texts a record holds.
QString joined(qint32 id, const QStringList& texts) {
    // Empty texts keep their place between the bars, so a text that lands in the wrong field shows
    // up as a difference.
    return (QStringList{QString::number(id)} + texts).join(u'|');
}

QStringList plainRecords(const QString& path, bool& stopped) {
    PlainRecordReader reader;
    reader.open(path);
    PlainRecordReader::Record r;
    QStringList out;
    while (reader.next(r))
        out << joined(r.id, {r.name().toString(), r.age().toString(), r.sex().toString(),
                             r.sire().toString(), r.siresSire().toString(),
                             r.siresDamSire().toString(), r.siresSiresSire().toString(),
                             r.damSire().toString(), r.damSiresSire().toString(),
                             r.damsDamSire().toString(), r.lastText().toString()});
    // next() returns false both at the end of the file and where the reader gives up, so the flag
    // is read after the loop to tell the two apart.
    stopped = reader.stopped();
    return out;
}

// A FileError leaves through here and takes the records gathered so far with it, so the caller
// gets the whole list or nothing.
QStringList readerRecords(const QString& path) {
    BreedingRecordReader reader(path);
    BreedingRecord r;
    QStringList out;
    while (reader.next(r))
        out << joined(r.id, {r.name, r.age, r.sex, r.sire, r.siresSire, r.siresDamSire,
                             r.siresSiresSire, r.damSire, r.damSiresSire, r.damsDamSire,
                             r.lastText});
    return out;
}

}  // namespace

// Where the plain reader gives records, they are the record reader's, field for field; where
// a file holds what it leaves to the record reader, it stops.
TEST(PlainRecordReader, GivesTheRecordReadersTextsOrStops) {
    const QByteArray plain = breedingLines(1, 12, "\r\n");
    // Starts with the line end of a record's first line, so most cases spell out that line alone
    // and take the other three from here.
    const QByteArray rest = "\r\n1,SIRE,SS,SDS,SSS\r\n1,DAMSIRE,DSS,0,0\r\n1,DDS,0,0,Bay\r\n";
    // In the last case, 12 bytes off the 15 of the final line leave "1,D", so the fourth line
    // lacks its other fields.
    const struct {
        const char* what;
        QByteArray bytes;
        bool stops;
    } cases[] = {
        {"generated records (quoted fields, a Latin-1 name)", plain, false},
        {"LF line ends, no last line end", QByteArray(plain).replace("\r\n", "\n").chopped(1),
         false},
        {"a quoted last field with a comma", "1,NAME,3,\"Co,lt\"" + rest, false},
        {"empty fields", "1,,,X\r\n1,,,,X\r\n1,,,,X\r\n1,,,,X\r\n", false},
        {"a line ending in a comma", "1,,,\r\n1,,,,\r\n1,,,,\r\n1,,,,\r\n", true},
        {"an empty file", "", false},
        {"blanks around a field", "1, NAME ,3,Colt" + rest, false},
        {"a doubled quote", "1,\"SAY \"\"HI\"\"\",3,Colt" + rest, true},
        {"text after a closing quote", "1,\"NAME\"xx,3,Colt" + rest, false},
        {"a record over other lines", "1,NAME,\r\n3,Colt" + rest, true},
        {"an empty line", "1,NAME,3,Colt" + rest + "\r\n", true},
        {"a signed ID", "+1,NAME,3,Colt" + rest, true},
        {"a lone CR", "1,NAME,3,Co\rlt" + rest, true},
        {"five fields on the first line", "1,NAME,3,Colt,X" + rest, true},
        {"a record cut short", ("1,NAME,3,Colt" + rest).chopped(12), true},
    };
    QTemporaryDir dir;
    const QString plainOnly = dir.filePath(QStringLiteral("plain"));
    writeFile(plainOnly, plain);
    const QStringList firstThree = readerRecords(plainOnly);
    // With an empty list here, the check of the first three records in the loop could pass with
    // nothing read.
    ASSERT_EQ(firstThree.size(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("chunk"));
        writeFile(path, plain + c.bytes);
        bool stopped = false;
        const QStringList got = plainRecords(path, stopped);
        EXPECT_EQ(stopped, c.stops);
        QStringList expected;
        // When the record reader throws, expected stays empty. That is accepted only if the plain
        // reader stopped, and the full comparison is then skipped.
        try {
            expected = readerRecords(path);
        } catch (const FileError&) {
            ASSERT_TRUE(stopped) << "the record reader finds a fault the plain reader passed";
        }
        if (!stopped) EXPECT_EQ(got, expected);
        // Before it stops, it gives the records before the one it leaves.
        EXPECT_EQ(got.mid(0, 3), firstThree);
    }
}

// A file that cannot be opened stops the reader, for the record reader to name the problem.
TEST(PlainRecordReader, StopsOnAMissingFile) {
    QTemporaryDir dir;
    PlainRecordReader reader;
    // The failure does not come out of open() as an exception; it shows in the first next() and in
    // stopped().
    reader.open(dir.filePath(QStringLiteral("gone")));
    PlainRecordReader::Record r;
    EXPECT_FALSE(reader.next(r));
    EXPECT_TRUE(reader.stopped());
}
