#pragma once

#include <QString>
#include <functional>

#include "shared/data_paths.h"

class FileError;

// The chunk files of one data folder and the stamp file that says which breeding file they were
// cut from. The start-up and the breeding-file watcher both cut through it, so a cut that fails
// at any point leaves either the previous nine chunks whole or no stamp, never a stamp over a mix.
class ChunkStore {
public:
    explicit ChunkStore(DataPaths paths);

    // True when the stamp file holds stamp, closed by its comma as writeStamp leaves it; a stamp
    // file that cannot be read differs.
    bool isCurrent(const QString& stamp) const;

    // Cuts the breeding file into new chunk files beside the old ones; when all nine are written
    // and closed, removes the stamp file, moves them into place and writes stamp. progress as
    // writeNewChunks. Throws FileError; failureText then tells what the lookups read.
    void cut(const QString& stamp, const std::function<void(int)>& progress);

    // The chunk file a lookup of id reads. Throws FileError when a failed cut left the chunk
    // files a mix of two breeding files, until a cut succeeds.
    QString chunkForLookup(qint32 id) const;
    // The same refusal for the windows that read every chunk file (find by name, best mares, the
    // plan's mares): throws FileError naming the breeding file while the chunks are a mix.
    void checkWhole() const;

    // The message for a cut that failed with e: the error, then what the lookups use until the
    // next cut.
    QString failureText(const FileError& e) const;


private:
    enum class Chunks { Whole, None, Mixed };
    DataPaths m_paths;
    Chunks m_chunks = Chunks::Whole;  // what the chunk files are after the last cut
    bool allChunksPresent() const;
};
