#include "breeding/chunk_store.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include "breeding/breeding_record.h"
#include "breeding/chunk_split.h"
#include "shared/file_error.h"
#include "shared/text_files.h"

namespace {

constexpr int kLockPollMs = 50;

// True when the stamp file holds a stamp closed by its comma, as a finished cut leaves it.
bool holdsClosedStamp(const DataPaths& paths) {
    try {
        bool closed = false;
        return readStoredStamp(paths.stampFile(), &closed) && closed;
    } catch (const FileError&) {
        return false;
    }
}

// The lock file's holder as far as it tells; equal texts for one holder.
QString holderOf(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program)) return QString();
    return QStringLiteral("process %1 (%2) on %3").arg(pid).arg(program, host);
}

// Takes the chunk folder's lock, waiting for another program that holds it; a lock whose program
// has ended QLockFile takes over at once. Calls waiting once when the lock is held. Throws
// FileError when the lock file cannot be made (*gaveUp false) or when the lock's holder kept it
// for longMs without a change of holder (*gaveUp true).
void takeLock(QLockFile& lock, const QString& path, int longMs,
              const std::function<void()>& waiting, bool* waited, bool* gaveUp) {
    // Only a holder that has ended makes a lock stale: however long a running program cuts, its
    // lock is never broken.
    lock.setStaleLockTime(0);
    *waited = false;
    *gaveUp = false;
    QString holder;
    QElapsedTimer heldFor;
    for (;;) {
        if (lock.tryLock(0)) return;
        if (lock.error() != QLockFile::LockFailedError)
            throw FileError(path, 0,
                            lock.error() == QLockFile::PermissionError
                                ? QStringLiteral("cannot be created: no permission to write in "
                                                 "the chunk folder")
                                : QStringLiteral("cannot be created"));
        const QString now = holderOf(lock);
        if (!*waited) {
            *waited = true;
            if (waiting) waiting();
            holder = now;
            heldFor.start();
            continue;
        }
        if (now != holder) {
            // Another program's turn: it gets the whole wait again.
            holder = now;
            heldFor.restart();
        } else if (heldFor.hasExpired(longMs)) {
            *gaveUp = true;
            const QString seconds = QString::number((longMs + 999) / 1000);
            throw FileError(
                path, 0,
                holder.isEmpty()
                    ? QStringLiteral("is no lock file that can be read, and it has not gone for "
                                     "%1 s; remove it when no other Quorvane uses this data "
                                     "folder")
                          .arg(seconds)
                    : QStringLiteral("is held by %1, which has not let it go for %2 s")
                          .arg(holder, seconds));
        }
        QThread::msleep(kLockPollMs);
    }
}

}  // namespace

ChunkStore::ChunkStore(DataPaths paths) : m_paths(std::move(paths)) {}

QString ChunkStore::lockFile() const { return m_paths.chunkDir() + QStringLiteral("/cut.lock"); }

bool ChunkStore::isCurrent(const QString& stamp) const {
    try {
        bool closed = false;
        const std::optional<QString> stored = readStoredStamp(m_paths.stampFile(), &closed);
        if (!stored || !closed || *stored != stamp) return false;
        const std::optional<QByteArray> record = readCutRecord(m_paths);
        // Chunks cut by a version that kept no record: the stamp decides, as it did then.
        if (!record) return true;
        return *record == cutRecordText(stamp, fileFingerprint(m_paths.breedingFile()));
    } catch (const FileError&) {
        return false;
    }
}

ChunkStore::Chunks ChunkStore::chunksNow() const {
    // A program that was moving chunks into place and did not finish (it failed or ended) left
    // its mark.
    if (chunksBeingReplaced(m_paths)) return Chunks::Mixed;
    for (int k = 0; k < kChunks; ++k) {
        if (!fileExists(m_paths.chunkFile(k))) return Chunks::None;
    }
    return Chunks::Whole;
}

bool ChunkStore::cut(const QString& stamp, const std::function<void(int)>& progress,
                     const std::function<void()>& waiting, const CutSteps& steps) {
    m_chunks = chunksNow();
    if (!folderExists(m_paths.chunkDir())) createFolder(m_paths.chunkDir());
    QLockFile lock(lockFile());
    bool waited = false;
    bool gaveUp = false;
    try {
        takeLock(lock, lockFile(), m_lockWait, waiting, &waited, &gaveUp);
    } catch (const FileError&) {
        // Another program may still be moving its chunks into place.
        if (gaveUp) m_chunks = Chunks::Mixed;
        throw;
    }
    if (waited && isCurrent(stamp)) {
        m_chunks = Chunks::Whole;
        return false;
    }
    return cutLocked(stamp, progress, waited, steps);
}

bool ChunkStore::cutLocked(const QString& stamp, const std::function<void(int)>& progress,
                           bool waited, const CutSteps& steps) {
    const auto reached = [&steps](CutStep step) {
        if (steps.afterStep) steps.afterStep(step);
    };
    // Until the first move the chunks stay as they are now, which a program before this one may
    // have changed.
    m_chunks = chunksNow();
    // A cut that began to put the old chunks aside and ended before their stamp was written
    // again left its mark: this one goes on with it, so that they are compared after all.
    const bool resumed = earlierChunksMarked(m_paths) &&
                         (chunksBeingReplaced(m_paths) || !holdsClosedStamp(m_paths));
    // Taken before the cut opens the file: a file that changes while it is cut then differs
    // from its record, and the next check cuts it again.
    const CutState state{fileFingerprint(m_paths.breedingFile()), waited, resumed};
    writeNewChunks(m_paths, progress);
    reached(CutStep::NewChunksWritten);
    bool keepEarlier = resumed;
    try {
        // What is kept of this cut is kept before the stamp is touched: a program killed after
        // it finds the old stamp and does it again.
        if (steps.beforeMoves) steps.beforeMoves(state);
        if (!resumed) {
            // A mark left by a cut that never moved a chunk, or chunks aside that were not let
            // go, is of no use to this cut.
            removeEarlierChunks(m_paths);
            keepEarlier = steps.keepEarlier && steps.keepEarlier(state);
        }
    } catch (const FileError&) {
        removeNewChunks(m_paths);
        throw;
    }
    reached(CutStep::BeforeMovesDone);
    if (keepEarlier && !resumed) {
        try {
            markEarlierChunks(m_paths);
            reached(CutStep::EarlierMarked);
        } catch (const FileError&) {
            // The old chunks cannot be kept for a comparison: the cut goes on without it, as it
            // goes on when the list cannot be kept.
            removeEarlierChunks(m_paths);
            keepEarlier = false;
        }
    }
    // No stamp may claim the chunks while they are being replaced: an interrupted move then
    // forces a new cut at the next start.
    const QString stampFile = m_paths.stampFile();
    // Anything but a folder there goes, a FIFO too, which a write would wait on for ever.
    const QFileInfo stampInfo(stampFile);
    if ((stampInfo.exists() || stampInfo.isSymLink()) && !stampInfo.isDir() &&
        !QFile::remove(stampFile)) {
        removeNewChunks(m_paths);
        throw FileError(stampFile, 0, QStringLiteral("cannot be removed"));
    }
    reached(CutStep::StampRemoved);
    // Other programs, and this one at its next start, see a move that never ended.
    try {
        writeReplacingRecord(m_paths);
    } catch (const FileError&) {
        removeNewChunks(m_paths);
        throw;
    }
    reached(CutStep::MarkedReplacing);
    int moved = 0;
    try {
        moveNewChunks(
            m_paths, &moved,
            [&](int) {
                m_chunks = Chunks::Mixed;
                reached(CutStep::ChunkMoved);
            },
            keepEarlier);
    } catch (const FileError&) {
        if (moved > 0)
            m_chunks = Chunks::Mixed;
        else
            QFile::remove(cutRecordFile(m_paths));  // nothing was replaced
        throw;
    }
    m_chunks = Chunks::NewWithoutStamp;
    try {
        writeCutRecord(m_paths, stamp, state.fingerprint);
    } catch (const FileError&) {
        // The chunks are whole: without the mark the stamp decides, as before there were records.
        QFile::remove(cutRecordFile(m_paths));
    }
    reached(CutStep::RecordWritten);
    writeStamp(stampFile, stamp);
    m_chunks = Chunks::Whole;
    reached(CutStep::StampWritten);
    return true;
}

namespace {

FileError mixedChunks(const QString& file) {
    return FileError(file, 0,
                     QStringLiteral("the last cut of the breeding file failed part-way, so the "
                                    "chunk files are not all from one breeding file; the next "
                                    "start cuts it again"));
}

}  // namespace

QString ChunkStore::chunkForLookup(qint32 id) const {
    const QString chunk = m_paths.chunkFile(chunkNumber(id));
    // Refused for every id, since the state does not tell which files were already replaced.
    if (m_chunks == Chunks::Mixed) throw mixedChunks(chunk);
    return chunk;
}

void ChunkStore::checkWhole() const {
    if (m_chunks == Chunks::Mixed) throw mixedChunks(m_paths.breedingFile());
}

QString ChunkStore::failureText(const FileError& e) const {
    QString after;
    switch (m_chunks) {
        case Chunks::Whole:
            after = QStringLiteral(
                "The lookups use the chunks of the previous breeding file "
                "until the next start.");
            break;
        case Chunks::None:
            after = QStringLiteral("There are no chunks to look up until the next start.");
            break;
        case Chunks::Mixed:
            after = QStringLiteral(
                "The chunk files are not all from one breeding file: there are "
                "no lookups until the next start.");
            break;
        case Chunks::NewWithoutStamp:
            after = QStringLiteral(
                "The lookups use the chunks of the new breeding file; the next "
                "start cuts it again.");
            break;
    }
    return e.message() + QStringLiteral("\n\n") + after;
}
