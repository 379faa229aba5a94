/*
 * Checks whether the end of a breeding file falls exactly at the end of a four-line record, first
 * on bytes in memory and then on files on disk. tailEndsAtRecordEnd takes bytes and a flag that
 * says whether they start where the file starts; its answer is empty when the tail holds too few
 * whole lines to tell. endsAtRecordEnd takes a path and gives a plain yes or no, so it has to
 * settle that open case itself by reading more. The helpers build whole, cut and oversized records
 * from numbered lines, which both functions are then asked about.
 */
#include "breeding/record_end.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "tests/breeding/breeding_lines.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"

namespace {

// Four lines make a record, so a last line divisible by 4 ends one: lines(1, 8) is two records,
// and lines(1, 9) stops after the first line of a third.
QByteArray lines(qint64 first, qint64 last, const QByteArray& lineEnd = "\r\n") {
    return breedingLines(first, last, lineEnd);
}

// The first half of line n, without its line end.
QByteArray halfLine(qint64 n) {
    const QByteArray line = breedingLine(n);
    return line.left(line.size() / 2);
}

// Works on its own copy, so the caller's bytes stay whole. On a CRLF file, n = 2 takes off the
// whole line end and n = 1 leaves a lone CR.
QByteArray chopped(QByteArray bytes, int n) {
    bytes.chop(n);
    return bytes;
}

// Records without a double quote, so that an open quote before them runs to the end of the file.
QByteArray plainRecord(int id) {
    const QByteArray n = QByteArray::number(id);
    // With marked off, the writer quotes a text only where it needs it, and a name such as "Name
    // 7" needs no quotes.
    return TestRecord{.id = n, .name = "Name " + n, .sire = "S", .quoting = {.marked = false}}
        .bytes();
}

struct Case {
    const char* what;
    QByteArray bytes;
    bool ends;
};

// Whole files, each judged from its bytes and from the file on disk.
const std::vector<Case>& wholeFileCases() {
    static const std::vector<Case> cases = {
        {"two whole records, CRLF", lines(1, 8), true},
        {"two whole records, LF", lines(1, 8, "\n"), true},
        {"one whole record", lines(1, 4), true},
        {"many whole records", lines(1, 4000), true},
        {"cut after line 1 of a record", lines(1, 9), false},
        {"cut after line 2 of a record", lines(1, 10), false},
        {"cut after line 3 of a record", lines(1, 11), false},
        {"cut after line 2 of a record, LF", lines(1, 10, "\n"), false},
        {"cut inside line 1 of a record", lines(1, 8) + halfLine(9), false},
        {"cut inside line 2 of a record", lines(1, 9) + halfLine(10), false},
        {"cut inside line 3 of a record", lines(1, 10) + halfLine(11), false},
        {"cut inside line 4 of a record", lines(1, 11) + halfLine(12), false},
        {"last line without its line end, CRLF file", chopped(lines(1, 8), 2), false},
        {"last line without its line end, LF file", chopped(lines(1, 8, "\n"), 1), false},
        {"cut between the CR and the LF", chopped(lines(1, 8), 1), false},
        {"only the first lines of the first record", lines(1, 2), false},
        {"an empty file", QByteArray(), false},
        {"a file of only blank lines", "\r\n\r\n  \r\n\t\n\n", false},
        {"whole records, then blank lines", lines(1, 8) + "\r\n \r\n\n", true},
        {"quoted commas",
         "1,\"Smith, Jr\",\"3\",\"Colt, bay\"\r\n1,\"A, B\",\"C,D\",x,y\r\n"
         "1,\"E,\",F,0,0\r\n1,\",G\",0,0,\"End, at last\"\r\n",
         true},
        {"quoted commas, cut inside the last quote at a line end",
         "1,\"Smith, Jr\",3,Colt\r\n1,A,B,C,D\r\n1,E,F,0,0\r\n1,G,0,0,\"End, at\r\n", false},
        {"a quoted name holding a line end",
         "1,\"Two\r\nLines\",3,Colt\r\n1,A,B,C,D\r\n"
         "1,E,F,0,0\r\n1,G,0,0,H\r\n",
         true},
        {"doubled quotes in a name",
         "1,\"Say \"\"hi, there\"\"\",3,Colt\r\n1,A,B,C,D\r\n"
         "1,E,F,0,0\r\n1,G,0,0,H\r\n",
         true},
        {"an empty last field", "1,N,3,Colt\r\n1,A,B,C,D\r\n1,E,F,0,0\r\n1,G,0,0,\r\n", true},
        {"a first line of three fields", "1,N,3\r\n1,A,B,C,D\r\n1,E,F,0,0\r\n1,G,0,0,H\r\n", false},
    };
    return cases;
}

TEST(RecordEnd, WholeFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("breeding.txt"));
    for (const Case& c : wholeFileCases()) {
        // The flag is true because the bytes are the whole file, so an answer is due even for two
        // lines or none: an empty optional fails here.
        EXPECT_EQ(tailEndsAtRecordEnd(c.bytes, true), std::optional<bool>(c.ends)) << c.what;
        writeFile(path, c.bytes);
        EXPECT_EQ(endsAtRecordEnd(path), c.ends) << c.what << " (the file)";
    }
}

// A tail that begins inside a line: that line is not read, and four whole lines must follow.
TEST(RecordEnd, TailsThatBeginInsideALine) {
    const struct {
        const char* what;
        QByteArray tail;
        std::optional<bool> ends;
    } cases[] = {
        {"a part line, then a whole record", breedingLine(8).mid(3) + "\r\n" + lines(9, 12), true},
        {"a part line, then three lines of a record",
         breedingLine(8).mid(3) + "\r\n" + lines(9, 11), std::nullopt},
        {"the LF of a CRLF, then a whole record", "\n" + lines(9, 12), true},
        {"a part line, then a record cut after its first line",
         breedingLine(4).mid(3) + "\r\n" + lines(5, 9), false},
        {"a part line and its line end only", "DDS 3\",0,0,\"END 3\"\r\n", std::nullopt},
        {"a part line without a line end", "DDS 3\",0,0,\"END 3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(tailEndsAtRecordEnd(c.tail, false), c.ends) << c.what;
}

// A quote left open at the start of the file would swallow the whole file: only the tail is read.
TEST(RecordEnd, ReadsOnlyTheTail) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("breeding.txt"));
    QByteArray bytes = "0,\"" + QByteArray(512 * 1024, 'x') + "\r\n";
    // Shows that the trap works: read from its start, the same kind of content is no record end,
    // so the true answer below can only come from reading a tail.
    ASSERT_EQ(tailEndsAtRecordEnd(bytes + plainRecord(1), true), std::optional<bool>(false));
    for (int id = 1; id <= 100; ++id) bytes += plainRecord(id);
    writeFile(path, bytes);
    EXPECT_TRUE(endsAtRecordEnd(path));
    // One more first line leaves record 101 unfinished, and the answer must turn to false.
    writeFile(path, bytes + "101,Name 101,3,Colt\r\n");
    EXPECT_FALSE(endsAtRecordEnd(path));
}

// The tail read grows while the last four lines are longer than it, up to 4 MiB.
TEST(RecordEnd, LongLastLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("breeding.txt"));
    const struct {
        const char* what;
        qsizetype nameBytes;
        bool ends;
    } cases[] = {
        {"a name of 300 KiB", 300 * 1024, true},
        {"a name of 2 MiB", 2 * 1024 * 1024, true},
        {"a name of 5 MiB", 5 * 1024 * 1024, false},
    };
    for (const auto& c : cases) {
        const QByteArray record = "2,\"" + QByteArray(c.nameBytes, 'n') +
                                  "\",3,Colt\r\n2,A,B,C,D\r\n2,E,F,0,0\r\n2,G,0,0,H\r\n";
        writeFile(path, lines(1, 4) + record);
        EXPECT_EQ(endsAtRecordEnd(path), c.ends) << c.what;
        // The last line is 11 bytes with its CRLF, so taking off 9 leaves "2," and no line end.
        writeFile(path, lines(1, 4) + chopped(record, 9));
        EXPECT_FALSE(endsAtRecordEnd(path)) << c.what << ", cut in its last line";
    }
}

TEST(RecordEnd, NoRegularFileEndsNoRecord) {
    QTemporaryDir dir;
    EXPECT_FALSE(endsAtRecordEnd(dir.filePath(QStringLiteral("missing.txt"))));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    // Without the folder, the next check would pass merely as another missing path.
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(endsAtRecordEnd(folder));
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading would wait for a writer.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Mode 0600 lets the owner read and write, so the refusal has to come from the kind of file
    // and not from its permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(endsAtRecordEnd(fifo));
#endif
}

}  // namespace
