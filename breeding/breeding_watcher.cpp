#include "breeding/breeding_watcher.h"

#include <QFileInfo>
#include <QThread>

namespace {
constexpr int kPollMs = 100;
}

BreedingWatcher::BreedingWatcher(const QString& breedingPath, QObject* parent)
    : QObject(parent), m_path(breedingPath) {
    m_last = current();
    m_poll.setInterval(kPollMs);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &BreedingWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &BreedingWatcher::changed);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (poll()) emit settled();
    });
    watchPaths();
}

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
    const State now = current();
    // The folder changes for other files too; only a change of this file counts.
    if (!m_pending && now == m_last) return;
    if (!m_pending) {
        m_pending = true;
        m_unchanged.start();
    }
    if (!(now == m_last)) {
        m_last = now;
        m_unchanged.start();
    }
    m_poll.start();
}

bool BreedingWatcher::poll() {
    if (!m_pending) return false;
    watchPaths();
    const State now = current();
    if (!(now == m_last)) {
        m_last = now;
        m_unchanged.start();
        return false;
    }
    if (m_unchanged.elapsed() < kSettleMs) return false;
    m_pending = false;
    m_poll.stop();
    return true;
}

void BreedingWatcher::waitUntilSettled() {
    // The file may have changed since the last event was handled.
    if (!m_pending && !(current() == m_last)) changed();
    while (m_pending) {
        if (poll()) {
            emit settled();
            return;
        }
        QThread::msleep(kPollMs / 2);
    }
}
