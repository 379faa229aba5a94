#include "breeding/chunk_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "breeding/breeding_record.h"
#include "breeding/chunk_split.h"
#include "shared/file_error.h"
#include "shared/text_files.h"
#include "tests/breeding/breeding_lines.h"
#include "tests/file_size_limit.h"
#include "tests/test_support.h"

namespace {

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
// their stamp: when the breeding file gets its old date-time back, the old chunks are whole.
TEST_F(ChunkStoreTest, WriteFailureKeepsThePreviousChunksWhole) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    writeFile(m_paths.breedingFile(), breedingLines(1, 40, "\r\n"));
    m_store.cut(QStringLiteral("old"), {});
    const std::vector<QByteArray> before = chunks();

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
    EXPECT_TRUE(m_store.isCurrent(QStringLiteral("old")));
    EXPECT_FALSE(m_store.isCurrent(QStringLiteral("new")));
    EXPECT_EQ(nameOf(7), QString::fromLatin1(horseName(7)));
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
    EXPECT_TRUE(error.problem().startsWith("cannot be replaced: ")) << error.problem().toStdString();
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

}  // namespace
