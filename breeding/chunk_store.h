#pragma once

#include <QString>
#include <functional>

#include "shared/data_paths.h"
#include "shared/text_files.h"

class FileError;

// What a cut tells the work it runs before its moves (CutSteps::beforeMoves).
struct CutState {
    // The breeding file as it was when the cut began to read it.
    FileFingerprint fingerprint;
    // Another program held the lock first: a book of the chunk files kept from before the wait
    // may be of chunks that program replaced.
    bool waited = false;
    // The cut goes on with one that was interrupted after it began to put the old chunk files
    // aside (earlierChunkFile): it keeps them aside whatever keepEarlier says, and the chunk
    // files in place may be a mix of the two exports.
    bool resumed = false;
};

// The points of a cut, in their order, as CutSteps::afterStep names them.
enum class CutStep {
    NewChunksWritten,  // the nine fileN.new written and closed
    BeforeMovesDone,   // beforeMoves returned
    EarlierMarked,     // the old chunks' folder made for them to go aside (only when kept)
    StampRemoved,      // no stamp claims the chunks
    MarkedReplacing,   // cut-from.txt says "being replaced"
    ChunkMoved,        // one more chunk in place (called nine times)
    RecordWritten,     // cut-from.txt names the new breeding file
    StampWritten,      // the stamp names it: the cut is done
};

// What a cut runs besides cutting. Both may be empty.
struct CutSteps {
    // Runs under the lock once the nine new chunk files are written and closed, before anything
    // of the old ones is replaced: the old chunk files and the new ones (newChunkFile) can both
    // be read. A FileError it throws ends the cut with the old chunks whole and the new files
    // removed.
    std::function<void(const CutState&)> beforeMoves;
    // Asked after beforeMoves: true to keep the old chunk files aside (earlierChunkFile), marked
    // as a whole earlier export, while the new ones take their place, for a comparison after the
    // cut (removeEarlierChunks lets them go); when the folder for them cannot be made, the cut
    // goes on without keeping them (earlierChunksKept then says so). Not asked when the cut is
    // resumed.
    std::function<bool(const CutState&)> keepEarlier;
    // A test seam: called after each step. Whatever it throws leaves the files as that step
    // left them, as a program killed there would (only the lock is let go).
    std::function<void(CutStep)> afterStep;
};

// The chunk files of one data folder, the stamp file that says which breeding file they were
// cut from and the record of that file in the chunk folder (cutRecordFile). The start-up and the
// breeding-file watcher both cut through it, so a cut that fails at any point leaves either the
// previous nine chunks whole or no stamp, never a stamp over a mix. Two programs on one data
// folder take turns: a cut and its moves run under a lock file in the chunk folder.
class ChunkStore {
public:
    explicit ChunkStore(DataPaths paths);

    // True when the stamp file holds stamp, closed by its comma as the cut leaves it, and the
    // record in the chunk folder, when there is one, names stamp and the breeding file as it is
    // now (size, modification time, first and last 64 KiB). Without a record (chunks cut by an
    // older version) the stamp alone decides. A stamp file or record that cannot be read, and a
    // breeding file that cannot, differ.
    bool isCurrent(const QString& stamp) const;

    // Cuts the breeding file into new chunk files beside the old ones; when all nine are written
    // and closed, runs steps.beforeMoves, keeps the old chunk files aside when asked (their mark
    // written first; a cut that finds another one's mark and no whole chunks with their stamp
    // goes on with it, and any other mark it finds it removes), checks that each chunk file's place
    // takes a file, removes the stamp file, marks the record "being replaced", moves them into
    // place, writes the record and then stamp, each whole. A program killed at any point leaves
    // either the chunks as they were with their stamp, or no stamp (the next start cuts again), or
    // the new chunks with their record and stamp. progress as writeNewChunks. Runs under the chunk
    // folder's lock: when another program holds it, calls waiting once and waits for it (on this
    // thread, with no events) for as long as the lock names a running program of this machine, or
    // for lockWait at most when it names none that can be seen; a lock whose program has ended is
    // taken over. After a wait, chunks that the other program made current for stamp (isCurrent)
    // are kept: nothing is cut and the result is false. True when this call cut. Throws FileError;
    // failureText then tells what the lookups read.
    bool cut(const QString& stamp, const std::function<void(int)>& progress,
             const std::function<void()>& waiting = {}, const CutSteps& steps = {});

    // The chunk file a lookup of id reads. Throws FileError when a failed cut left the chunk
    // files a mix of two breeding files, until a cut succeeds.
    QString chunkForLookup(qint32 id) const;
    // The same refusal for the windows that read every chunk file (find by name, best mares, the
    // plan's mares): throws FileError naming the breeding file while the chunks are a mix.
    void checkWhole() const;

    // The message for a cut that failed with e: the error, then what the lookups use until the
    // next cut.
    QString failureText(const FileError& e) const;

    // The lock file of the chunk folder: "cut.lock" in it.
    QString lockFile() const;
    // The longest the cut waits for a lock that names no running program it can see (unreadable,
    // or another machine's); 30 seconds unless set.
    void setLockWait(int milliseconds) { m_lockWait = milliseconds; }

private:
    // What the chunk files are after the last cut: the previous breeding file's, none, a mix, or
    // the new breeding file's with no stamp written for them.
    enum class Chunks { Whole, None, Mixed, NewWithoutStamp };
    DataPaths m_paths;
    Chunks m_chunks = Chunks::Whole;
    int m_lockWait = 30000;
    Chunks chunksNow() const;
    bool cutLocked(const QString& stamp, const std::function<void(int)>& progress, bool waited,
                   const CutSteps& steps);
};
