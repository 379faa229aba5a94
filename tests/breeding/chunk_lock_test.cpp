// Two programs cutting one data folder at once. The second program is this test program itself,
// started with the name of the running test and the folder in its environment: it cuts the
// folder, stops after the fourth chunk until it reads a line, and tells each step on standard
// error, so that the test waits for each state it needs and never for the machine's speed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "breeding/breeding_record.h"
#include "breeding/chunk_split.h"
#include "breeding/chunk_store.h"
#include "shared/file_error.h"
#include "tests/breeding/breeding_lines.h"
#include "tests/test_support.h"

namespace {

const char kFolder[] = "QUORVANE_SECOND_PROGRAM_FOLDER";
const char kStamp[] = "QUORVANE_SECOND_PROGRAM_STAMP";
const QByteArray kSaid = "second program: ";
// The longest the test waits for a step of the second program: long, as a loaded machine is
// slow, and spent only when the step never comes.
constexpr int kLongestStepMs = 60000;

// The second program's part: cuts the folder and tells "cutting" (at 44, then waits for a line),
// "waiting" (it found the lock held), and at its end "cut", "kept" (the chunks another program
// cut were current) or "failed: " and the message. True when this run is the second program.
bool runAsSecondProgram() {
    if (!qEnvironmentVariableIsSet(kFolder)) return false;
    const auto tell = [](const QString& line) {
        std::fprintf(stderr, "%s%s\n", kSaid.constData(), line.toUtf8().constData());
        std::fflush(stderr);
    };
    ChunkStore store(DataPaths{qEnvironmentVariable(kFolder), qEnvironmentVariable(kFolder)});
    try {
        const bool cut = store.cut(
            qEnvironmentVariable(kStamp),
            [&](int value) {
                if (value != 44) return;
                tell(QStringLiteral("cutting"));
                char line[16];
                if (!std::fgets(line, sizeof line, stdin)) return;
            },
            [&] { tell(QStringLiteral("waiting")); });
        tell(cut ? QStringLiteral("cut") : QStringLiteral("kept"));
    } catch (const FileError& e) {
        tell(QStringLiteral("failed: ") + store.failureText(e).replace(u'\n', u' '));
    }
    return true;
}

// The second program, started on folder with stamp.
class SecondProgram {
public:
    SecondProgram(const QString& folder, const QString& stamp) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kFolder), folder);
        environment.insert(QLatin1String(kStamp), stamp);
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setReadChannel(QProcess::StandardError);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_process.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2")
                 .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    }
    ~SecondProgram() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(kLongestStepMs);
    }

    // The next step it tells; empty when it ends or tells nothing for kLongestStepMs.
    QString next() {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith(kSaid)) return QString::fromUtf8(line.mid(kSaid.size()));
            }
            const qint64 left = kLongestStepMs - waited.elapsed();
            if (left <= 0 || !m_process.waitForReadyRead(int(left))) {
                if (m_process.canReadLine()) continue;
                return QString();
            }
        }
    }
    // Lets it go on from "cutting".
    void goOn() {
        m_process.write("go\n");
        m_process.waitForBytesWritten(kLongestStepMs);
    }
    // Ends it at once, as a crash would.
    void kill() {
        m_process.kill();
        m_process.waitForFinished(kLongestStepMs);
    }
    bool finished() { return m_process.waitForFinished(kLongestStepMs); }

private:
    QProcess m_process;
};

class ChunkLockTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    DataPaths m_paths{m_dir.path(), m_dir.path()};

    // The nine chunks of a generated file of lines lines.
    static std::vector<QByteArray> chunksOf(qint64 lines, const QByteArray& from = "NAME ",
                                            const QByteArray& to = "NAME ") {
        std::vector<QByteArray> chunks;
        qint64 first = 1;
        for (int k = 0; k < 9; ++k) {
            const qint64 last = k == 8 ? lines : qMin(lines, first + (k == 0 ? 39995 : 39999));
            chunks.push_back(breedingLines(first, last, "\r\n").replace(from, to));
            first = last + 1;
        }
        return chunks;
    }
    std::vector<QByteArray> chunks() const {
        std::vector<QByteArray> all;
        for (int k = 0; k < 9; ++k) all.push_back(readFile(m_paths.chunkFile(k)));
        return all;
    }
    // No new chunk file, no lock and no mark of a move are left in the chunk folder.
    void expectNothingLeft() const {
        for (int k = 0; k < 9; ++k)
            EXPECT_FALSE(QFile::exists(newChunkFile(m_paths, k))) << "file" << k << ".new";
        EXPECT_FALSE(QFile::exists(m_paths.chunkDir() + QStringLiteral("/cut.lock")));
        EXPECT_FALSE(chunksBeingReplaced(m_paths));
    }
};

// Two starts on one breeding file: the second waits for the first, finds the chunks current and
// cuts nothing.
TEST_F(ChunkLockTest, TheSecondProgramWaitsAndKeepsTheChunksTheFirstCut) {
    if (runAsSecondProgram()) return;
    const qint64 lines = 200000;
    writeFile(m_paths.breedingFile(), breedingLines(1, lines, "\r\n"));
    SecondProgram first(m_dir.path(), QStringLiteral("S"));
    ASSERT_EQ(first.next(), QStringLiteral("cutting"));

    ChunkStore store(m_paths);
    int waits = 0;
    std::vector<int> progress;
    bool cut = true;
    try {
        cut = store.cut(
            QStringLiteral("S"), [&](int value) { progress.push_back(value); },
            [&] {
                ++waits;
                first.goOn();
            });
    } catch (const FileError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    if (waits == 0) first.goOn();
    EXPECT_EQ(first.next(), QStringLiteral("cut"));
    EXPECT_TRUE(first.finished());
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(cut);
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(chunks() == chunksOf(lines));
    EXPECT_EQ(readFile(m_paths.stampFile()), QByteArray("S,"));
    EXPECT_TRUE(store.isCurrent(QStringLiteral("S")));
    store.checkWhole();
    expectNothingLeft();
}

// A new export while the first program cuts the old one: the second waits, then cuts the new
// file over the whole chunks of the old one; neither sees the other's chunks.
TEST_F(ChunkLockTest, TheSecondProgramWaitsAndThenCutsTheNewerFile) {
    if (runAsSecondProgram()) return;
    // Short enough for the first program to read at once, so that it cuts the old file whole.
    const qint64 lines = 4000;
    writeFile(m_paths.breedingFile(), breedingLines(1, lines, "\r\n"));
    SecondProgram first(m_dir.path(), QStringLiteral("A"));
    ASSERT_EQ(first.next(), QStringLiteral("cutting"));
    // The game writes the new file in place, as long as the old one.
    writeFile(m_paths.breedingFile(), breedingLines(1, lines, "\r\n").replace("NAME ", "MANE "));

    ChunkStore store(m_paths);
    int waits = 0;
    bool cut = false;
    try {
        cut = store.cut(QStringLiteral("B"), {}, [&] {
            ++waits;
            first.goOn();
            // The first program finishes its cut before this one starts.
            EXPECT_EQ(first.next(), QStringLiteral("cut"));
            EXPECT_TRUE(chunks() == chunksOf(lines));
            EXPECT_EQ(readFile(m_paths.stampFile()), QByteArray("A,"));
        });
    } catch (const FileError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    if (waits == 0) {
        first.goOn();
        EXPECT_EQ(first.next(), QStringLiteral("cut"));
    }
    EXPECT_TRUE(first.finished());
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(cut);
    EXPECT_TRUE(chunks() == chunksOf(lines, "NAME ", "MANE "));
    EXPECT_EQ(readFile(m_paths.stampFile()), QByteArray("B,"));
    EXPECT_TRUE(store.isCurrent(QStringLiteral("B")));
    BreedingRecord record;
    ASSERT_TRUE(findRecord(store.chunkForLookup(5), 5, record));
    EXPECT_EQ(record.name, QStringLiteral("MANE 5"));
    expectNothingLeft();
}

// The lock of a program that ended in the middle of its cut is taken over at once.
TEST_F(ChunkLockTest, TheLockOfAProgramThatEndedIsTakenOver) {
    if (runAsSecondProgram()) return;
    const qint64 lines = 200000;
    writeFile(m_paths.breedingFile(), breedingLines(1, lines, "\r\n"));
    SecondProgram first(m_dir.path(), QStringLiteral("S"));
    ASSERT_EQ(first.next(), QStringLiteral("cutting"));
    first.kill();
    ChunkStore store(m_paths);
    ASSERT_TRUE(QFile::exists(store.lockFile()));
    ASSERT_TRUE(QFile::exists(newChunkFile(m_paths, 3)));

    int waits = 0;
    EXPECT_TRUE(store.cut(QStringLiteral("S"), {}, [&] { ++waits; }));
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(chunks() == chunksOf(lines));
    EXPECT_EQ(readFile(m_paths.stampFile()), QByteArray("S,"));
    expectNothingLeft();
}

}  // namespace
