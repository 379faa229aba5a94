/*
 * Replaces the chunk files of a data folder in an order that makes an interruption show. New
 * chunks are written beside the old, the stamp is removed, the new chunks move in, and the new
 * stamp is written last. cut keeps in m_chunks what its last run left on disk; the lookups, the
 * check for readers of the whole set and the failure text go by that state and do not look at the
 * files again.
 */
#include "breeding/chunk_store.h"

#include <QFile>
#include <QFileInfo>

#include "breeding/breeding_record.h"
#include "breeding/chunk_split.h"
#include "shared/file_error.h"
#include "shared/text_files.h"

ChunkStore::ChunkStore(DataPaths paths) : m_paths(std::move(paths)) {}

bool ChunkStore::isCurrent(const QString& stamp) const {
    try {
        bool closed = false;
        const std::optional<QString> stored = readStoredStamp(m_paths.stampFile(), &closed);
        return stored && closed && *stored == stamp;
    } catch (const FileError&) {
        return false;
    }
}

bool ChunkStore::allChunksPresent() const {
    for (int k = 0; k < kChunks; ++k) {
        if (!fileExists(m_paths.chunkFile(k))) return false;
    }
    return true;
}

void ChunkStore::cut(const QString& stamp, const std::function<void(int)>& progress) {
    // Until the first move the previous chunks stay as they were.
    m_chunks = allChunksPresent() ? Chunks::Whole : Chunks::None;
    writeNewChunks(m_paths, progress);
    // No stamp may claim the chunks while they are being replaced: an interrupted move then
    // forces a new cut at the next start.
    const QString stampFile = m_paths.stampFile();
    // Anything but a folder there goes, a FIFO too, which a write would wait on for ever.
    const QFileInfo stampInfo(stampFile);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well.
    if ((stampInfo.exists() || stampInfo.isSymLink()) && !stampInfo.isDir() &&
        !QFile::remove(stampFile)) {
        // The old chunks and their stamp are both still in place here, so dropping the new files
        // leaves the state set above true.
        removeNewChunks(m_paths);
        throw FileError(stampFile, 0, QStringLiteral("cannot be removed"));
    }
    int moved = 0;
    try {
        moveNewChunks(m_paths, &moved);
    } catch (const FileError&) {
        // With none moved, the state set before the writing still holds; from the first move on,
        // the set may hold files of two cuts.
        if (moved > 0) m_chunks = Chunks::Mixed;
        throw;
    }
    // Set before the stamp is written, so that a failing writeStamp does not block lookups in the
    // complete new chunks.
    m_chunks = Chunks::Whole;
    writeStamp(stampFile, stamp);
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
            after = QStringLiteral("The lookups use the chunks of the previous breeding file "
                                   "until the next start.");
            break;
        case Chunks::None:
            after = QStringLiteral("There are no chunks to look up until the next start.");
            break;
        case Chunks::Mixed:
            after = QStringLiteral("The chunk files are not all from one breeding file: there are "
                                   "no lookups until the next start.");
            break;
    }
    return e.message() + QStringLiteral("\n\n") + after;
}
