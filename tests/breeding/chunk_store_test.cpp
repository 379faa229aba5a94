#include "breeding/chunk_store.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "breeding/breeding_record.h"
#include "breeding/chunk_split.h"
#include "shared/file_error.h"
#include "shared/text_files.h"
#include "tests/breeding/breeding_lines.h"
#include "tests/file_size_limit.h"
#include "tests/refused_targets.h"
#include "tests/test_support.h"

namespace {

// Sets the file's modification time to ms milliseconds after 1970-01-01 00:00 UTC.
void setModifiedMs(const QString& path, qint64 ms) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(ms), QFileDevice::FileModificationTime));
}

// Sets it to ns nanoseconds after 1970; false when the file system keeps no such fine time.
bool setModifiedNs(const QString& path, qint64 ns) {
    namespace fs = std::filesystem;
    const std::chrono::sys_time<std::chrono::nanoseconds> time{std::chrono::nanoseconds(ns)};
    std::error_code error;
    fs::last_write_time(fs::path(path.toStdU16String()),
                        std::chrono::time_point_cast<fs::file_time_type::duration>(
                            std::chrono::file_clock::from_sys(time)),
                        error);
    return !error && fileFingerprint(path).modifiedNs == ns;
}

class ChunkStoreTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    DataPaths m_paths{m_dir.path(), m_dir.path()};
    ChunkStore m_store{m_paths};

    std::vector<QByteArray> chunks() const {
        std::vector<QByteArray> all;
        for (int k = 0; k < 9; ++k) all.push_back(readFile(m_paths.chunkFile(k)));
        return all;
    }
    void expectNoNewChunks() const {
        for (int k = 0; k < 9; ++k)
            EXPECT_FALSE(QFile::exists(newChunkFile(m_paths, k))) << "file" << k << ".new";
    }
    QString nameOf(qint32 id) const {
        BreedingRecord record;
        EXPECT_TRUE(findRecord(m_store.chunkForLookup(id), id, record)) << id;
        return record.name;
    }
};

TEST_F(ChunkStoreTest, StampDecidesAndIsWrittenAfterTheCut) {
    writeFile(m_paths.breedingFile(), breedingLines(1, 40, "\r\n"));
    EXPECT_FALSE(m_store.isCurrent(QStringLiteral("A")));
    m_store.cut(QStringLiteral("A"), {});
    EXPECT_EQ(readFile(m_paths.stampFile()), QByteArray("A,"));
    EXPECT_TRUE(m_store.isCurrent(QStringLiteral("A")));
    EXPECT_FALSE(m_store.isCurrent(QStringLiteral("B")));
    EXPECT_EQ(readFile(m_paths.chunkFile(0)), breedingLines(1, 40, "\r\n"));
    expectNoNewChunks();
}

// A cut that fails while writing (here at a file-size limit) keeps the previous nine chunks and
// their stamp: when the old breeding file comes back, the old chunks are current again.
TEST_F(ChunkStoreTest, WriteFailureKeepsThePreviousChunksWhole) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    writeFile(m_paths.breedingFile(), breedingLines(1, 40, "\r\n"));
    m_store.cut(QStringLiteral("old"), {});
    const std::vector<QByteArray> before = chunks();

    // The old file is kept aside as it is, with its date-time.
    const QString oldFile = m_dir.filePath(QStringLiteral("old breeding.txt"));
    ASSERT_TRUE(QFile::rename(m_paths.breedingFile(), oldFile));
    writeFile(m_paths.breedingFile(), breedingLines(1, 120000, "\n"));
    FileError error(QString(), 0, QString());
    {
        FileSizeLimit limit(1024 * 1024);
        error = thrownFileError([&] { m_store.cut(QStringLiteral("new"), {}); });
    }
    // The write past the limit reports the system's reason; SIGXFSZ did not end the program.
    EXPECT_EQ(error.path(), m_paths.chunkFile(0));
    EXPECT_EQ(error.problem(), QStringLiteral("cannot be written: File too large"));
    EXPECT_TRUE(m_store.failureText(error).endsWith(
        "The lookups use the chunks of the previous breeding file until the next start."))
        << m_store.failureText(error).toStdString();
    EXPECT_TRUE(chunks() == before);
    expectNoNewChunks();
    EXPECT_EQ(readFile(m_paths.stampFile()), QByteArray("old,"));
    EXPECT_FALSE(m_store.isCurrent(QStringLiteral("new")));
    // The old stamp does not make the chunks those of the new file.
    EXPECT_FALSE(m_store.isCurrent(QStringLiteral("old")));
    EXPECT_EQ(nameOf(7), QString::fromLatin1(horseName(7)));
    ASSERT_TRUE(QFile::remove(m_paths.breedingFile()));
    ASSERT_TRUE(QFile::rename(oldFile, m_paths.breedingFile()));
    EXPECT_TRUE(m_store.isCurrent(QStringLiteral("old")));
}

// A cut that fails while moving the chunks into place leaves no stamp, so the next start cuts
// again, and no lookup reads the mix in the meantime.
TEST_F(ChunkStoreTest, MoveFailureLeavesNoStampAndNoLookups) {
    writeFile(m_paths.breedingFile(), breedingLines(1, 40, "\r\n"));
    m_store.cut(QStringLiteral("old"), {});
    writeFile(m_paths.breedingFile(), breedingLines(1, 200000, "\r\n"));
    ASSERT_TRUE(QFile::remove(m_paths.chunkFile(4)));
    ASSERT_TRUE(QDir().mkdir(m_paths.chunkFile(4)));

    const FileError error = thrownFileError([&] { m_store.cut(QStringLiteral("new"), {}); });
    EXPECT_EQ(error.path(), m_paths.chunkFile(4));
    EXPECT_TRUE(error.problem().startsWith("cannot be replaced: "))
        << error.problem().toStdString();
    EXPECT_TRUE(m_store.failureText(error).contains("not all from one breeding file"));
    EXPECT_FALSE(QFile::exists(m_paths.stampFile()));
    EXPECT_FALSE(m_store.isCurrent(QStringLiteral("old")));
    expectNoNewChunks();
    for (const qint32 id : {1, 10000, 90000}) {
        const FileError refused = thrownFileError([&] { m_store.chunkForLookup(id); });
        EXPECT_EQ(refused.path(), m_paths.chunkFile(chunkNumber(id))) << id;
    }
    // The windows that read every chunk file are refused too, naming the breeding file.
    const FileError whole = thrownFileError([&] { m_store.checkWhole(); });
    EXPECT_EQ(whole.path(), m_paths.breedingFile());
    EXPECT_TRUE(whole.problem().contains("not all from one breeding file"));

    ASSERT_TRUE(QDir().rmdir(m_paths.chunkFile(4)));
    m_store.cut(QStringLiteral("new"), {});
    m_store.checkWhole();
    EXPECT_EQ(nameOf(45000), QString::fromLatin1(horseName(45000)));
}

TEST_F(ChunkStoreTest, FirstCutThatFailsSaysThereAreNoChunks) {
    QDir().mkpath(m_paths.breedingFile());  // a folder is no breeding file
    const FileError error = thrownFileError([&] { m_store.cut(QStringLiteral("A"), {}); });
    EXPECT_EQ(error.path(), m_paths.breedingFile());
    EXPECT_TRUE(m_store.failureText(error).endsWith(
        "There are no chunks to look up until the next start."));
    EXPECT_FALSE(QFile::exists(m_paths.stampFile()));
}

// CR-only line ends are cut as the field reader reads them: the same chunks, after the line
// ends, and the same lookups as the CRLF twin.
TEST_F(ChunkStoreTest, CrOnlyFileGivesTheChunksAndLookupsOfItsCrlfTwin) {
    const qint64 lines = 329000;
    writeFile(m_paths.breedingFile(), breedingLines(1, lines, "\r\n"));
    m_store.cut(QStringLiteral("crlf"), {});
    const std::vector<QByteArray> crlf = chunks();
    std::vector<QString> names;
    const qint32 ids[] = {1, 9999, 10000, 45678, 79999, 80000, 82250};
    for (const qint32 id : ids) names.push_back(nameOf(id));

    writeFile(m_paths.breedingFile(), breedingLines(1, lines, "\r"));
    m_store.cut(QStringLiteral("cr"), {});
    EXPECT_TRUE(chunks() == crlf);
    for (size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_EQ(nameOf(ids[i]), names[i]) << ids[i];
        EXPECT_EQ(names[i], QString::fromLatin1(horseName(ids[i]))) << ids[i];
    }
    // The line of each record agrees with chunkOfLine.
    for (const qint32 id : ids) EXPECT_EQ(chunkOfLine(4 * (id - 1) + 1), chunkNumber(id)) << id;
}

// ---- the file the chunks were cut from

// 2024-05-01 14:00:00.100 UTC
constexpr qint64 kExportMs = 1714572000100;

// A breeding file longer than its first and last 64 KiB together: 8,000 lines, about 240 KB.
QByteArray exportBytes() { return breedingLines(1, 8000, "\r\n"); }

// bytes with the byte at the given place (from the start, or from the end when negative) changed.
QByteArray withByteChanged(QByteArray bytes, qsizetype at) {
    const qsizetype i = at < 0 ? bytes.size() + at : at;
    bytes[i] = bytes[i] == '1' ? '2' : '1';
    return bytes;
}

// A new export in the same second as the one cut has the same date-time text, so the stamp
// alone took it for the same file; the record of the cut tells them apart. Only the very same
// bytes with the very same time are the same export.
TEST(ChunkStoreRecordTest, ANewExportInTheSameSecondIsCut) {
    const QByteArray cut = exportBytes();
    const qsizetype middle = cut.indexOf("\"NAME 1000\"") + 6;
    ASSERT_GT(middle, 65536);
    ASSERT_LT(middle, cut.size() - 65536);
    const struct Case {
        const char* what;
        QByteArray bytes;
        qint64 ms;  // its modification time
        bool current;
    } cases[] = {
        {"the same file, untouched", cut, kExportMs, true},
        {"four more lines, 0.5 s later", breedingLines(1, 8004, "\r\n"), kExportMs + 500, false},
        {"the same size, the first horse renamed, the same time", withByteChanged(cut, 8),
         kExportMs, false},
        {"the same size, the last field changed, the same time", withByteChanged(cut, -4),
         kExportMs, false},
        {"the same ends, a horse in the middle renamed, 1 ms later", withByteChanged(cut, middle),
         kExportMs + 1, false},
        {"the same bytes exported again 0.8 s later", cut, kExportMs + 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const DataPaths paths{dir.path(), dir.path()};
        ChunkStore store(paths);
        writeFile(paths.breedingFile(), cut);
        setModifiedMs(paths.breedingFile(), kExportMs);
        const QString stamp = fileDateTimeText(paths.breedingFile());
        store.cut(stamp, {});

        writeFile(paths.breedingFile(), c.bytes);
        setModifiedMs(paths.breedingFile(), c.ms);
        ASSERT_EQ(fileDateTimeText(paths.breedingFile()), stamp);
        EXPECT_EQ(store.isCurrent(stamp), c.current);
        if (c.current) continue;
        EXPECT_TRUE(store.cut(stamp, {}));
        EXPECT_TRUE(readFile(paths.chunkFile(0)) == c.bytes);
        EXPECT_TRUE(store.isCurrent(stamp));
    }
}

TEST(ChunkStoreRecordTest, AnExportANanosecondLaterIsCut) {
    QTemporaryDir dir;
    const DataPaths paths{dir.path(), dir.path()};
    ChunkStore store(paths);
    writeFile(paths.breedingFile(), exportBytes());
    const qint64 ns = kExportMs * 1000000 + 123457;
    if (!setModifiedNs(paths.breedingFile(), ns))
        GTEST_SKIP() << "the file system or the C++ library keeps no nanoseconds";
    const QString stamp = fileDateTimeText(paths.breedingFile());
    store.cut(stamp, {});
    ASSERT_TRUE(store.isCurrent(stamp));
    ASSERT_TRUE(setModifiedNs(paths.breedingFile(), ns + 1));
    EXPECT_FALSE(store.isCurrent(stamp));
}

// Sets TZ for the life of the object; Qt reads it at each local-time conversion.
class LocalZone {
public:
    explicit LocalZone(const QByteArray& zone)
        : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

// When summer time ends, the hour from 02:00 to 03:00 comes twice: an export in the second one
// has the date-time text of an export an hour earlier.
TEST(ChunkStoreRecordTest, AnExportInTheRepeatedHourIsCut) {
    const LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 2023-10-29 00:30 and 01:30 UTC: 02:30 summer time, then 02:30 winter time.
    const qint64 first = 1698539400000;
    const qint64 second = first + 3600 * 1000;
    QTemporaryDir dir;
    const DataPaths paths{dir.path(), dir.path()};
    ChunkStore store(paths);
    writeFile(paths.breedingFile(), breedingLines(1, 40, "\r\n"));
    setModifiedMs(paths.breedingFile(), first);
    const QString stamp = fileDateTimeText(paths.breedingFile());
    if (stamp != QLatin1String("2023-10-29 02:30:00"))
        GTEST_SKIP() << "the local time here does not follow TZ: " << stamp.toStdString();
    store.cut(stamp, {});

    QByteArray renamed = breedingLines(1, 40, "\r\n");
    renamed.replace("NAME ", "MANE ");
    writeFile(paths.breedingFile(), renamed);
    setModifiedMs(paths.breedingFile(), second);
    ASSERT_EQ(fileDateTimeText(paths.breedingFile()), stamp);
    EXPECT_FALSE(store.isCurrent(stamp));
    EXPECT_TRUE(store.cut(stamp, {}));
    BreedingRecord record;
    ASSERT_TRUE(findRecord(store.chunkForLookup(5), 5, record));
    EXPECT_EQ(record.name, QStringLiteral("MANE 5"));
}

TEST(ChunkStoreRecordTest, TheRecordNamesTheStampAndTheFileAsItWasCut) {
    QTemporaryDir dir;
    const DataPaths paths{dir.path(), dir.path()};
    ChunkStore store(paths);
    const QByteArray bytes = exportBytes();
    writeFile(paths.breedingFile(), bytes);
    setModifiedMs(paths.breedingFile(), kExportMs + 150);
    store.cut(QStringLiteral("2024-05-01 16:00:00"), {});

    const QByteArray ends =
        QCryptographicHash::hash(bytes.left(65536) + bytes.right(65536), QCryptographicHash::Sha256)
            .toHex();
    EXPECT_EQ(readFile(cutRecordFile(paths)).toStdString(),
              "Quorvane chunks cut from breeding.txt\r\n"
              "stamp: 2024-05-01 16:00:00\r\n"
              "size: " +
                  std::to_string(bytes.size()) +
                  "\r\n"
                  "modified (UTC): 2024-05-01T14:00:00.250000000Z\r\n"
                  "first and last 64 KiB (SHA-256): " +
                  ends.toStdString() + "\r\n");
    // The stamp file keeps its place and text; no lock and no half-written record stay behind.
    EXPECT_EQ(readFile(paths.stampFile()), QByteArray("2024-05-01 16:00:00,"));
    QStringList expected{QStringLiteral("cut-from.txt")};
    for (int k = 0; k < 9; ++k) expected << QStringLiteral("file%1").arg(k);
    EXPECT_EQ(QDir(paths.chunkDir())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              expected);
}

// A record that cannot be taken for the one the cut wrote differs: one cut more, never one less.
// Without a record at all (chunks an older version cut) the stamp decides as it always did.
TEST(ChunkStoreRecordTest, ADamagedRecordDiffersAndAMissingOneLeavesItToTheStamp) {
    const struct Case {
        const char* what;
        std::function<void(const QString& record, const QByteArray& written)> damage;
        bool current;
    } cases[] = {
        {"as written", [](const QString&, const QByteArray&) {}, true},
        {"missing", [](const QString& r, const QByteArray&) { QFile::remove(r); }, true},
        {"empty", [](const QString& r, const QByteArray&) { writeFile(r, ""); }, false},
        {"cut short", [](const QString& r, const QByteArray& w) { writeFile(r, w.chopped(3)); },
         false},
        {"another stamp",
         [](const QString& r, const QByteArray& w) {
             writeFile(r, QByteArray(w).replace("stamp: A", "stamp: B"));
         },
         false},
        {"another size",
         [](const QString& r, const QByteArray& w) {
             writeFile(r, QByteArray(w).replace("size: ", "size: 1"));
         },
         false},
        {"garbage", [](const QString& r, const QByteArray&) { writeFile(r, "\xFF\xFE\0x"); },
         false},
        {"longer than a record",
         [](const QString& r, const QByteArray& w) { writeFile(r, w + QByteArray(5000, ' ')); },
         false},
        {"a folder",
         [](const QString& r, const QByteArray&) {
             QFile::remove(r);
             QDir().mkpath(r + QStringLiteral("/x"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const DataPaths paths{dir.path(), dir.path()};
        ChunkStore store(paths);
        writeFile(paths.breedingFile(), breedingLines(1, 40, "\r\n"));
        store.cut(QStringLiteral("A"), {});
        c.damage(cutRecordFile(paths), readFile(cutRecordFile(paths)));
        EXPECT_EQ(store.isCurrent(QStringLiteral("A")), c.current);
        EXPECT_FALSE(store.isCurrent(QStringLiteral("B")));
    }
}

// ---- a stamp that cannot be written

TEST(ChunkStoreStampTest, AStampThatCannotBeWrittenSaysTheNewChunksAreInUse) {
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over the chunks of an earlier file" : "the first cut");
        QTemporaryDir dir;
        if (earlier) {
            ChunkStore first(DataPaths{dir.path(), dir.path()});
            writeFile(dir.filePath(QStringLiteral("breeding.txt")), breedingLines(1, 40, "\r\n"));
            first.cut(QStringLiteral("old"), {});
        }
        // The stamp's folder is missing.
        const DataPaths paths{dir.path(), dir.filePath(QStringLiteral("gone"))};
        ChunkStore store(paths);
        QByteArray renamed = breedingLines(1, 40, "\r\n");
        renamed.replace("NAME ", "MANE ");
        writeFile(paths.breedingFile(), renamed);

        const FileError error = thrownFileError([&] { store.cut(QStringLiteral("new"), {}); });
        EXPECT_EQ(error.path(), shown(paths.stampFile()));
        EXPECT_EQ(store.failureText(error),
                  error.message() + QStringLiteral("\n\nThe lookups use the chunks of "
                                                   "the new breeding file; the next "
                                                   "start cuts it again."));
        BreedingRecord record;
        ASSERT_TRUE(findRecord(store.chunkForLookup(5), 5, record));
        EXPECT_EQ(record.name, QStringLiteral("MANE 5"));
        store.checkWhole();
        EXPECT_FALSE(store.isCurrent(QStringLiteral("new")));
    }
}

// ---- two programs on one data folder

// A cut waits while another program holds the lock, and starts once it lets go.
TEST_F(ChunkStoreTest, ACutWaitsWhileAnotherHoldsTheLock) {
    writeFile(m_paths.breedingFile(), breedingLines(1, 40, "\r\n"));
    ASSERT_TRUE(QDir().mkpath(m_paths.chunkDir()));
    QLockFile other(m_store.lockFile());
    ASSERT_TRUE(other.tryLock(0));
    int waits = 0;
    std::vector<int> progress;
    EXPECT_TRUE(m_store.cut(
        QStringLiteral("A"), [&](int value) { progress.push_back(value); },
        [&] {
            ++waits;
            // Nothing of the cut is written while the other program holds the lock.
            EXPECT_FALSE(QFile::exists(newChunkFile(m_paths, 0)));
            EXPECT_FALSE(QFile::exists(m_paths.stampFile()));
            other.unlock();
        }));
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(progress, (std::vector<int>{2, 11, 22, 33, 44, 55, 66, 77, 88, 100}));
    EXPECT_EQ(readFile(m_paths.stampFile()), QByteArray("A,"));
    EXPECT_FALSE(QFile::exists(m_store.lockFile()));
    EXPECT_EQ(nameOf(7), QString::fromLatin1(horseName(7)));
}

// When the lock names no program that can be seen and does not go, the cut cannot tell what the
// chunks are: it refuses the lookups as for a mix, until a cut succeeds.
TEST_F(ChunkStoreTest, ALockThatNeverGoesRefusesTheLookups) {
    writeFile(m_paths.breedingFile(), breedingLines(1, 40, "\r\n"));
    m_store.cut(QStringLiteral("A"), {});
    writeFile(m_store.lockFile(), "no lock of a program\n");
    m_store.setLockWait(0);
    int waits = 0;
    const FileError error =
        thrownFileError([&] { m_store.cut(QStringLiteral("B"), {}, [&] { ++waits; }); });
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(error.path(), m_store.lockFile());
    EXPECT_TRUE(m_store.failureText(error).endsWith(
        "\n\nThe chunk files are not all from one breeding file: there are no lookups until the "
        "next start."))
        << m_store.failureText(error).toStdString();
    EXPECT_TRUE(thrownFileError([&] { m_store.chunkForLookup(7); })
                    .problem()
                    .contains("not all from one breeding file"));
    EXPECT_TRUE(thrownFileError([&] { m_store.checkWhole(); })
                    .problem()
                    .contains("not all from one breeding file"));
    EXPECT_EQ(readFile(m_store.lockFile()), QByteArray("no lock of a program\n"));

    ASSERT_TRUE(QFile::remove(m_store.lockFile()));
    EXPECT_TRUE(m_store.cut(QStringLiteral("B"), {}));
    m_store.checkWhole();
    EXPECT_EQ(nameOf(7), QString::fromLatin1(horseName(7)));
}

// A program whose move stopped part-way leaves its mark: another program, or the next start,
// refuses the mix too when its own cut fails before it replaces anything.
TEST_F(ChunkStoreTest, AMixLeftByAnotherProgramIsRefusedToo) {
    writeFile(m_paths.breedingFile(), breedingLines(1, 200000, "\r\n"));
    m_store.cut(QStringLiteral("old"), {});
    QByteArray renamed = breedingLines(1, 200000, "\r\n");
    renamed.replace("NAME ", "MANE ");
    writeFile(m_paths.breedingFile(), renamed);
    ASSERT_TRUE(QFile::remove(m_paths.chunkFile(4)));
    ASSERT_TRUE(QDir().mkdir(m_paths.chunkFile(4)));
    EXPECT_THROW(m_store.cut(QStringLiteral("new"), {}), FileError);

    ChunkStore next(m_paths);
    EXPECT_FALSE(next.isCurrent(QStringLiteral("new")));
    // This cut fails before it moves anything: the breeding file is no file.
    const QString aside = m_dir.filePath(QStringLiteral("aside.txt"));
    ASSERT_TRUE(QFile::rename(m_paths.breedingFile(), aside));
    ASSERT_TRUE(QDir().mkdir(m_paths.breedingFile()));
    const FileError error = thrownFileError([&] { next.cut(QStringLiteral("new"), {}); });
    EXPECT_EQ(error.path(), m_paths.breedingFile());
    EXPECT_TRUE(next.failureText(error).endsWith("there are no lookups until the next start."))
        << next.failureText(error).toStdString();
    EXPECT_THROW(next.chunkForLookup(7), FileError);
    EXPECT_THROW(next.checkWhole(), FileError);

    ASSERT_TRUE(QDir().rmdir(m_paths.breedingFile()));
    ASSERT_TRUE(QFile::rename(aside, m_paths.breedingFile()));
    ASSERT_TRUE(QDir().rmdir(m_paths.chunkFile(4)));
    EXPECT_TRUE(next.cut(QStringLiteral("new"), {}));
    BreedingRecord record;
    ASSERT_TRUE(findRecord(next.chunkForLookup(45000), 45000, record));
    EXPECT_EQ(record.name, QStringLiteral("MANE 45000"));
    EXPECT_TRUE(next.isCurrent(QStringLiteral("new")));
}

}  // namespace

#ifdef Q_OS_UNIX
// A FIFO or a device where a chunk file goes is refused, not replaced by the new chunk: the cut
// fails naming it, no stamp claims the chunks, and it stays where it was.
TEST_F(ChunkStoreTest, AChunkPlaceThatIsNoFileIsRefusedNotReplaced) {
    const struct {
        const char* what;
        bool (*make)(const QString&);
    } cases[] = {{"a FIFO", makeFifo}, {"a device", makeNullDevice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const DataPaths paths{dir.path(), dir.path()};
        ChunkStore store(paths);
        writeFile(paths.breedingFile(), breedingLines(1, 40, "\r\n"));
        store.cut(QStringLiteral("old"), {});
        writeFile(paths.breedingFile(), breedingLines(1, 200000, "\r\n"));
        const QString third = paths.chunkFile(3);
        ASSERT_TRUE(QFile::remove(third));
        if (!c.make(third)) continue;  // a device needs root
        const FileError error = thrownFileError([&] { store.cut(QStringLiteral("new"), {}); });
        EXPECT_EQ(error.path(), third);
        EXPECT_EQ(error.problem(), QStringLiteral("cannot be replaced: it is not a regular file"));
        const QFileInfo info(third);
        EXPECT_TRUE(info.exists() && !info.isFile() && !info.isDir());
        EXPECT_FALSE(QFile::exists(paths.stampFile()));
        EXPECT_TRUE(store.failureText(error).contains("not all from one breeding file"));
        for (int k = 0; k < 9; ++k) EXPECT_FALSE(QFile::exists(newChunkFile(paths, k))) << k;
        ASSERT_TRUE(QFile::remove(third));
        store.cut(QStringLiteral("new"), {});
        EXPECT_TRUE(store.isCurrent(QStringLiteral("new")));
        EXPECT_TRUE(QFileInfo(third).isFile());
    }
}
#endif

// The stamp is written whole: a write that falls short (here at a file-size limit) keeps the
// stamp file as it was and gives the system's reason.
TEST(ChunkStoreStampTest, AStampWrittenShortLeavesTheOldOneWhole) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorvane.nnn"));
    writeFile(path, "2024-05-01 14:00:00,");
    FileError error(QString(), 0, QString());
    {
        FileSizeLimit limit(8);
        error = thrownFileError([&] { writeStamp(path, QStringLiteral("2024-05-02 09:30:00")); });
    }
    EXPECT_EQ(error.path(), QDir::toNativeSeparators(path));
    EXPECT_EQ(error.problem(), QStringLiteral("cannot be written: File too large"));
    EXPECT_EQ(readFile(path), QByteArray("2024-05-01 14:00:00,"));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("Quorvane.nnn")});
}
