#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// Line-oriented access to 8-bit text files, through a buffer. Every failure throws FileError
// naming the file and the reason.

// Reads lines (a line ends at LF; a CR just before it is dropped) and single bytes.
class TextReader {
public:
    explicit TextReader(const QString& path);  // throws FileError when it cannot be opened
    bool atEnd();
    QByteArray readLine();  // the next line without its line end; throws at the end
    char readChar();        // the next byte; throws at the end
    qint64 lineNumber() const { return m_line; }  // lines read so far
    const QString& path() const { return m_path; }

private:
    QString m_path;
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_line = 0;
    bool fill();
};

// Creates (replacing) a file and writes text to it; lines end in CRLF.
class TextWriter {
public:
    explicit TextWriter(const QString& path);  // throws FileError when it cannot be created
    ~TextWriter();                             // closes without reporting; call close() first
    void writeLine(const QByteArray& line);
    void write(const QByteArray& text);
    void close();  // flushes; throws FileError when the data could not be written whole

private:
    QString m_path;
    QFile m_file;
    QByteArray m_buffer;
    void flush();
};

// Writes size bytes of data to file, which is open for writing. A short write is tried again, so
// that the failure brings the system's reason ("No space left on device", "File too large").
// Throws FileError (path, "cannot be written: " and the reason).
void writeWhole(QFileDevice& file, const QString& path, const char* data, qint64 size);

// Throws FileError (path, "cannot be opened: " and why) unless path names a
// regular file: a folder, a FIFO or a device is never opened for reading.
void requireRegularFile(const QString& path);

// True for a regular file (or a link to one); a folder, FIFO or device is no file here.
bool fileExists(const QString& path);
bool folderExists(const QString& path);
// Throws FileError (path, "cannot be read: " and the system's reason, such as "Permission denied")
// when the system refuses to list the folder at path, to open what it holds or to say what stands
// there. Nothing at path, something other than a folder and a folder that can be read pass.
void requireReadableFolder(const QString& path);
void createFolder(const QString& path);  // throws FileError when the folder cannot be made

// The file's last-modified local date-time as "yyyy-MM-dd hh:mm:ss" (no comma, the same text
// for the same date-time); throws FileError when the file does not exist or is not a regular file.
QString fileDateTimeText(const QString& path);

// What tells one version of a file from another without reading it whole.
struct FileFingerprint {
    qint64 size = 0;
    // Last modified, in nanoseconds since 1970-01-01 00:00 UTC: std::filesystem's time where it
    // is at least as fine as QFileInfo's milliseconds (nanoseconds on Linux), QFileInfo's
    // milliseconds where it is coarser (MinGW's gives whole seconds).
    qint64 modifiedNs = 0;
    QByteArray ends;  // SHA-256 of the first 64 KiB followed by the last 64 KiB, in hex

    bool operator==(const FileFingerprint&) const = default;
};

// The fingerprint of the regular file at path. Reads at most 128 KiB. Throws FileError as
// requireRegularFile does, or when the file cannot be read.
FileFingerprint fileFingerprint(const QString& path);

// nanoseconds since 1970-01-01 00:00 UTC as "yyyy-MM-ddThh:mm:ss.nnnnnnnnnZ".
QString utcNanosecondText(qint64 nanoseconds);
