#include "breeding/chunk_split.h"

#include <QFile>
#include <cstring>
#include <limits>
#include <memory>

#include "shared/file_error.h"
#include "shared/text_files.h"

std::optional<QString> readStoredStamp(const QString& stampPath) {
    if (!fileExists(stampPath)) return std::nullopt;
    TextReader reader(stampPath);
    QByteArray stamp;
    if (reader.atEnd()) return QString();
    // The first character counts even when it is a comma; a missing closing comma ends the
    // stamp at the end of the file rather than reading past it.
    char c = reader.readChar();
    do {
        stamp += c;
        if (reader.atEnd()) break;
        c = reader.readChar();
    } while (c != ',');
    return QString::fromLatin1(stamp);
}

void writeStamp(const QString& stampPath, const QString& stamp) {
    TextWriter writer(stampPath);
    writer.write(stamp.toLatin1() + ',');
    writer.close();
}

namespace {

constexpr qsizetype kBufferSize = 1024 * 1024;
constexpr qint64 kFirstChunkLines = 39996;
constexpr qint64 kChunkLines = 40000;
constexpr int kChunks = 9;

// Copies lines from the breeding file to one chunk file at a time. Bytes are moved in runs
// between the line ends that need no change, so a CRLF file is copied without touching each
// line; only an LF line end gets its CR added.
class Splitter {
public:
    explicit Splitter(const QString& breedingPath)
        : m_inPath(breedingPath),
          m_in(breedingPath),
          m_inBuffer(new char[kBufferSize]),
          m_outBuffer(new char[kBufferSize]) {
        if (!m_in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw FileError(m_inPath, 0, QStringLiteral("cannot be opened: ") + m_in.errorString());
    }

    void create(const QString& chunkPath) {
        m_outPath = chunkPath;
        m_out.setFileName(chunkPath);
        if (!m_out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw FileError(m_outPath, 0,
                            QStringLiteral("cannot be created: ") + m_out.errorString());
    }

    void closeChunk() {
        flush();
        m_out.close();
        if (m_out.error() != QFileDevice::NoError)
            throw FileError(m_outPath, 0,
                            QStringLiteral("cannot be written: ") + m_out.errorString());
    }

    // Copies up to count lines; fewer when the breeding file ends first.
    void copyLines(qint64 count) {
        qint64 done = 0;
        while (done < count) {
            if (m_pos == m_end && !fill()) {
                if (m_partial) {
                    // A last line without a line end still gets one; a lone CR there is taken
                    // as the line end.
                    if (m_previous == '\r')
                        put("\n", 1);
                    else
                        put("\r\n", 2);
                    m_partial = false;
                    ++m_lines;
                }
                return;
            }
            const char* b = m_inBuffer.get();
            qsizetype run = m_pos;
            qsizetype p = m_pos;
            while (done < count) {
                const void* found = std::memchr(b + p, '\n', m_end - p);
                if (!found) {
                    p = m_end;
                    break;
                }
                const qsizetype lf = static_cast<const char*>(found) - b;
                const bool crlf = lf > 0 ? b[lf - 1] == '\r' : m_previous == '\r';
                if (!crlf) {
                    put(b + run, lf - run);
                    put("\r\n", 2);
                    run = lf + 1;
                }
                p = lf + 1;
                m_partial = false;
                ++m_lines;
                ++done;
            }
            put(b + run, p - run);
            if (p > m_pos && b[p - 1] != '\n') m_partial = true;
            m_pos = p;
        }
    }

private:
    QString m_inPath;
    QFile m_in;
    QString m_outPath;
    QFile m_out;
    std::unique_ptr<char[]> m_inBuffer;
    std::unique_ptr<char[]> m_outBuffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qsizetype m_outSize = 0;
    char m_previous = 0;     // the last byte of the previous input buffer
    bool m_partial = false;  // bytes of an unfinished line are already copied
    qint64 m_lines = 0;      // lines copied so far, for messages

    bool fill() {
        if (m_end > 0) m_previous = m_inBuffer[m_end - 1];
        const qint64 got = m_in.read(m_inBuffer.get(), kBufferSize);
        if (got < 0)
            throw FileError(m_inPath, m_lines + 1,
                            QStringLiteral("cannot be read: ") + m_in.errorString());
        m_pos = 0;
        m_end = got;
        return got > 0;
    }

    void put(const char* data, qsizetype size) {
        if (size == 0) return;
        if (m_outSize + size > kBufferSize) {
            flush();
            if (size >= kBufferSize) {
                writeOut(data, size);
                return;
            }
        }
        std::memcpy(m_outBuffer.get() + m_outSize, data, size);
        m_outSize += size;
    }

    void flush() {
        writeOut(m_outBuffer.get(), m_outSize);
        m_outSize = 0;
    }

    void writeOut(const char* data, qsizetype size) {
        if (size == 0) return;
        if (m_out.write(data, size) != size)
            throw FileError(m_outPath, 0,
                            QStringLiteral("cannot be written: ") + m_out.errorString());
    }
};

}  // namespace

void splitBreedingFile(const DataPaths& paths, const std::function<void(int)>& progress) {
    const auto report = [&progress](int value) {
        if (progress) progress(value);
    };
    if (!folderExists(paths.chunkDir())) createFolder(paths.chunkDir());
    Splitter splitter(paths.breedingFile());
    for (int k = 0; k < kChunks; ++k) {
        splitter.create(paths.chunkFile(k));
        if (k == 0) report(2);
        if (k == kChunks - 1) {
            // The last chunk takes the rest; its four-line groups need no count of their own.
            splitter.copyLines(std::numeric_limits<qint64>::max());
            report(100);
        } else {
            splitter.copyLines(k == 0 ? kFirstChunkLines : kChunkLines);
        }
        splitter.closeChunk();
        if (k < kChunks - 1) report(11 * k + 11);
    }
}
