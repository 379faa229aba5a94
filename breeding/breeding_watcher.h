#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Watches the breeding file and its folder (a game may replace the file rather than rewrite
// it) and tells when a change has settled: the file has kept its size and date-time for one
// second.
class BreedingWatcher : public QObject {
    Q_OBJECT
public:
    explicit BreedingWatcher(const QString& breedingPath, QObject* parent = nullptr);

    // True from a change of the file until it has settled.
    bool pending() const { return m_pending; }
    // Waits, without running events, until a change of the file (pending, or seen now) has
    // settled, and then emits settled(); returns at once when the file has not changed.
    void waitUntilSettled();

    static constexpr int kSettleMs = 1000;

signals:
    // The file changed and has kept its size and date-time for kSettleMs since.
    void settled();

private:
    struct State {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const State&) const = default;
    };
    QString m_path;
    QFileSystemWatcher m_watcher;
    QTimer m_poll;
    QElapsedTimer m_unchanged;
    State m_last;
    bool m_pending = false;

    State current() const;
    void changed();
    // Compares the file with its last state; true when it has settled.
    bool poll();
    void watchPaths();
};
