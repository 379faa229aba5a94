#include "breeding/chunk_split.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <bit>
#include <cstring>
#include <filesystem>
#if (defined(__SSE2__) && defined(__x86_64__)) || defined(_M_X64)
#include <emmintrin.h>
#define QUORVANE_SPLIT_SSE2 1
#endif
#include <limits>
#include <memory>

#include "breeding/breeding_record.h"
#include "shared/file_error.h"
#include "shared/platform.h"
#include "shared/text_files.h"
#include "shared/whole_file.h"

std::optional<QString> readStoredStamp(const QString& stampPath, bool* closed) {
    if (closed) *closed = false;
    if (!fileExists(stampPath)) return std::nullopt;
    TextReader reader(stampPath);
    QByteArray stamp;
    if (reader.atEnd()) return QString();
    // The first character counts even when it is a comma; a missing closing comma ends the
    // stamp at the end of the file rather than reading past it.
    char c = reader.readChar();
    for (;;) {
        stamp += c;
        if (reader.atEnd()) break;
        c = reader.readChar();
        if (c == ',') {
            if (closed) *closed = true;
            break;
        }
    }
    return QString::fromLatin1(stamp);
}

void writeStamp(const QString& stampPath, const QString& stamp) {
    writeWholeFile(stampPath, stamp.toLatin1() + ',');
}

QString cutRecordFile(const DataPaths& paths) {
    return paths.chunkDir() + QStringLiteral("/cut-from.txt");
}

QByteArray cutRecordText(const QString& stamp, const FileFingerprint& fingerprint) {
    return "Quorvane chunks cut from breeding.txt\r\nstamp: " + stamp.toLatin1() +
           "\r\nsize: " + QByteArray::number(fingerprint.size) +
           "\r\nmodified (UTC): " + utcNanosecondText(fingerprint.modifiedNs).toLatin1() +
           "\r\nfirst and last 64 KiB (SHA-256): " + fingerprint.ends + "\r\n";
}

namespace {

const QByteArray kReplacing = QByteArrayLiteral("Quorvane chunks being replaced\r\n");

void writeRecord(const DataPaths& paths, const QByteArray& text) {
    writeWholeFile(cutRecordFile(paths), text);
}

}  // namespace

void writeCutRecord(const DataPaths& paths, const QString& stamp,
                    const FileFingerprint& fingerprint) {
    writeRecord(paths, cutRecordText(stamp, fingerprint));
}

void writeReplacingRecord(const DataPaths& paths) { writeRecord(paths, kReplacing); }

bool chunksBeingReplaced(const DataPaths& paths) {
    try {
        const std::optional<QByteArray> record = readCutRecord(paths);
        return record && *record == kReplacing;
    } catch (const FileError&) {
        return false;
    }
}

std::optional<QByteArray> readCutRecord(const DataPaths& paths) {
    const QString path = cutRecordFile(paths);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return std::nullopt;
    requireRegularFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, 0, QStringLiteral("cannot be opened: ") + file.errorString());
    // A record is a few hundred bytes; anything much longer is no record.
    constexpr qint64 kMost = 4096;
    const QByteArray bytes = file.read(kMost + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, 0, QStringLiteral("cannot be read: ") + file.errorString());
    if (bytes.size() > kMost) throw FileError(path, 0, QStringLiteral("is too long for a record"));
    return bytes;
}

namespace {

constexpr qsizetype kBufferSize = 1024 * 1024;
constexpr qsizetype kDirectWrite = 64 * 1024;
constexpr qint64 kFirstChunkLines = 39996;
constexpr qint64 kChunkLines = 40000;
#if defined(QUORVANE_SPLIT_SSE2)
inline __m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// One bit per byte of the 64 bytes at p that equal c.
inline quint64 blockMask(const char* p, char c) {
    const __m128i needle = _mm_set1_epi8(c);
    const auto part = [&](int k) {
        return static_cast<quint64>(
            static_cast<quint16>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(p + 16 * k), needle))));
    };
    return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
}

constexpr qsizetype kStretch = 255 * 16;  // the most that 8-bit counters can count

// The line ends in the kStretch bytes at p when every one of them is a CRLF, or -1. Reads the
// byte before p and the byte after the stretch.
inline qint64 crlfLines(const char* p) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    __m128i counts = _mm_setzero_si128();
    __m128i other = _mm_setzero_si128();
    for (qsizetype k = 0; k < kStretch; k += 16) {
        const __m128i lfs = _mm_cmpeq_epi8(load(p + k), lf);
        const __m128i crsBefore = _mm_cmpeq_epi8(load(p + k - 1), cr);
        const __m128i crs = _mm_cmpeq_epi8(load(p + k), cr);
        const __m128i lfsAfter = _mm_cmpeq_epi8(load(p + k + 1), lf);
        counts = _mm_sub_epi8(counts, lfs);
        other = _mm_or_si128(
            other, _mm_or_si128(_mm_andnot_si128(crsBefore, lfs), _mm_andnot_si128(lfsAfter, crs)));
    }
    if (_mm_movemask_epi8(other) != 0) return -1;
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
}
#endif

// The first CR or LF in [i, end) of b, or end.
inline qsizetype findLineEnd(const char* b, qsizetype i, qsizetype end) {
    const void* lf = std::memchr(b + i, '\n', end - i);
    const qsizetype lfAt = lf ? static_cast<const char*>(lf) - b : end;
    const void* cr = std::memchr(b + i, '\r', lfAt - i);
    return cr ? static_cast<const char*>(cr) - b : lfAt;
}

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
        requireRegularFile(breedingPath);
        if (!m_in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw FileError(m_inPath, 0, QStringLiteral("cannot be opened: ") + m_in.errorString());
    }

    // Creates the file at path; errors name the chunk file it is to become.
    void create(const QString& path, const QString& chunkPath) {
        m_outPath = chunkPath;
        // A new file rather than the old one truncated: a file system may write a truncated
        // file out at once when it is closed. A failure shows when the file is created.
        QFile::remove(path);
        ignoreFileSizeSignal();
        m_out.setFileName(path);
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

    // Copies up to count lines; fewer when the breeding file ends first. A line ends as the
    // field reader ends it: at an LF, a CRLF or a lone CR.
    void copyLines(qint64 count) {
        qint64 done = 0;
        while (done < count) {
            // A CR as the last byte waits for the next byte, which tells whether an LF follows.
            const bool crWaits = m_end - m_pos == 1 && m_inBuffer[m_end - 1] == '\r' && !m_eof;
            if ((m_pos == m_end || crWaits) && !fill()) {
                if (m_pos < m_end) {
                    // The file ends in a lone CR: that ends the last line.
                    put("\r\n", 2);
                    m_pos = m_end;
                    m_partial = false;
                    ++m_lines;
                    ++done;
                } else if (m_partial) {
                    // A last line without a line end still gets one.
                    put("\r\n", 2);
                    m_partial = false;
                    ++m_lines;
                    ++done;
                }
                return;
            }
            const char* b = m_inBuffer.get();
            qsizetype run = m_pos;  // bytes from here on are not yet put
            qsizetype p = m_pos;    // scanned up to here; every line end before p is counted
            // The line end at i, which is a CR or an LF; false when a CR at the buffer's end
            // must wait for the next byte.
            const auto endLine = [&](qsizetype i) {
                if (b[i] == '\r') {
                    if (i + 1 == m_end) return false;
                    if (b[i + 1] == '\n') {
                        p = i + 1;  // the LF ends the line
                        return true;
                    }
                    put(b + run, i + 1 - run);
                    put("\n", 1);
                    run = i + 1;
                } else {
                    const bool crlf = i > 0 ? b[i - 1] == '\r' : m_previous == '\r';
                    if (!crlf) {
                        put(b + run, i - run);
                        put("\r\n", 2);
                        run = i + 1;
                    }
                }
                p = i + 1;
                ++m_lines;
                ++done;
                return true;
            };
#if defined(QUORVANE_SPLIT_SSE2)
            // Stretches of CRLF lines short of the last line wanted are only counted, about
            // 4 KiB at a time; then 64 bytes at a time, and only a block that holds a line end
            // other than CRLF, or the last line wanted, is taken line by line. Each test also
            // looks at the byte after its bytes, so a CR at their end is seen with its LF.
            qsizetype blocksUntil = 0;  // a stretch that holds the last line is taken by blocks
            while (done < count && m_end - p > 64) {
                if (!m_otherSeen && p >= blocksUntil && p > 0 && m_end - p > kStretch) {
                    const qint64 lines = crlfLines(b + p);
                    if (lines < 0) {
                        m_otherSeen = true;
                    } else if (lines < count - done) {
                        done += lines;
                        m_lines += lines;
                        p += kStretch;
                        continue;
                    } else {
                        blocksUntil = p + kStretch;
                    }
                }
                const quint64 lfs = blockMask(b + p, '\n');
                const quint64 crs = blockMask(b + p, '\r');
                const bool crBefore = p > 0 ? b[p - 1] == '\r' : m_previous == '\r';
                const bool lfAfter = b[p + 64] == '\n';
                const quint64 bareLf = lfs & ~((crs << 1) | quint64(crBefore));
                const quint64 loneCr = crs & ~((lfs >> 1) | (quint64(lfAfter) << 63));
                const int lines = std::popcount(lfs);
                if ((bareLf | loneCr) == 0 && lines < count - done) {
                    done += lines;
                    m_lines += lines;
                    p += 64;
                    continue;
                }
                const qsizetype block = p;
                for (quint64 bits = lfs | loneCr; bits != 0 && done < count; bits &= bits - 1)
                    endLine(block + std::countr_zero(bits));
                if (done < count) p = block + 64;
            }
#endif
            while (done < count) {
                const qsizetype i = findLineEnd(b, p, m_end);
                if (i == m_end) {
                    p = m_end;
                    break;
                }
                if (!endLine(i)) {
                    p = i;  // the CR is read again with the next buffer
                    break;
                }
            }
            put(b + run, p - run);
            // Only a lone CR is ever left as the last byte before p; it ended its line.
            if (p > m_pos) m_partial = b[p - 1] != '\n' && b[p - 1] != '\r';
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
    bool m_eof = false;
    bool m_otherSeen = false;  // the file has other line ends than CRLF: stretches would not pay
    qint64 m_lines = 0;        // lines copied so far, for messages

    // Keeps the unread bytes [m_pos, m_end), moved to the buffer's start, and reads more after
    // them. False when nothing more could be read.
    bool fill() {
        if (m_pos > 0) m_previous = m_inBuffer[m_pos - 1];
        const qsizetype kept = m_end - m_pos;
        if (kept > 0) std::memmove(m_inBuffer.get(), m_inBuffer.get() + m_pos, kept);
        m_pos = 0;
        m_end = kept;
        const qint64 got = m_in.read(m_inBuffer.get() + kept, kBufferSize - kept);
        if (got < 0)
            throw FileError(m_inPath, m_lines + 1,
                            QStringLiteral("cannot be read: ") + m_in.errorString());
        m_end += got;
        m_eof = got == 0;
        return got > 0;
    }

    void put(const char* data, qsizetype size) {
        if (size == 0) return;
        if (m_outSize + size > kBufferSize) flush();
        // Long runs of unchanged lines go straight from the input buffer to the file.
        if (m_outSize == 0 && size >= kDirectWrite) {
            writeOut(data, size);
            return;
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
        writeWhole(m_out, m_outPath, data, size);
    }
};

}  // namespace

QString newChunkFile(const DataPaths& paths, int k) {
    return paths.chunkFile(k) + QStringLiteral(".new");
}

void writeNewChunks(const DataPaths& paths, const std::function<void(int)>& progress) {
    const auto report = [&progress](int value) {
        if (progress) progress(value);
    };
    if (!folderExists(paths.chunkDir())) createFolder(paths.chunkDir());
    try {
        Splitter splitter(paths.breedingFile());
        for (int k = 0; k < kChunks; ++k) {
            splitter.create(newChunkFile(paths, k), paths.chunkFile(k));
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
    } catch (...) {
        removeNewChunks(paths);
        throw;
    }
}

void removeNewChunks(const DataPaths& paths) {
    for (int k = 0; k < kChunks; ++k) QFile::remove(newChunkFile(paths, k));
}

QString earlierChunkDir(const DataPaths& paths) {
    return paths.chunkDir() + QStringLiteral("/earlier");
}

QString earlierChunkFile(const DataPaths& paths, int k) {
    return earlierChunkDir(paths) + QStringLiteral("/file") + QString::number(k);
}

QString earlierMarkFile(const DataPaths& paths) {
    return earlierChunkDir(paths) + QStringLiteral("/kept.txt");
}

void markEarlierChunks(const DataPaths& paths) {
    removeEarlierChunks(paths);
    // A file another program still holds open stays on some systems: taken for one put aside by
    // this cut, it would be compared in place of the chunk it is not.
    for (int k = 0; k < kChunks; ++k)
        if (QFileInfo::exists(earlierChunkFile(paths, k)) ||
            QFileInfo(earlierChunkFile(paths, k)).isSymLink())
            throw FileError(earlierChunkFile(paths, k), 0, QStringLiteral("cannot be removed"));
    if (!QDir().mkpath(earlierChunkDir(paths)))
        throw FileError(earlierChunkDir(paths), 0, QStringLiteral("cannot be created"));
    writeWholeFile(earlierMarkFile(paths),
                   QByteArrayLiteral("Quorvane: the chunks of the earlier export, kept until "
                                     "the list of what the new one brought is made\r\n"));
}

bool earlierChunksMarked(const DataPaths& paths) {
    return QFileInfo(earlierMarkFile(paths)).isFile();
}

bool earlierChunksKept(const DataPaths& paths) {
    if (!earlierChunksMarked(paths)) return false;
    for (int k = 0; k < kChunks; ++k)
        if (!QFileInfo(earlierChunkFile(paths, k)).isFile()) return false;
    return true;
}

void removeEarlierChunks(const DataPaths& paths) {
    // The mark first: what is left without it is no longer taken for a kept export.
    QFile::remove(earlierMarkFile(paths));
    for (int k = 0; k < kChunks; ++k) QFile::remove(earlierChunkFile(paths, k));
    QDir().rmdir(earlierChunkDir(paths));
}

void moveNewChunks(const DataPaths& paths, int* moved, const std::function<void(int)>& movedOne,
                   bool keepEarlier) {
    if (moved) *moved = 0;
    for (int k = 0; k < kChunks; ++k) {
        try {
            // A rename would put the chunk in place of a FIFO or a device as well.
            requireWritableTarget(paths.chunkFile(k));
        } catch (const FileError& e) {
            removeNewChunks(paths);
            const QString why = e.problem().section(QStringLiteral(": "), 1);
            throw FileError(paths.chunkFile(k), 0, QStringLiteral("cannot be replaced: ") + why);
        }
        std::error_code error;
        // The old chunk goes aside first, unless an earlier try of this cut put it there: a
        // chunk's old file is then always the one aside or, while none is, the one in place.
        const QFileInfo old(paths.chunkFile(k));
        if (keepEarlier && !QFileInfo::exists(earlierChunkFile(paths, k)) && old.isFile()) {
            std::filesystem::rename(paths.chunkFile(k).toStdWString(),
                                    earlierChunkFile(paths, k).toStdWString(), error);
            if (error) {
                removeNewChunks(paths);
                throw FileError(paths.chunkFile(k), 0,
                                QStringLiteral("cannot be put aside: ") +
                                    QString::fromLocal8Bit(error.message().c_str()));
            }
        }
        // A rename within the folder replaces the old file in one step.
        std::filesystem::rename(newChunkFile(paths, k).toStdWString(),
                                paths.chunkFile(k).toStdWString(), error);
        if (error) {
            // The old chunk back in its place, so that a failure on the first leaves all nine.
            if (keepEarlier && !QFileInfo::exists(paths.chunkFile(k))) {
                std::error_code back;
                std::filesystem::rename(earlierChunkFile(paths, k).toStdWString(),
                                        paths.chunkFile(k).toStdWString(), back);
            }
            removeNewChunks(paths);
            throw FileError(paths.chunkFile(k), 0,
                            QStringLiteral("cannot be replaced: ") +
                                QString::fromLocal8Bit(error.message().c_str()));
        }
        if (moved) *moved = k + 1;
        if (movedOne) movedOne(k);
    }
}

void splitBreedingFile(const DataPaths& paths, const std::function<void(int)>& progress) {
    writeNewChunks(paths, progress);
    moveNewChunks(paths);
}

int chunkOfLine(qint64 line) {
    if (line <= kFirstChunkLines) return 0;
    const qint64 k = 1 + (line - kFirstChunkLines - 1) / kChunkLines;
    return k >= kChunks - 1 ? kChunks - 1 : static_cast<int>(k);
}
