/*
 * Reads and writes 8-bit text through buffers of its own on unbuffered files, and checks, dates
 * and fingerprints paths. TextReader takes lines and bytes from one buffer that fill() renews;
 * TextWriter gathers text until flush() passes it to writeWhole, and its close() is what reports a
 * failure in the last part. Failures become FileError with the path, and a line number where one
 * is known.
 */
#include "shared/text_files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>

#include "shared/file_error.h"
#include "shared/platform.h"

namespace {
// Also the length of each end that fileFingerprint hashes, so changing it would give larger files
// other fingerprints.
constexpr qsizetype kChunk = 64 * 1024;
}

TextReader::TextReader(const QString& path) : m_path(path), m_file(path) {
    // Checked before the open, since opening a FIFO can wait for a writer.
    requireRegularFile(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(m_path, 0, QStringLiteral("cannot be opened: ") + m_file.errorString());
}

// Returns whether an unread byte is at m_pos. The buffer is replaced only once it is used up, so
// no unread byte is lost, and a read of 0 bytes means the end of the file.
bool TextReader::fill() {
    if (m_pos < m_buffer.size()) return true;
    m_buffer.resize(kChunk);
    const qint64 got = m_file.read(m_buffer.data(), kChunk);
    if (got < 0)
        throw FileError(m_path, m_line + 1,
                        QStringLiteral("cannot be read: ") + m_file.errorString());
    m_buffer.resize(got);
    m_pos = 0;
    return got > 0;
}

bool TextReader::atEnd() { return !fill(); }

// Joins the pieces of a line that runs over several buffers. A last line without LF is returned as
// it stands, with a CR at its end kept, while an LF at the very end of the file starts no further
// empty line.
QByteArray TextReader::readLine() {
    if (!fill())
        throw FileError(m_path, m_line, QStringLiteral("the file ends where a line was expected"));
    QByteArray line;
    for (;;) {
        const char* begin = m_buffer.constData() + m_pos;
        const qsizetype left = m_buffer.size() - m_pos;
        const char* lf = static_cast<const char*>(std::memchr(begin, '\n', left));
        if (lf) {
            line.append(begin, lf - begin);
            m_pos += lf - begin + 1;
            // Tested on the joined line, not on the buffer, so that a CR that ended one buffer is
            // dropped when its LF begins the next.
            if (line.endsWith('\r')) line.chop(1);
            break;
        }
        line.append(begin, left);
        m_pos = m_buffer.size();
        if (!fill()) break;
    }
    ++m_line;
    return line;
}

// Shares m_pos with readLine, so the two can be mixed: after the "a" of "abc" is taken here,
// readLine gives "bc". An LF taken here is not counted in m_line.
char TextReader::readChar() {
    if (!fill())
        throw FileError(m_path, m_line,
                        QStringLiteral("the file ends where a character was expected"));
    return m_buffer.at(m_pos++);
}

TextWriter::TextWriter(const QString& path) : m_path(path), m_file(path) {
    ignoreFileSizeSignal();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw FileError(m_path, 0, QStringLiteral("cannot be created: ") + m_file.errorString());
    m_buffer.reserve(kChunk + 256);
}

TextWriter::~TextWriter() {
    if (!m_file.isOpen()) return;
    // Only reached when an error is already on its way; a second one would hide it.
    m_file.write(m_buffer);
    m_file.close();
}

void TextWriter::writeLine(const QByteArray& line) {
    m_buffer += line;
    m_buffer += "\r\n";
    if (m_buffer.size() >= kChunk) flush();
}

void TextWriter::write(const QByteArray& text) {
    m_buffer += text;
    if (m_buffer.size() >= kChunk) flush();
}

void TextWriter::flush() {
    if (m_buffer.isEmpty()) return;
    try {
        writeWhole(m_file, m_path, m_buffer.constData(), m_buffer.size());
    } catch (const FileError&) {
        // Dropping the data and closing the file makes the destructor return at once, so that the
        // failed write is not tried again while the exception is on its way.
        m_buffer.clear();
        m_file.close();
        throw;
    }
    m_buffer.clear();
}

// A second call does nothing. The error is looked at after m_file.close(), because closing can
// itself fail.
void TextWriter::close() {
    if (!m_file.isOpen()) return;
    flush();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        throw FileError(m_path, 0, QStringLiteral("cannot be written: ") + m_file.errorString());
}

// Goes on from where a short write stopped: if 60 of 100 bytes are taken, the next call offers the
// other 40. A result of 0 counts as failure, or the loop might never end.
void writeWhole(QFileDevice& file, const QString& path, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0) {
            // Only a write that fails from its first byte leaves the system's reason.
            const QString reason = file.error() != QFileDevice::NoError
                                       ? file.errorString()
                                       : QStringLiteral("nothing more could be written");
            throw FileError(path, 0, QStringLiteral("cannot be written: ") + reason);
        }
        data += written;
        size -= written;
    }
}

// QFileInfo follows links, so a link to a regular file passes and a link whose target is gone is
// reported as not existing.
void requireRegularFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile()) return;
    throw FileError(path, 0,
                    info.exists() ? QStringLiteral("cannot be opened: it is not a regular file")
                                  : QStringLiteral("cannot be opened: the file does not exist"));
}

bool fileExists(const QString& path) { return QFileInfo(path).isFile(); }

bool folderExists(const QString& path) { return QFileInfo(path).isDir(); }

void requireReadableFolder(const QString& path) {
    namespace fs = std::filesystem;
    const fs::path folder(path.toStdU16String());
    const auto refuse = [&path](const std::error_code& error) {
        throw FileError(
            path, 0, QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(error.message()));
    };
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    // Tested before error, because a missing path can set error as well, and nothing at path has
    // to pass.
    if (status.type() == fs::file_type::not_found) return;
    if (error) refuse(error);
    if (status.type() != fs::file_type::directory) return;
    // What the folder holds can be opened only with leave to search it, which the status of
    // "folder/." needs too; listing it needs leave to read it.
    const fs::file_status inside = fs::status(folder / ".", error);
    if (error && inside.type() != fs::file_type::not_found) refuse(error);
    const fs::directory_iterator listing(folder, error);
    if (error) refuse(error);
}

void createFolder(const QString& path) {
    // mkpath makes missing parents too, and succeeds when the folder is already there.
    if (QDir().mkpath(path)) return;
    // Name the nearest part of the path that stands in the way.
    QFileInfo info(path);
    // Climbs to the first part that exists. For /a/b/c where /a/b is a file, it stops at /a/b,
    // which is then named as not a folder. The root is its own parent, which ends the loop in any
    // case.
    while (!info.exists() && info.absoluteFilePath() != info.absolutePath())
        info = QFileInfo(info.absolutePath());
    QString reason;
    if (!info.isDir())
        reason =
            QDir::toNativeSeparators(info.absoluteFilePath()) + QStringLiteral(" is not a folder");
    else
        reason = QStringLiteral("no permission to write in ") +
                 QDir::toNativeSeparators(info.absoluteFilePath());
    throw FileError(path, 0, QStringLiteral("the folder cannot be created: ") + reason);
}

QString fileDateTimeText(const QString& path) {
    requireRegularFile(path);
    const QFileInfo info(path);
    // Local time, so the text for an unchanged file differs between time zones, unlike the UTC
    // count in its fingerprint.
    return info.lastModified().toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

namespace {

constexpr qint64 kNsPerMs = 1000000;

// a / b rounded towards minus infinity, so that times before 1970 split as those after.
constexpr qint64 floorDiv(qint64 a, qint64 b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The modification time as std::filesystem gives it, in nanoseconds since 1970 UTC.
std::optional<qint64> filesystemModifiedNs(const QString& path) {
    std::error_code error;
    const auto time =
        std::filesystem::last_write_time(std::filesystem::path(path.toStdU16String()), error);
    if (error) return std::nullopt;
    // The file clock may count from another epoch than 1970, so the time is moved to the system
    // clock before it is counted.
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(system.time_since_epoch()).count();
}

}  // namespace

FileFingerprint fileFingerprint(const QString& path) {
    requireRegularFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(path, 0, QStringLiteral("cannot be opened: ") + file.errorString());
    FileFingerprint fingerprint;
    fingerprint.size = file.size();
    const qint64 ms = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    const std::optional<qint64> ns = filesystemModifiedNs(path);
    // The finer time is used only when it falls in the same millisecond: with ms 1234, 1234567890
    // ns is kept, but 1000000000 ns, cut to whole seconds, gives way to 1234000000.
    fingerprint.modifiedNs = ns && floorDiv(*ns, kNsPerMs) == ms ? *ns : ms * kNsPerMs;

    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray bytes(kChunk, Qt::Uninitialized);
    // Hashes up to kChunk bytes from the given offset; a failed seek is treated as a failed read.
    const auto add = [&](qint64 from) {
        const qint64 got = file.seek(from) ? file.read(bytes.data(), kChunk) : -1;
        if (got < 0)
            throw FileError(path, 0, QStringLiteral("cannot be read: ") + file.errorString());
        hash.addData(QByteArrayView(bytes.constData(), got));
    };
    add(0);
    // The two parts overlap in a file shorter than twice kChunk: for 100000 bytes the second
    // starts at 34464. A file of at most kChunk bytes is hashed twice from 0.
    add(std::max<qint64>(0, fingerprint.size - kChunk));
    fingerprint.ends = hash.result().toHex();
    return fingerprint;
}

// Qt's date-time stops at milliseconds, so the six digits below them are appended. Rounding down
// keeps that rest from 0 to 999999 before 1970 too: -1 splits into ms -1 and 999999, giving
// 1969-12-31T23:59:59.999999999Z.
QString utcNanosecondText(qint64 nanoseconds) {
    const qint64 ms = floorDiv(nanoseconds, kNsPerMs);
    const qint64 belowMs = nanoseconds - ms * kNsPerMs;
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone(0))
               .toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz")) +
           QStringLiteral("%1Z").arg(belowMs, 6, 10, QLatin1Char('0'));
}
