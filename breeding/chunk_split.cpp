#include "breeding/chunk_split.h"

#include <QFile>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>
#include <memory>

#include "shared/file_error.h"
#include "shared/text_files.h"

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
    TextWriter writer(stampPath);
    writer.write(stamp.toLatin1() + ',');
    writer.close();
}

namespace {

constexpr qsizetype kBufferSize = 1024 * 1024;
constexpr qsizetype kDirectWrite = 64 * 1024;
constexpr qint64 kFirstChunkLines = 39996;
constexpr qint64 kChunkLines = 40000;
constexpr int kChunks = 9;

#if defined(__SSE2__)
// One bit per byte of the 64 bytes at p that equal c.
inline quint64 blockMask(const char* p, char c) {
    const __m128i needle = _mm_set1_epi8(c);
    const auto part = [&](int k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        return static_cast<quint64>(
            static_cast<quint16>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, needle))));
    };
    return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
}

constexpr qsizetype kStretch = 255 * 16;  // the most that 8-bit counters can count

// The LFs in the kStretch bytes at p, which all have a CR before them, or -1 when one has not.
// Reads the byte before p.
inline qint64 crlfLines(const char* p) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    __m128i counts = _mm_setzero_si128();
    __m128i bare = _mm_setzero_si128();
    for (qsizetype k = 0; k < kStretch; k += 16) {
        const __m128i lfs =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), lf);
        const __m128i crs =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k - 1)), cr);
        counts = _mm_sub_epi8(counts, lfs);
        bare = _mm_or_si128(bare, _mm_andnot_si128(crs, lfs));
    }
    if (_mm_movemask_epi8(bare) != 0) return -1;
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
}

// Without a popcnt instruction to rely on, the compiler would call a library routine.
inline int bitCount(quint64 x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}
#endif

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
        // A new file rather than the old one truncated: a file system may write a truncated
        // file out at once when it is closed. A failure shows when the file is created.
        QFile::remove(chunkPath);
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
            qsizetype run = m_pos;  // bytes from here on are not yet put
            qsizetype p = m_pos;    // scanned up to here
            // Ends the line at the LF at lf; an LF without its CR gets one.
            const auto endLine = [&](qsizetype lf) {
                const bool crlf = lf > 0 ? b[lf - 1] == '\r' : m_previous == '\r';
                if (!crlf) {
                    put(b + run, lf - run);
                    put("\r\n", 2);
                    run = lf + 1;
                }
                p = lf + 1;
                ++m_lines;
                ++done;
            };
#if defined(__SSE2__)
            // Stretches of CRLF lines short of the last line wanted are only counted, about
            // 4 KiB at a time; then 64 bytes at a time, and only a block that holds an LF
            // without a CR or the last line wanted is taken line by line.
            qsizetype blocksUntil = 0;  // a stretch that holds the last line is taken by blocks
            while (done < count && m_end - p >= 64) {
                if (!m_bareSeen && p >= blocksUntil && p > 0 && m_end - p >= kStretch) {
                    const qint64 lines = crlfLines(b + p);
                    if (lines < 0) {
                        m_bareSeen = true;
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
                const bool crBefore = p > 0 ? b[p - 1] == '\r' : m_previous == '\r';
                const quint64 bare = lfs & ~((blockMask(b + p, '\r') << 1) | quint64(crBefore));
                const int lines = bitCount(lfs);
                if (bare == 0 && lines < count - done) {
                    done += lines;
                    m_lines += lines;
                    p += 64;
                    continue;
                }
                const qsizetype block = p;
                for (quint64 bits = lfs; bits != 0 && done < count; bits &= bits - 1)
                    endLine(block + __builtin_ctzll(bits));
                if (done < count) p = block + 64;
            }
#endif
            while (done < count) {
                const void* found = std::memchr(b + p, '\n', m_end - p);
                if (!found) {
                    p = m_end;
                    break;
                }
                endLine(static_cast<const char*>(found) - b);
            }
            put(b + run, p - run);
            m_partial = b[p - 1] != '\n';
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
    char m_previous = 0;      // the last byte of the previous input buffer
    bool m_partial = false;   // bytes of an unfinished line are already copied
    bool m_bareSeen = false;  // the file has LF line ends: counting stretches would not pay
    qint64 m_lines = 0;       // lines copied so far, for messages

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

int chunkOfLine(qint64 line) {
    if (line <= kFirstChunkLines) return 0;
    const qint64 k = 1 + (line - kFirstChunkLines - 1) / kChunkLines;
    return k >= kChunks - 1 ? kChunks - 1 : static_cast<int>(k);
}
