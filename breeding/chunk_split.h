#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "shared/data_paths.h"

struct FileFingerprint;

// The stored stamp as the chunk check reads it: the first character always, then the characters
// up to the next comma (or to the end of the file when there is none). nullopt when the stamp
// file does not exist; an empty file gives the empty text. *closed tells whether a comma after
// the first character ended the stamp, as writeStamp leaves it. Throws FileError when the file
// exists but cannot be read.
std::optional<QString> readStoredStamp(const QString& stampPath, bool* closed = nullptr);

// Writes the stamp file whole: the stamp followed by "," and no line end. Throws FileError with
// the system's reason; the file is then as it was.
void writeStamp(const QString& stampPath, const QString& stamp);

// The record of the breeding file the chunks were cut from: "cut-from.txt" in the chunk folder.
QString cutRecordFile(const DataPaths& paths);

// The record's text for a cut with stamp of the file with fingerprint; CRLF line ends:
//   Quorvane chunks cut from breeding.txt
//   stamp: 2024-05-01 14:00:00
//   size: 13107200
//   modified (UTC): 2024-05-01T12:00:00.123456789Z
//   first and last 64 KiB (SHA-256): 4f1c...
QByteArray cutRecordText(const QString& stamp, const FileFingerprint& fingerprint);

// Writes the record atomically: a reader sees the old record or the new one, never a part.
// Throws FileError.
void writeCutRecord(const DataPaths& paths, const QString& stamp,
                    const FileFingerprint& fingerprint);

// Marks the chunks as being replaced, atomically, in the record's place: until the record of the
// next cut is written, every program on the folder takes the chunks for a possible mix. Throws
// FileError.
void writeReplacingRecord(const DataPaths& paths);

// True when the record holds the mark of writeReplacingRecord; false when it holds anything
// else, cannot be read or is missing.
bool chunksBeingReplaced(const DataPaths& paths);

// The record's bytes; nullopt when there is no record at all. Throws FileError when something is
// there that cannot be read as a record: no regular file, more than a record's size, a read error.
std::optional<QByteArray> readCutRecord(const DataPaths& paths);

// Cuts the breeding file into file0 (lines 1 to 39,996), file1 to file7 (40,000 lines each) and
// file8 (the rest) and puts them in place of the old chunk files: writeNewChunks, then
// moveNewChunks. Throws FileError when a file cannot be read, written or moved.
void splitBreedingFile(const DataPaths& paths, const std::function<void(int)>& progress);

// Where the cut writes chunk k before it takes the place of the old one: "fileK.new" beside it.
QString newChunkFile(const DataPaths& paths, int k);

// Writes the nine new chunk files (newChunkFile) and closes each, copying each line's bytes
// unchanged and ending every line in CRLF. A line ends at an LF, a CRLF or a lone CR, as the
// field reader counts lines; a last line without a line end gets one. A file shorter than the
// chunks' line counts is cut as far as it goes; the chunk files after its end are written empty.
// progress receives 2, 11, 22, ..., 88 and 100 in this order. Creates the chunk folder when it
// is missing. Streams through a buffer. The old chunk files are not touched. Throws FileError
// when a file cannot be read or written; the new files written so far are removed then.
void writeNewChunks(const DataPaths& paths, const std::function<void(int)>& progress);

// Renames the nine new chunk files over the old ones, file0 first; each rename replaces one
// whole file, and only a regular file (or nothing): a folder, a FIFO or a device where a chunk
// goes is refused, not replaced. *moved counts the chunks replaced; movedOne, when given, is
// called with k after chunk k is in place. Throws FileError naming the chunk file that could
// not be replaced (the chunks before it are then already the new ones, and the new files left
// are removed).
// keepEarlier: each old chunk file is first put aside as earlierChunkFile, unless one is there
// already (a cut that was interrupted put it there).
void moveNewChunks(const DataPaths& paths, int* moved = nullptr,
                   const std::function<void(int)>& movedOne = {}, bool keepEarlier = false);

// Where a cut that keeps the earlier export for a comparison after it puts the old chunk files:
// the folder "earlier" in the chunk folder, chunk k as "fileK" in it, and the mark "kept.txt"
// there, written before the first of them goes aside.
QString earlierChunkDir(const DataPaths& paths);
QString earlierChunkFile(const DataPaths& paths, int k);
QString earlierMarkFile(const DataPaths& paths);
// Makes the folder afresh with the mark in it, whatever was there before. Throws FileError when
// the folder cannot be made or a file in it cannot be removed.
void markEarlierChunks(const DataPaths& paths);
// True when the mark is there (the old chunks may be partly aside, partly in place).
bool earlierChunksMarked(const DataPaths& paths);
// True when the mark and all nine old chunk files are aside.
bool earlierChunksKept(const DataPaths& paths);
// Removes the mark, the old chunk files and the folder; never fails.
void removeEarlierChunks(const DataPaths& paths);

// Removes whatever new chunk files a cut left; never fails.
void removeNewChunks(const DataPaths& paths);

// The chunk file that the cut puts the given 1-based line of the breeding file in: lines 1 to
// 39,996 file0, then 40,000 lines each for file1 to file7, the rest file8.
int chunkOfLine(qint64 line);
