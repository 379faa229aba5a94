#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>

// Watches the breeding file and its folder (a game may replace the file rather than rewrite
// it) and tells when a change has settled: the file has kept its size and date-time for one
// second and ends where a whole record ends (endsAtRecordEnd), or, when it ends inside a record
// or is empty, has kept them for ten seconds. So an export written in pieces with pauses is cut
// once, when it is whole, and a file that stays cut short is still cut, as a start would cut it.
class BreedingWatcher : public QObject {
    Q_OBJECT
public:
    // A change has settled when the file has kept its size and date-time this long and ends a
    // record, or when it is gone.
    static constexpr int kSettleMs = 1000;
    // ... or this long when it ends inside a record or is empty.
    static constexpr int kInsideRecordSettleMs = 10000;
    // How often a pending change is looked at.
    static constexpr int kPollMs = 100;
    // The longest waitUntilSettled() holds a lookup while the file goes on changing.
    static constexpr int kWaitMostMs = 2 * kInsideRecordSettleMs;

    // The times the watcher goes by. Tests pass their own clock and sleep, so that no test waits
    // for real seconds.
    struct Timing {
        int settleMs = kSettleMs;
        int insideRecordSettleMs = kInsideRecordSettleMs;
        int pollMs = kPollMs;
        int waitMostMs = kWaitMostMs;
        // Milliseconds of a clock that never goes back; a steady clock of the system when empty.
        std::function<qint64()> clockMs;
        // Sleeps between the looks of waitUntilSettled(); QThread::msleep when empty.
        std::function<void(int ms)> sleepMs;
    };

    explicit BreedingWatcher(const QString& breedingPath, QObject* parent = nullptr);
    BreedingWatcher(const QString& breedingPath, Timing timing, QObject* parent = nullptr);

    // Goes by timing from now on; a pending change counts as seen now.
    void setTiming(Timing timing);

    // True from a change of the file until it has settled.
    bool pending() const { return m_pending; }
    // True while a pending change has kept still for the settle time but the file ends inside a
    // record (or is empty): it waits for the longer time.
    bool waitingForRecordEnd() const { return m_waitingForRecordEnd; }

    // Looks at the file now, as the poll timer does while a change is pending: notes a change
    // not yet seen, and emits settled() when the change has settled.
    void check();
    // Waits, without running events, until a change of the file (pending, or seen now) has
    // settled, and then emits settled() and returns true; looks at the file every pollMs and
    // sleeps in between. Returns true at once when the file has not changed. Returns false,
    // with the change still pending (the poll timer goes on), when the file has not settled
    // within waitMostMs of the call.
    bool waitUntilSettled();

signals:
    // The file changed and has kept its size and date-time since, for the settle time when it
    // ends a record, else for the longer one.
    void settled();

private:
    struct State {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const State&) const = default;
    };
    QString m_path;
    Timing m_timing;
    QFileSystemWatcher m_watcher;
    QTimer m_poll;
    qint64 m_changedAt = 0;  // the clock when m_last was first seen
    State m_last;
    bool m_pending = false;
    bool m_waitingForRecordEnd = false;
    // Whether the file ends a record, for the state m_judged; looked at once per state.
    State m_judged;
    bool m_endsRecord = false;

    State current() const;
    qint64 now() const;
    void changed();
    // Compares the file with its last state; true when it has settled.
    bool poll();
    bool endsRecord();
    void watchPaths();
};
