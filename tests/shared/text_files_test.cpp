/*
 * Checks the text file helpers against real files: reading by line and by byte, writing, file and
 * folder queries, time texts and the fingerprint of a file. A test typically puts raw bytes on
 * disk with writeFile, runs a helper on the same path and compares the bytes, text or numbers that
 * come back. Failures arrive as a FileError, which thrownFileError catches and hands back so that
 * its path, problem and line can be compared. The files the tests make lie in a QTemporaryDir of
 * the test's own, so no test depends on what another left behind.
 */
#include "shared/text_files.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "shared/field_reader.h"
#include "shared/file_error.h"
#include "tests/file_size_limit.h"
#include "tests/test_support.h"

namespace {

// Reads the whole file line by line, each line shown between brackets.
QString allLines(const QString& path) {
    TextReader reader(path);
    QString out;
    // Asking atEnd before the read tells an empty file, which gives no line, from a lone "\n",
    // which gives one empty line, "[]".
    while (!reader.atEnd())
        out += QLatin1Char('[') + QString::fromLatin1(reader.readLine()) + QLatin1Char(']');
    return out;
}

TEST(TextFilesTest, ReadsLinesWithEitherLineEnd) {
    // A CR belongs to the line end only when an LF follows it, so "x\ry\r\n" is the single line
    // "x\ry". A line end at the very end of the file starts no further line: "a\r\n\r\nb\r\n"
    // gives three lines, not four.
    struct Case {
        QByteArray input;
        const char* lines;  // UTF-8
    } cases[] = {
        {"a\nb\r\nc", "[a][b][c]"},
        {"a\r\n\r\nb\r\n", "[a][][b]"},
        {"x\ry\r\n", "[x\ry]"},
        {"\xE9,\"q\"\n", "[\xC3\xA9,\"q\"]"},
        {"", ""},
        {"\n", "[]"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t"));
    for (const Case& c : cases) {
        writeFile(path, c.input);
        // The byte E9 is decoded as Latin-1 in allLines and encoded as UTF-8 by toStdString, so
        // the expected text holds C3 A9 for it.
        EXPECT_EQ(allLines(path).toStdString(), std::string(c.lines))
            << "input " << c.input.toHex().toStdString();
    }
}

TEST(TextFilesTest, LinesLongerThanTheBufferAndCrlfAcrossIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long"));
    // The letters fill offsets 0 to 65534, the CR falls on 65535 and the LF on 65536. The reader
    // meets the LF only after a refill and must still take the CR off the first line.
    const QByteArray first(65535, 'a');  // its CR is the buffer's last byte
    // Three blocks of 64 KiB hold 196608 bytes, so this line has to be pieced together over
    // several refills.
    const QByteArray second(200000, 'b');
    writeFile(path, first + "\r\n" + second + "\r\nend");
    TextReader reader(path);
    EXPECT_EQ(reader.readLine(), first);
    EXPECT_EQ(reader.readLine(), second);
    // The last line has no line end and still counts, which brings the line number to 3.
    EXPECT_EQ(reader.readLine(), QByteArray("end"));
    EXPECT_EQ(reader.lineNumber(), 3);
    EXPECT_TRUE(reader.atEnd());
    // Reading past the end is an error, not an empty line; it names the last line read, as the
    // count does not move on.
    const FileError e = thrownFileError([&] { reader.readLine(); });
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.line(), 3);
}

TEST(TextFilesTest, ReadsSingleBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("c"));
    writeFile(path, "2\xE9,\n");
    TextReader reader(path);
    QByteArray got;
    while (!reader.atEnd()) got += reader.readChar();
    // Nothing is stripped or decoded here: the LF that readLine would drop comes back as a byte
    // like the others.
    EXPECT_EQ(got, QByteArray("2\xE9,\n"));
    // A file may hold any byte value, so none is free to mark the end; the caller has to ask atEnd
    // first.
    EXPECT_THROW(reader.readChar(), FileError);
}

TEST(TextFilesTest, WriterEndsLinesInCrlfAndReplacesTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("w"));
    // If the writer appended instead of starting afresh, these bytes would stand before the
    // expected text.
    writeFile(path, QByteArray(100000, 'o'));
    TextWriter writer(path);
    writer.writeLine("a\xE9");
    writer.writeLine("");
    for (int i = 0; i < 20000; ++i) writer.writeLine(QByteArray::number(i));
    // Unlike writeLine, write adds no line end, so the file must stop right after the comma.
    writer.write("stamp,");
    // The file is compared only after close, since the writer may hold text back until then.
    writer.close();
    QByteArray expected = "a\xE9\r\n\r\n";
    // The numbers make 88890 digits and 40000 bytes of line ends; with the 6 bytes before them and
    // the 6 after, the file comes to 128902 bytes.
    for (int i = 0; i < 20000; ++i) expected += QByteArray::number(i) + "\r\n";
    expected += "stamp,";
    EXPECT_EQ(readFile(path), expected);
}

TEST(TextFilesTest, FailuresNameTheFileAndTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing"));
    // The file is opened in the constructor, so the error comes before any read. The reason after
    // the colon depends on the system, so only the start of the problem is compared.
    const FileError notOpened = thrownFileError([&] { TextReader reader(missing); });
    EXPECT_EQ(notOpened.path(), missing);
    EXPECT_TRUE(notOpened.problem().startsWith(QStringLiteral("cannot be opened: ")))
        << notOpened.problem().toStdString();

    // A folder standing where the file should be blocks creation even for root.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    const FileError notCreated = thrownFileError([&] { TextWriter writer(blocked); });
    EXPECT_EQ(notCreated.path(), blocked);
    EXPECT_TRUE(notCreated.problem().startsWith(QStringLiteral("cannot be created: ")))
        << notCreated.problem().toStdString();

    // A full device accepts the open and refuses the data.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        TextWriter writer(QStringLiteral("/dev/full"));
        // This call stands outside thrownFileError, so the test also needs the short line to be
        // accepted here and the failure to come from close.
        writer.writeLine("some text");
        const FileError notWritten = thrownFileError([&] { writer.close(); });
        EXPECT_EQ(notWritten.path(), QStringLiteral("/dev/full"));
        EXPECT_TRUE(notWritten.problem().startsWith(QStringLiteral("cannot be written: ")))
            << notWritten.problem().toStdString();
    }
}

TEST(TextFilesTest, FileAndFolderQueries) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("f"));
    // Neither a nor a/b exists yet, so createFolder has to make the missing parents as well.
    const QString nested = dir.filePath(QStringLiteral("a/b/QVsubBtxt"));
    writeFile(file, "x");
    EXPECT_TRUE(fileExists(file));
    // More than existence is asked: a folder is no file here, just as a file is no folder for
    // folderExists below.
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.filePath(QStringLiteral("none"))));
    EXPECT_TRUE(folderExists(dir.path()));
    EXPECT_FALSE(folderExists(file));

    EXPECT_FALSE(folderExists(nested));
    createFolder(nested);
    EXPECT_TRUE(folderExists(nested));
    createFolder(nested);  // already there: nothing to do
    EXPECT_TRUE(folderExists(nested));

    // The parent is the regular file f, so nothing can be created under it. The error names the
    // path that was asked for, not the parent that stands in the way.
    const FileError e = thrownFileError([&] { createFolder(file + QStringLiteral("/sub")); });
    EXPECT_EQ(e.path(), file + QStringLiteral("/sub"));
    EXPECT_TRUE(e.problem().contains(QStringLiteral("is not a folder")))
        << e.problem().toStdString();
}

TEST(TextFilesTest, UtcNanosecondText) {
    // Times before 1970 round down to the second: -1 ns is second -1 plus 999999999 ns, hence
    // 23:59:59.999999999. Plain integer division cuts towards zero and would give second 0 with a
    // fraction of -1.
    const struct Case {
        qint64 ns;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000000000Z"},
        {1, "1970-01-01T00:00:00.000000001Z"},
        {1714572000123456789, "2024-05-01T14:00:00.123456789Z"},
        {1714572000999999999, "2024-05-01T14:00:00.999999999Z"},
        {-1, "1969-12-31T23:59:59.999999999Z"},
        {-1000000, "1969-12-31T23:59:59.999000000Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(utcNanosecondText(c.ns), QLatin1String(c.text)) << c.ns;
}

// The fingerprint reads the size, the time and the first and last 64 KiB: two versions of a file
// differ in one of them, unless only bytes between the two ends change at the very same time.
TEST(TextFilesTest, FingerprintTellsVersionsOfAFileApart) {
    QByteArray base(200 * 1024, 'a');
    // The letters run from a to w, so the 'Z' that changed puts in differs from the byte it
    // replaces at every offset.
    for (qsizetype i = 0; i < base.size(); ++i) base[i] = char('a' + i % 23);
    const qint64 ms = 1714572000100;  // 2024-05-01 14:00:00.100 UTC
    const auto changed = [&](qsizetype at) {
        QByteArray bytes = base;
        bytes[at] = 'Z';
        return bytes;
    };
    // The base has 204800 bytes, so its ends cover offsets 0 to 65535 and 139264 to 204799. The
    // changes at 65535 and 139264 sit on the inner edges of the two; 102400 lies between them and
    // goes unseen unless the time moves too.
    const struct Case {
        const char* what;
        QByteArray bytes;
        qint64 ms;
        bool same;
    } cases[] = {
        {"the same bytes at the same time", base, ms, true},
        {"one byte more", base + 'x', ms, false},
        {"the first byte", changed(0), ms, false},
        {"the last byte of the first 64 KiB", changed(65535), ms, false},
        {"the first byte of the last 64 KiB", changed(base.size() - 65536), ms, false},
        {"the last byte", changed(base.size() - 1), ms, false},
        {"a byte between the ends", changed(100 * 1024), ms, true},
        {"a byte between the ends, 1 ms later", changed(100 * 1024), ms + 1, false},
        {"the same bytes 1 ms later", base, ms + 1, false},
        {"the same bytes an hour later", base, ms + 3600 * 1000, false},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("breeding.txt"));
    // The time is set after the content, because writing the bytes would set it to now. ReadWrite
    // opens the file without emptying it. A failed ASSERT_TRUE leaves only this lambda, not the
    // test.
    const auto write = [&](const QByteArray& bytes, qint64 at) {
        writeFile(path, bytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(at),
                                     QFileDevice::FileModificationTime));
    };
    write(base, ms);
    const FileFingerprint original = fileFingerprint(path);
    EXPECT_EQ(original.size, base.size());
    EXPECT_EQ(original.modifiedNs, ms * 1000000);
    // One hash runs over both ends joined, 131072 bytes here, and is kept as hex text.
    EXPECT_EQ(original.ends, QCryptographicHash::hash(base.left(65536) + base.right(65536),
                                                      QCryptographicHash::Sha256)
                                 .toHex());
    for (const Case& c : cases) {
        write(c.bytes, c.ms);
        EXPECT_EQ(fileFingerprint(path) == original, c.same) << c.what;
    }

    // A file shorter than the two ends together is read whole, twice where they overlap.
    write("abc", ms);
    EXPECT_EQ(fileFingerprint(path).ends,
              QCryptographicHash::hash("abcabc", QCryptographicHash::Sha256).toHex());
    write("", ms);
    EXPECT_EQ(fileFingerprint(path).size, 0);
    EXPECT_EQ(fileFingerprint(path).ends,
              QCryptographicHash::hash("", QCryptographicHash::Sha256).toHex());
    EXPECT_THROW(fileFingerprint(dir.filePath(QStringLiteral("gone"))), FileError);
}

TEST(TextFilesTest, DateTimeTextIsLocalAndStable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("breeding.txt"));
    writeFile(path, "1\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A QDateTime built without a time zone is local time, so the same clock digits must come
        // back whatever zone the test runs in. 13:05:09 also shows the 24-hour clock and the
        // leading zeros.
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)),
                                     QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(fileDateTimeText(path), QStringLiteral("2024-02-29 13:05:09"));
    EXPECT_EQ(fileDateTimeText(path), fileDateTimeText(path));
    EXPECT_THROW(fileDateTimeText(dir.filePath(QStringLiteral("gone"))), FileError);
}

}  // namespace

namespace {

// A folder, a FIFO or a device is never opened for reading: each reader says so at once, and
// none of them waits for a writer that never comes.
TEST(TextFilesTest, OnlyRegularFilesAreRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList notFiles{dir.path()};
#ifdef Q_OS_UNIX
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Nobody opens the other end of this FIFO, so a blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    notFiles << fifo;
    // /dev/zero has no end, so code that reads a file to its end would never finish on it.
    if (QFileInfo::exists(QStringLiteral("/dev/zero"))) notFiles << QStringLiteral("/dev/zero");
#endif
    for (const QString& path : notFiles) {
        const std::string what = path.toStdString();
        EXPECT_FALSE(fileExists(path)) << what;
        for (const auto& open : std::initializer_list<std::function<void()>>{
                 [&] { TextReader reader(path); }, [&] { FieldReader reader(path); },
                 [&] { fileDateTimeText(path); }, [&] { fileFingerprint(path); }}) {
            const FileError e = thrownFileError(open);
            EXPECT_EQ(e.path(), path) << what;
            EXPECT_EQ(e.problem(), QStringLiteral("cannot be opened: it is not a regular file"))
                << what;
        }
    }
}

// A write that falls short at the file-size limit is tried again, and the second try brings the
// system's reason; the limit's signal does not end the program.
TEST(TextFilesTest, ShortWriteGivesTheSystemsReason) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big"));
    // A placeholder, declared out here so that the error outlives the block and is checked once
    // the limit object is gone.
    FileError e(QString(), 0, QString());
    {
        FileSizeLimit limit(100000);
        e = thrownFileError([&] {
            // Opening, writing and closing share one lambda, as the failure may surface in write
            // or in close, depending on how much is held back.
            TextWriter writer(path);
            writer.write(QByteArray(300000, 'x'));
            writer.close();
        });
    }
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.problem(), QStringLiteral("cannot be written: File too large"));
    // The writer works on the file itself, so the 100000 bytes that fitted stay there; nothing is
    // rolled back, unlike with writeWholeFile.
    EXPECT_EQ(QFileInfo(path).size(), 100000);
}

}  // namespace
