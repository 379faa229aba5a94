#include "breeding/breeding_watcher.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "tests/breeding/breeding_lines.h"
#include "tests/breeding/fake_watch_time.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

QByteArray lines(qint64 first, qint64 last) { return breedingLines(first, last, "\r\n"); }

// The first half of line n, without its line end.
QByteArray halfLine(qint64 n) {
    const QByteArray line = breedingLine(n);
    return line.left(line.size() / 2);
}

void append(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A breeding file of three whole records, the watcher on it and a count of its settles.
struct Watched {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("breeding.txt"));
    FakeWatchTime time;
    std::unique_ptr<BreedingWatcher> watcher;
    int settles = 0;
    std::vector<QByteArray> settledOn;  // the file's bytes at each settle
    std::vector<qint64> settledAt;      // the clock at each settle

    explicit Watched(int pollMs = BreedingWatcher::kPollMs) {
        writeFile(path, lines(1, 12));
        watcher = std::make_unique<BreedingWatcher>(path, time.timing(pollMs));
        QObject::connect(watcher.get(), &BreedingWatcher::settled, [this] {
            ++settles;
            settledOn.push_back(QFile::exists(path) ? readFile(path) : QByteArray("(gone)"));
            settledAt.push_back(time.ms);
        });
    }
};

// A step of a game writing the breeding file: what it writes, then how long nothing happens; the
// watcher looks at the file after the write and after the pause.
struct Step {
    enum Write { None, Replace, Append, Remove } write;
    QByteArray bytes;
    qint64 pauseMs;
    int settles;  // settles so far, after the pause
    bool waitingForRecordEnd;
};

TEST(BreedingWatcher, SettlesAWholeFileAfterTheShortWaitAndAPartFileAfterTheLongOne) {
    const QByteArray whole = lines(1, 40);
    const QByteArray cut = lines(1, 21) + halfLine(22);  // inside line 2 of record 6
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a whole export written in one go",
         {{Step::Replace, whole, 999, 0, false}, {Step::None, {}, 1, 1, false}}},
        {"an export written in pieces with pauses of 1.5 s",
         {{Step::Replace, lines(1, 5) + halfLine(6), 1500, 0, true},
          {Step::Append,
           breedingLine(6).mid(halfLine(6).size()) + "\r\n" + lines(7, 10) + halfLine(11), 1500, 0,
           true},
          {Step::Append, breedingLine(11).mid(halfLine(11).size()) + "\r\n" + lines(12, 38), 1500,
           0, true},
          {Step::Append, lines(39, 40), 999, 0, false},
          {Step::None, {}, 1, 1, false}}},
        {"a piece that ends a line but not a record",
         {{Step::Replace, lines(1, 18), 1500, 0, true},
          {Step::Append, lines(19, 20), 1000, 1, false}}},
        {"an export cut inside a record",
         {{Step::Replace, cut, 1000, 0, true},
          {Step::None, {}, 8999, 0, true},
          {Step::None, {}, 1, 1, false}}},
        {"an export cut after a record's line end but inside the record",
         {{Step::Replace, lines(1, 23), 9999, 0, true}, {Step::None, {}, 1, 1, false}}},
        {"a change in the long wait starts it again",
         {{Step::Replace, cut, 9000, 0, true},
          {Step::Append, "A", 9999, 0, true},
          {Step::None, {}, 1, 1, false}}},
        {"an empty file",
         {{Step::Replace, QByteArray(), 9999, 0, true}, {Step::None, {}, 1, 1, false}}},
        {"a file that is gone", {{Step::Remove, {}, 999, 0, false}, {Step::None, {}, 1, 1, false}}},
    };
    for (const auto& c : cases) {
        Watched w;
        ASSERT_FALSE(w.watcher->pending()) << c.what;
        QByteArray expected = readFile(w.path);
        int n = 0;
        for (const Step& s : c.steps) {
            ++n;
            if (s.write == Step::Replace) writeFile(w.path, s.bytes);
            if (s.write == Step::Append) append(w.path, s.bytes);
            if (s.write == Step::Remove) ASSERT_TRUE(QFile::remove(w.path));
            if (s.write == Step::Replace) expected = s.bytes;
            if (s.write == Step::Append) expected += s.bytes;
            if (s.write == Step::Remove) expected = "(gone)";
            w.watcher->check();
            w.time.ms += s.pauseMs;
            w.watcher->check();
            EXPECT_EQ(w.settles, s.settles) << c.what << ", step " << n;
            EXPECT_EQ(w.watcher->pending(), s.settles == 0) << c.what << ", step " << n;
            EXPECT_EQ(w.watcher->waitingForRecordEnd(), s.waitingForRecordEnd)
                << c.what << ", step " << n;
        }
        // The one settle saw the file as it was last written.
        ASSERT_EQ(w.settledOn.size(), 1u) << c.what;
        EXPECT_EQ(w.settledOn[0], expected) << c.what;
    }
}

// The same through the file system's notices and the poll timer: the clock moves only while the
// test waits for a state, so that a loaded machine changes nothing but the real time taken.
TEST(BreedingWatcher, NoticesThePiecesOfAnExportAndSettlesOnceWhenItIsWhole) {
    Watched w(10);
    const auto tick = [&] { return w.time.tick(); };
    const QByteArray pieces[] = {lines(1, 9) + halfLine(10),
                                 breedingLine(10).mid(halfLine(10).size()) + "\r\n" + lines(11, 14),
                                 lines(15, 31) + halfLine(32)};
    bool first = true;
    for (const QByteArray& piece : pieces) {
        if (first)
            writeFile(w.path, piece);
        else
            append(w.path, piece);
        first = false;
        // The pause lasts until the watcher has seen the piece keep still for the settle time.
        WAIT_UNTIL(tick() && w.watcher->pending() && !w.watcher->waitingForRecordEnd());
        WAIT_UNTIL(tick() && (w.watcher->waitingForRecordEnd() || w.settles > 0));
        EXPECT_EQ(w.settles, 0);
    }
    const qint64 lastWrite = w.time.ms;
    append(w.path, breedingLine(32).mid(halfLine(32).size()) + "\r\n" + lines(33, 40));
    WAIT_UNTIL(tick() && w.settles == 1);
    EXPECT_EQ(w.settledOn[0], lines(1, 40));
    EXPECT_GE(w.settledAt[0] - lastWrite, BreedingWatcher::kSettleMs);
    EXPECT_LT(w.settledAt[0] - lastWrite, BreedingWatcher::kInsideRecordSettleMs);
    EXPECT_FALSE(w.watcher->pending());

    // An export that stays cut short settles after the long wait.
    const qint64 cutAt = w.time.ms;
    writeFile(w.path, lines(1, 21) + halfLine(22));
    WAIT_UNTIL(tick() && w.settles == 2);
    EXPECT_GE(w.settledAt[1] - cutAt, BreedingWatcher::kInsideRecordSettleMs);
    EXPECT_EQ(w.settledOn[1], lines(1, 21) + halfLine(22));
}

// A lookup while the file changes waits, sleeping between its looks, and is bounded.
TEST(BreedingWatcher, WaitUntilSettled) {
    const struct {
        const char* what;
        QByteArray bytes;  // written before the wait; empty: the file is left as it is
        bool appendWhileWaiting;
        bool settles;
        qint64 fromMs, toMs;  // when the wait ends
    } cases[] = {
        {"an unchanged file", {}, false, true, 0, 0},
        {"a whole file", lines(1, 40), false, true, BreedingWatcher::kSettleMs,
         BreedingWatcher::kSettleMs + BreedingWatcher::kPollMs},
        {"a file cut inside a record", lines(1, 21) + halfLine(22), false, true,
         BreedingWatcher::kInsideRecordSettleMs,
         BreedingWatcher::kInsideRecordSettleMs + BreedingWatcher::kPollMs},
        {"a file that keeps growing", lines(1, 21), true, false, BreedingWatcher::kWaitMostMs,
         BreedingWatcher::kWaitMostMs},
    };
    for (const auto& c : cases) {
        Watched w;
        if (!c.bytes.isEmpty()) writeFile(w.path, c.bytes);
        if (c.appendWhileWaiting) w.time.onSleep = [&] { append(w.path, "x"); };
        w.time.reads = 0;
        EXPECT_EQ(w.watcher->waitUntilSettled(), c.settles) << c.what;
        EXPECT_GE(w.time.ms, c.fromMs) << c.what;
        EXPECT_LE(w.time.ms, c.toMs) << c.what;
        EXPECT_EQ(w.settles, c.bytes.isEmpty() || !c.settles ? 0 : 1) << c.what;
        EXPECT_EQ(w.watcher->pending(), !c.settles) << c.what;
        // It slept a poll's time between every two looks: no look without a sleep before it.
        EXPECT_EQ(qint64(w.time.sleeps),
                  (w.time.ms + BreedingWatcher::kPollMs - 1) / BreedingWatcher::kPollMs)
            << c.what;
        EXPECT_LE(w.time.reads, 4 * (w.time.sleeps + 1)) << c.what;
    }
}

}  // namespace
