/*
 * Turns file system events into a settled() signal by comparing snapshots of the file's existence,
 * size and modification time. A snapshot that differs from m_last replaces it, makes the change
 * pending and restarts the count from m_changedAt. The timer, check() and waitUntilSettled() all
 * go through poll(), which returns true once per pending change and leaves the emit to its caller.
 */
#include "breeding/breeding_watcher.h"

#include <QFileInfo>
#include <QThread>
#include <chrono>

#include "breeding/record_end.h"

BreedingWatcher::BreedingWatcher(const QString& breedingPath, QObject* parent)
    : BreedingWatcher(breedingPath, Timing{}, parent) {}

BreedingWatcher::BreedingWatcher(const QString& breedingPath, Timing timing, QObject* parent)
    : QObject(parent), m_path(breedingPath) {
    setTiming(std::move(timing));
    // The file as found here is the baseline, so its mere presence at construction is not reported
    // as a change.
    m_last = current();
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &BreedingWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &BreedingWatcher::changed);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (poll()) emit settled();
    });
    watchPaths();
}

void BreedingWatcher::setTiming(Timing timing) {
    m_timing = std::move(timing);
    if (!m_timing.clockMs)
        m_timing.clockMs = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
    if (!m_timing.sleepMs) m_timing.sleepMs = [](int ms) { QThread::msleep(ulong(ms)); };
    // An interval of 0 would fire the timer on every pass of the event loop and make
    // waitUntilSettled() spin without sleeping.
    m_timing.pollMs = qMax(1, m_timing.pollMs);
    m_poll.setInterval(m_timing.pollMs);
    m_changedAt = now();
}

qint64 BreedingWatcher::now() const { return m_timing.clockMs(); }

BreedingWatcher::State BreedingWatcher::current() const {
    const QFileInfo info(m_path);
    if (!info.exists()) return {};
    return {true, info.size(), info.lastModified()};
}

void BreedingWatcher::watchPaths() {
    // A replaced file drops out of the watch; adding a path that is watched already is harmless.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher.directories().contains(folder)) m_watcher.addPath(folder);
    if (QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path)) m_watcher.addPath(m_path);
}

void BreedingWatcher::changed() {
    watchPaths();
    const State state = current();
    // The folder changes for other files too; only a change of this file counts.
    if (!m_pending && state == m_last) return;
    if (!m_pending) {
        m_pending = true;
        m_changedAt = now();
    }
    // An event that finds the same state leaves m_changedAt alone, so activity of other files in
    // the folder does not lengthen the settle time.
    if (!(state == m_last)) {
        m_last = state;
        m_changedAt = now();
        m_waitingForRecordEnd = false;
    }
    m_poll.start();
}

bool BreedingWatcher::endsRecord() {
    // A file that is gone has nothing to wait for: the chunks stay as they are.
    if (!m_last.exists) return true;
    if (!(m_judged == m_last)) {
        m_judged = m_last;
        m_endsRecord = endsAtRecordEnd(m_path);
    }
    return m_endsRecord;
}

bool BreedingWatcher::poll() {
    if (!m_pending) return false;
    watchPaths();
    const State state = current();
    if (!(state == m_last)) {
        m_last = state;
        m_changedAt = now();
        m_waitingForRecordEnd = false;
        return false;
    }
    const qint64 still = now() - m_changedAt;
    if (still < m_timing.settleMs) return false;
    // The file's end is judged only between the two limits. With the defaults, a file still for
    // 1000 ms that ends inside a record stays pending until 10000 ms, when the end no longer
    // matters.
    if (still < m_timing.insideRecordSettleMs && !endsRecord()) {
        m_waitingForRecordEnd = true;
        return false;
    }
    // Cleared before the caller emits, so a slot that asks pending() gets false.
    m_pending = false;
    m_waitingForRecordEnd = false;
    m_poll.stop();
    return true;
}

void BreedingWatcher::check() {
    // The file may have changed since the last event was handled.
    if (!m_pending && !(current() == m_last)) changed();
    if (poll()) emit settled();
}

bool BreedingWatcher::waitUntilSettled() {
    if (!m_pending && !(current() == m_last)) changed();
    const qint64 start = now();
    while (m_pending) {
        if (poll()) {
            emit settled();
            return true;
        }
        const qint64 left = m_timing.waitMostMs - (now() - start);
        if (left <= 0) return false;
        // With 30 ms left and a pollMs of 100 this sleeps 30 ms, then polls once more before
        // giving up.
        m_timing.sleepMs(int(qMin<qint64>(m_timing.pollMs, left)));
    }
    return true;
}
