#include "breeding/chunk_split.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "shared/file_error.h"
#include "shared/text_files.h"
#include "tests/breeding/breeding_lines.h"
#include "tests/test_support.h"

namespace {

// First and last line of the breeding file that each chunk holds, for a file of total lines.
struct Range {
    qint64 first, last;
};
std::vector<Range> chunkRanges(qint64 total) {
    std::vector<Range> ranges{{1, 39996}};
    for (int k = 1; k <= 7; ++k) ranges.push_back({39997 + 40000 * (k - 1), 39996 + 40000 * k});
    ranges.push_back({319997, total});
    for (Range& r : ranges) {
        r.last = qMin(r.last, total);
        if (r.first > total) r.first = r.last + 1;  // empty
    }
    return ranges;
}

DataPaths pathsIn(const QString& folder) {
    QDir().mkpath(folder + QStringLiteral("/QVsubBtxt"));
    return DataPaths{folder, folder};
}

// The line of a chunk file at 1-based line number n.
QByteArray chunkLine(const QByteArray& chunk, qint64 n) {
    qsizetype start = 0;
    for (qint64 i = 1; i < n; ++i) start = chunk.indexOf("\r\n", start) + 2;
    return chunk.mid(start, chunk.indexOf("\r\n", start) - start);
}

// Every chunk of a split generated file must equal its range of lines, each ended by CRLF.
void expectChunks(const DataPaths& paths, qint64 total) {
    const std::vector<Range> ranges = chunkRanges(total);
    for (int k = 0; k < 9; ++k) {
        const Range r = ranges[k];
        const QByteArray chunk = readFile(paths.chunkFile(k));
        const QByteArray expected = breedingLines(r.first, r.last, "\r\n");
        const qint64 lines = r.last - r.first + 1;
        EXPECT_EQ(chunk.count("\r\n"), lines) << "file" << k << " of a " << total << "-line file";
        if (lines > 0) {
            EXPECT_EQ(chunkLine(chunk, 1).toStdString(), breedingLine(r.first).toStdString())
                << "first line of file" << k;
            EXPECT_TRUE(chunk.endsWith(breedingLine(r.last) + "\r\n")) << "last line of file" << k;
        }
        EXPECT_TRUE(chunk == expected)
            << "file" << k << " differs from lines " << r.first << " to " << r.last
            << " with CRLF (" << chunk.size() << " bytes, expected " << expected.size() << ")";
    }
}

// Two full-size files, generated and cut once for the whole suite: 320,000 lines with LF line
// ends and 400,000 with CRLF, the second cut over old, longer chunk files.
class ChunkSplitFullTest : public ::testing::Test {
protected:
    struct Progress {
        int value;
        std::vector<qint64> sizes;     // of the new file0..file8, -1 when missing
        std::vector<qint64> oldSizes;  // of file0..file8 themselves
    };
    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::vector<Progress> s_progress;

    static DataPaths lf320() { return DataPaths{s_dir->filePath("lf320"), s_dir->path()}; }
    static DataPaths crlf400() { return DataPaths{s_dir->filePath("crlf400"), s_dir->path()}; }

    static void SetUpTestSuite() {
        s_dir = std::make_unique<QTemporaryDir>();
        writeFile(pathsIn(lf320().dataDir).breedingFile(), breedingLines(1, 320000, "\n"));
        splitBreedingFile(lf320(), {});

        const DataPaths big = pathsIn(crlf400().dataDir);
        writeFile(big.breedingFile(), breedingLines(1, 400000, "\r\n"));
        for (int k = 0; k < 9; ++k) writeFile(big.chunkFile(k), QByteArray(3000000, 'o'));
        splitBreedingFile(big, [big](int value) {
            Progress p{value, {}, {}};
            for (int k = 0; k < 9; ++k) {
                const QFileInfo info(newChunkFile(big, k));
                p.sizes.push_back(info.exists() ? info.size() : -1);
                p.oldSizes.push_back(QFileInfo(big.chunkFile(k)).size());
            }
            s_progress.push_back(p);
        });
    }
    static void TearDownTestSuite() { s_dir.reset(); }
};

TEST_F(ChunkSplitFullTest, Exactly320000LfLinesGiveOneRecordInFile8) {
    expectChunks(lf320(), 320000);
    EXPECT_EQ(readFile(lf320().chunkFile(8)), breedingLines(319997, 320000, "\r\n"));
    EXPECT_TRUE(readFile(lf320().chunkFile(8)).startsWith("80000,\"NAME 80000\""));
}

TEST_F(ChunkSplitFullTest, Lines400000Give80004LinesInFile8AndReplaceOldFiles) {
    expectChunks(crlf400(), 400000);
    const QByteArray file8 = readFile(crlf400().chunkFile(8));
    EXPECT_EQ(file8.count("\r\n"), 80004);
    EXPECT_TRUE(file8.startsWith("80000,")) << file8.left(40).toStdString();
    EXPECT_TRUE(file8.endsWith("100000,\"DDS 100000\",0,0,\"END 100000\"\r\n"));
    // The byte 0xE9 of horse 7's name is copied as it is.
    EXPECT_TRUE(readFile(crlf400().chunkFile(0)).contains("\r\n7,\"CAF\xE9 7\",4,Mare\r\n"));
}

TEST_F(ChunkSplitFullTest, ProgressComesInOrderAsEachChunkIsDone) {
    const std::vector<Range> ranges = chunkRanges(400000);
    std::vector<int> values;
    for (const Progress& p : s_progress) values.push_back(p.value);
    EXPECT_EQ(values, (std::vector<int>{2, 11, 22, 33, 44, 55, 66, 77, 88, 100}));
    ASSERT_EQ(s_progress.size(), 10u);
    // At 2 the new file0 has been created and nothing is copied yet; at 11 * k + 11 the new
    // chunk k is complete on disk and the next one not yet created. The old chunks stay as they
    // were until all nine new ones are written.
    EXPECT_EQ(s_progress[0].sizes[0], 0);
    EXPECT_EQ(s_progress[0].sizes[1], -1);
    for (int k = 0; k < 8; ++k) {
        const Range r = ranges[k];
        const qint64 size = breedingLines(r.first, r.last, "\r\n").size();
        EXPECT_EQ(s_progress[k + 1].sizes[k], size) << "at " << s_progress[k + 1].value;
        EXPECT_EQ(s_progress[k + 1].sizes[k + 1], -1) << "at " << s_progress[k + 1].value;
    }
    for (const Progress& p : s_progress)
        EXPECT_EQ(p.oldSizes, std::vector<qint64>(9, 3000000)) << "at " << p.value;
    for (int k = 0; k < 9; ++k) EXPECT_FALSE(QFile::exists(newChunkFile(crlf400(), k))) << k;
}

class ChunkSplitTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    DataPaths m_paths = pathsIn(m_dir.path());

    void split(const QByteArray& breeding) {
        writeFile(m_paths.breedingFile(), breeding);
        splitBreedingFile(m_paths, {});
    }
};

// Two lines after the last group of four, the last one without a line end.
TEST_F(ChunkSplitTest, ExtraLinesAndAMissingLastLineEndGoToFile8) {
    split(breedingLines(1, 320000, "\n") + "extra 1\nextra 2");
    EXPECT_EQ(readFile(m_paths.chunkFile(8)),
              breedingLines(319997, 320000, "\r\n") + "extra 1\r\nextra 2\r\n");
    EXPECT_EQ(readFile(m_paths.chunkFile(7)), breedingLines(279997, 319996, "\r\n"));
}

// A CRLF file with a few LF line ends deep inside: they still get their CR.
TEST_F(ChunkSplitTest, StrayLfLineEndsInACrlfFile) {
    QByteArray breeding = breedingLines(1, 320000, "\r\n");
    QByteArray expected8 = breedingLines(319997, 320000, "\r\n");
    for (const qint64 line : {319998, 200000, 150001}) {  // from the end: offsets stay valid
        const qsizetype end = breedingLines(1, line, "\r\n").size();
        breeding.remove(end - 2, 1);  // the CR of that line
    }
    split(breeding);
    EXPECT_TRUE(readFile(m_paths.chunkFile(3)) == breedingLines(119997, 159996, "\r\n"));
    EXPECT_TRUE(readFile(m_paths.chunkFile(5)) == breedingLines(199997, 239996, "\r\n"));
    EXPECT_EQ(readFile(m_paths.chunkFile(8)), expected8);
}

TEST_F(ChunkSplitTest, ShortFileFillsFile0AndEmptiesTheOldChunks) {
    for (int k = 0; k < 9; ++k) writeFile(m_paths.chunkFile(k), "old chunk\r\n");
    split(breedingLines(1, 40, "\n"));
    EXPECT_EQ(readFile(m_paths.chunkFile(0)), breedingLines(1, 40, "\r\n"));
    for (int k = 1; k < 9; ++k) {
        EXPECT_TRUE(fileExists(m_paths.chunkFile(k))) << "file" << k;
        EXPECT_EQ(readFile(m_paths.chunkFile(k)), QByteArray()) << "file" << k;
    }
    std::vector<int> values;
    splitBreedingFile(m_paths, [&values](int value) { values.push_back(value); });
    EXPECT_EQ(values, (std::vector<int>{2, 11, 22, 33, 44, 55, 66, 77, 88, 100}));
}

TEST_F(ChunkSplitTest, LineBytesAndLineEnds) {
    struct Case {
        const char* what;
        QByteArray input, file0;
    } cases[] = {
        {"mixed line ends", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"},
        {"lone CR ends a line, as in the field reader", "c\rd\n", "c\r\nd\r\n"},
        {"CR-only line ends", "a\rb\rc", "a\r\nb\r\nc\r\n"},
        {"CR before CRLF", "\r\r\n", "\r\n\r\n"},
        {"two CRs at the end", "x\r\r", "x\r\n\r\n"},
        {"LF then CR", "\n\r", "\r\n\r\n"},
        {"empty lines", "\n\r\n\n", "\r\n\r\n\r\n"},
        {"last line without line end", "a\r\nb", "a\r\nb\r\n"},
        {"CR at the very end ends the line", "x\r", "x\r\n"},
        {"Latin-1 and control bytes", "\xE9\x01\xFF,\"\t\"\n", "\xE9\x01\xFF,\"\t\"\r\n"},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        split(c.input);
        EXPECT_EQ(readFile(m_paths.chunkFile(0)).toHex().toStdString(),
                  c.file0.toHex().toStdString())
            << c.what;
    }
}

// A line end may fall anywhere across the cutter's read buffer of 1 MiB.
TEST_F(ChunkSplitTest, LineEndsAcrossTheBuffer) {
    for (const qsizetype lead : {1048574, 1048575, 1048576}) {
        const QByteArray first(lead, 'x');
        for (const char* end : {"\r\n", "\n", "\r"}) {
            split(first + end + "y" + end + "z");
            EXPECT_TRUE(readFile(m_paths.chunkFile(0)) == first + "\r\ny\r\nz\r\n")
                << "first line of " << lead << " bytes, line end "
                << QByteArray(end).toHex().toStdString();
        }
    }
}

TEST_F(ChunkSplitTest, MissingChunkFolderIsCreated) {
    QDir(m_paths.chunkDir()).removeRecursively();
    split(breedingLines(1, 8, "\r\n"));
    EXPECT_EQ(readFile(m_paths.chunkFile(0)), breedingLines(1, 8, "\r\n"));
}

TEST_F(ChunkSplitTest, FailuresNameTheFile) {
    const auto problemFor = [this](const QString& expectedPath) -> QString {
        const FileError e = thrownFileError([this] { splitBreedingFile(m_paths, {}); });
        EXPECT_EQ(e.path(), expectedPath);
        return e.problem();
    };

    EXPECT_TRUE(problemFor(m_paths.breedingFile()).startsWith("cannot be opened: "));

    writeFile(m_paths.breedingFile(), breedingLines(1, 40000, "\r\n"));
    // A folder in the place of file3 cannot be replaced by the new file3, for any user.
    ASSERT_TRUE(QDir().mkdir(m_paths.chunkFile(3)));
    EXPECT_TRUE(problemFor(m_paths.chunkFile(3)).startsWith("cannot be replaced: "));
    ASSERT_TRUE(QDir().rmdir(m_paths.chunkFile(3)));

#ifdef Q_OS_UNIX
    // A file size limit makes the writes of file0 fall short, for any user.
    {
        struct Limit {
            rlimit old{};
            void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
            Limit() {
                getrlimit(RLIMIT_FSIZE, &old);
                rlimit low = old;
                low.rlim_cur = 512 * 1024;
                setrlimit(RLIMIT_FSIZE, &low);
            }
            ~Limit() {
                setrlimit(RLIMIT_FSIZE, &old);
                std::signal(SIGXFSZ, handler);
            }
        } limit;
        EXPECT_EQ(problemFor(m_paths.chunkFile(0)), "cannot be written: File too large");
    }
#endif

    // A read-only chunk folder; root may write there all the same.
    QFile folder(m_paths.chunkDir());
    const auto permissions = folder.permissions();
    ASSERT_TRUE(folder.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QFile probe(m_paths.chunkDir() + QStringLiteral("/probe"));
    const bool writable = probe.open(QIODevice::WriteOnly);
    if (writable) {
        probe.close();
        probe.remove();
    } else {
        EXPECT_TRUE(problemFor(m_paths.chunkFile(0)).startsWith("cannot be created: "));
    }
    folder.setPermissions(permissions);
}

TEST(StampTest, StoredStampIsReadUpToTheFirstCommaAfterTheFirstCharacter) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: no stamp file
        const char* stamp;    // UTF-8; nullptr: no stored stamp
        bool closed;          // a comma after the first character ended it
    } cases[] = {
        {"missing file", nullptr, nullptr, false},
        {"as written", "2024-02-29 13:05:09,", "2024-02-29 13:05:09", true},
        {"plain", "abc,", "abc", true},
        {"text after the comma", "abc,def\r\n", "abc", true},
        {"first character a comma", ",abc,", ",abc", true},
        {"lone comma", ",", ",", false},
        {"empty file", "", "", false},
        {"no comma", "abc", "abc", false},
        {"no comma, line end", "abc\r\n", "abc\r\n", false},
        {"Latin-1", "d\xE9j\xE0,", "d\xC3\xA9j\xC3\xA0", true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quorvane.nnn"));
    for (const Case& c : cases) {
        QFile::remove(path);
        if (c.content) writeFile(path, c.content);
        bool closed = !c.closed;
        const std::optional<QString> stamp = readStoredStamp(path, &closed);
        EXPECT_EQ(closed, c.closed) << c.what;
        if (!c.stamp) {
            EXPECT_FALSE(stamp.has_value()) << c.what;
        } else {
            ASSERT_TRUE(stamp.has_value()) << c.what;
            EXPECT_EQ(stamp->toStdString(), std::string(c.stamp)) << c.what;
        }
    }
}

TEST(StampTest, WrittenStampEndsInACommaAndReadsBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Quorvane.nnn"));
    writeFile(path, "an older and much longer stamp,\r\n");
    writeStamp(path, QStringLiteral("2024-02-29 13:05:09"));
    EXPECT_EQ(readFile(path), QByteArray("2024-02-29 13:05:09,"));
    EXPECT_EQ(readStoredStamp(path), QStringLiteral("2024-02-29 13:05:09"));

    EXPECT_EQ(thrownFileError([&] { writeStamp(dir.path(), QStringLiteral("x")); }).path(),
              shown(dir.path()));
}

}  // namespace
