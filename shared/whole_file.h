#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Writing a file whole or not at all. Every file the program writes (notes, lists, pictures,
// CSV exports, chunk files) goes through these, so that a full disk, a file-size limit or a
// device standing where the file goes is a message naming the file, never a file cut short or a
// device replaced. The errors name the file as messages do, in the system's separators. No
// widgets.

// Throws FileError naming path when something other than a regular file stands there (a folder,
// a FIFO, a device, a socket): the program writes only files. Nothing is opened.
void requireWritableTarget(const QString& path);

// Writes bytes as the whole new content of path: into a temporary file beside it, which takes
// path's place only when every byte was written and flushed. Throws FileError naming path with
// the system's reason ("No space left on device") or "the file could not be written whole"; the
// file at path is then as it was.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// For a writer that hands the file its bytes in pieces: opens file (a QSaveFile on the
// target, checked with requireWritableTarget) for writing; commitWholeFile puts it in place once
// flushed. Both throw FileError as writeWholeFile does; after a throw nothing was put in place.
void openWholeFile(QSaveFile& file);
void commitWholeFile(QSaveFile& file);
// Appends bytes to a file opened by openWholeFile, straight to the system (the file is unbuffered:
// hand it pieces of some size); throws FileError with the system's reason when a write falls
// short, the file then cancelled.
void writeAll(QSaveFile& file, const QByteArray& bytes);
// Writes out what file still buffers without putting it in place (for a writer that commits two
// files only once both are whole); throws FileError as writeAll does, the file then cancelled.
void flushWholeFile(QSaveFile& file);
