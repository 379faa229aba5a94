#include "shared/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "shared/file_error.h"
#include "shared/platform.h"

namespace {

FileError notWritten(const QString& path, const QString& why) {
    return FileError(QDir::toNativeSeparators(path), 0,
                     QStringLiteral("cannot be written: ") + why);
}

// The system's reason, or what is known when the write only fell short.
QString reason(const QSaveFile& file) {
    return file.error() == QFileDevice::NoError || file.errorString().isEmpty()
               ? QStringLiteral("the file could not be written whole")
               : file.errorString();
}

}  // namespace

void requireWritableTarget(const QString& path) {
    const QFileInfo info(path);
    // A link is followed: what counts is what it leads to. A dangling link is written through.
    if (!info.exists() || info.isFile()) return;
    throw notWritten(path, info.isDir() ? QStringLiteral("a folder stands there")
                                        : QStringLiteral("it is not a regular file"));
}

void openWholeFile(QSaveFile& file) {
    requireWritableTarget(file.fileName());
    // A write past a file-size limit then fails with its reason instead of ending the program.
    ignoreFileSizeSignal();
    // Unbuffered, so that a write that falls short is seen at once, where the system says why.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw notWritten(file.fileName(), reason(file));
}

void writeAll(QSaveFile& file, const QByteArray& bytes) {
    // A write that falls short (a file-size limit reached) gives no reason; the next one fails
    // with it.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const FileError error = notWritten(file.fileName(), reason(file));
            file.cancelWriting();
            throw error;
        }
        done += written;
    }
}

void flushWholeFile(QSaveFile& file) {
    // flush() reports a write that fell short while the bytes sat in the buffer; a second try
    // fails with the system's reason.
    if (file.flush() || file.flush()) return;
    const FileError error = notWritten(file.fileName(), reason(file));
    file.cancelWriting();
    throw error;
}

void commitWholeFile(QSaveFile& file) {
    flushWholeFile(file);
    if (!file.commit()) throw notWritten(file.fileName(), reason(file));
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    openWholeFile(file);
    writeAll(file, bytes);
    commitWholeFile(file);
}
