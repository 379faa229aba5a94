#include "shared/field_reader.h"

#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/bit_count.h"
#include "shared/file_error.h"
#include "shared/text_files.h"

namespace {

constexpr qsizetype kChunk = 64 * 1024;
constexpr qsizetype kMaxField = 1024 * 1024;
// Bytes kept readable after the data, so that a scan may look at 128 bytes at once.
constexpr qsizetype kPad = 128;

// The bytes that end an unquoted field.
constexpr std::array<bool, 256> makeStops() {
    std::array<bool, 256> stops{};
    stops[','] = stops['\n'] = stops['\r'] = true;
    return stops;
}
[[maybe_unused]] constexpr std::array<bool, 256> kStops = makeStops();

bool isBlank(char c) { return c == ' ' || c == '\t'; }

#if defined(__SSE2__) && defined(__SIZEOF_INT128__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
#define QUORVANE_LINE_MASKS 1
// One bit per byte of up to 128 bytes.
using Mask = unsigned __int128;
inline int lowestBit(Mask m) {
    const auto low = static_cast<quint64>(m);
    return low ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<quint64>(m >> 64));
}
template <class M>
bool bitAt(M m, int bit) {
    return static_cast<bool>((m >> bit) & 1);
}
inline int bitCount(Mask m) {
    return ::bitCount(static_cast<quint64>(m)) + ::bitCount(static_cast<quint64>(m >> 64));
}
inline int lowestBit(quint64 m) { return std::countr_zero(m); }

// Whether the line at s holds count fields, from the masks of its bytes before the line end:
// commas, quotes and the line itself. False also when it cannot tell.
template <class M>
bool lineFields(const char* s, M line, M commas, M quotes, int count) {
    while (quotes != 0) {
        // A quote is special only where a field begins, after a comma and blanks.
        const int quote = lowestBit(quotes);
        int before = quote - 1;
        while (before >= 0 && isBlank(s[before])) --before;
        if (before >= 0 && s[before] != ',') {
            quotes &= quotes - 1;
            continue;
        }
        const M after = quotes & ~((M(2) << quote) - 1);
        if (after == 0) return false;  // closed on a later line, or never
        const int close = lowestBit(after);
        // Doubled quotes or text after the closing quote: field by field.
        if (bitAt(line, close + 1) && !bitAt(commas, close + 1)) return false;
        commas &= ~(((M(1) << close) - 1) & ~((M(2) << quote) - 1));
        quotes &= ~((M(2) << close) - 1);
    }
    return bitCount(commas) == count - 1;
}

inline unsigned bytesEqual(__m128i v, char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}
#endif

// The first comma or line end in [i, end) of b, or end. May read up to kPad bytes past end.
inline qsizetype findStop(const char* b, qsizetype i, qsizetype end) {
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (i < end) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return qMin(i + std::countr_zero(static_cast<unsigned>(mask)), end);
        i += 16;
    }
    return end;
#else
    while (i < end && !kStops[static_cast<unsigned char>(b[i])]) ++i;
    return i;
#endif
}

QString shown(const char* data, qsizetype size) {
    constexpr qsizetype kShown = 40;
    QString text = QString::fromLatin1(data, qMin(size, kShown));
    if (size > kShown) text += QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

FieldReader::FieldReader(const QString& path) : m_path(path), m_file(path) {
    requireRegularFile(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(m_path, 0, QStringLiteral("cannot be opened: ") + m_file.errorString());
    m_buffer.resize(kChunk + kPad);
}

bool FieldReader::more(qsizetype keepFrom) {
    const qsizetype kept = m_end - keepFrom;
    if (keepFrom > 0) {
        if (kept > 0) std::memmove(m_buffer.data(), m_buffer.constData() + keepFrom, kept);
        m_bufferOffset += keepFrom;
        m_pos -= keepFrom;
        m_end = kept;
    }
    if (m_eof) return false;
    // The buffer grows only while one field is longer than what is left of it.
    if (m_buffer.size() - kPad - m_end < kChunk / 2) m_buffer.resize(m_end + kChunk + kPad);
    const qint64 got = m_file.read(m_buffer.data() + m_end, m_buffer.size() - kPad - m_end);
    if (got < 0)
        throw FileError(m_path, m_line, QStringLiteral("cannot be read: ") + m_file.errorString());
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_end += got;
    const char last = m_buffer.at(m_end - 1);
    m_endsInLineEnd = last == '\n' || last == '\r';
    return true;
}

bool FieldReader::skipSeparators() {
    for (;;) {
        const char* b = m_buffer.constData();
        while (m_pos < m_end) {
            const char c = b[m_pos];
            if (isBlank(c)) {
                ++m_pos;
            } else if (c == '\n') {
                ++m_pos;
                ++m_line;
            } else if (c == '\r') {
                ++m_pos;
                ++m_line;
                if (m_pos == m_end && !more(m_pos)) return false;
                b = m_buffer.constData();
                if (b[m_pos] == '\n') ++m_pos;
            } else {
                return true;
            }
        }
        if (!more(m_pos)) return false;
    }
}

void FieldReader::finishField(qsizetype i, qsizetype& keepFrom) {
    if (i >= m_end) {
        m_pos = m_end;
        return;
    }
    const char c = m_buffer.at(i);
    m_pos = i + 1;
    if (c == ',') return;
    ++m_line;
    if (c != '\r') return;
    if (m_pos == m_end) {
        const qsizetype shift = keepFrom;
        const bool gotMore = more(keepFrom);
        keepFrom -= shift;
        if (!gotMore) return;
    }
    if (m_buffer.at(m_pos) == '\n') ++m_pos;
}

FieldReader::Field FieldReader::readField(const char* target) {
    if (!skipSeparators()) throwAtEnd(target);
    m_fieldLine = m_line;
    const auto tooLong = [this] {
        return FileError(m_path, m_fieldLine,
                         QStringLiteral("a field is longer than 1 MiB (a quote not closed?)"));
    };
    // Offsets below count from start, which a refill of the buffer moves to 0.
    qsizetype start = m_pos;
    // The offset from start of the comma or line end at or after n, refilling as needed.
    const auto stopFrom = [&](qsizetype n) {
        const qsizetype from = n;
        for (;;) {
            const char* b = m_buffer.constData() + start;
            const qsizetype limit = m_end - start;
            n = findStop(b, n, limit);
            // Checked at every refill, so a field is never buffered far past the limit.
            if (n - from > kMaxField) throw tooLong();
            if (n < limit) return n;
            const bool gotMore = more(start);
            start = 0;
            if (!gotMore) return n;
        }
    };

    if (m_buffer.at(start) != '"') {
        const qsizetype n = stopFrom(0);
        qsizetype size = n;
        while (size > 0 && isBlank(m_buffer.at(start + size - 1))) --size;
        finishField(start + n, start);
        return {m_buffer.constData() + start, size};
    }

    // Quoted: find the closing quote, passing over doubled ones.
    bool doubled = false;
    qsizetype close = 1;
    for (;;) {
        // The bytes between the quotes so far, doubled quotes counted as two.
        if (close - 1 > kMaxField) throw tooLong();
        const char* b = m_buffer.constData() + start;
        const qsizetype limit = m_end - start;
        const void* quote = std::memchr(b + close, '"', limit - close);
        if (quote) {
            close = static_cast<const char*>(quote) - b;
            if (close + 1 == limit) {
                // The byte after the quote decides whether it is doubled.
                if (more(start)) {
                    start = 0;
                    continue;
                }
                start = 0;
                break;
            }
            if (b[close + 1] != '"') break;
            doubled = true;
            close += 2;
            continue;
        }
        close = limit;
        if (close - 1 > kMaxField) throw tooLong();
        if (!more(start))
            throw FileError(
                m_path, m_fieldLine,
                QStringLiteral("a quoted field is not closed before the end of the file"));
        start = 0;
    }
    if (close - 1 > kMaxField) throw tooLong();
    {
        const char* b = m_buffer.constData() + start;
        for (qsizetype k = 1; k < close; ++k) {
            if (b[k] == '\n' || (b[k] == '\r' && b[k + 1] != '\n')) ++m_line;
        }
    }
    // Whatever follows the closing quote up to the next comma or line end is ignored.
    const qsizetype n = stopFrom(close + 1);
    finishField(start + n, start);
    const char* content = m_buffer.constData() + start + 1;
    const qsizetype size = close - 1;
    if (!doubled) return {content, size};
    m_unquoted.clear();
    for (qsizetype k = 0; k < size; ++k) {
        m_unquoted += content[k];
        if (content[k] == '"') ++k;
    }
    return {m_unquoted.constData(), m_unquoted.size()};
}

bool FieldReader::fastField(Field& field) {
    const char* b = m_buffer.constData();
    const qsizetype i = m_pos;
    if (i >= m_end) return false;
    const char first = b[i];
    if (isBlank(first) || first == '\n' || first == '\r') return false;
    qsizetype contentEnd;
    qsizetype stop;
    if (first == '"') {
        const void* quote = std::memchr(b + i + 1, '"', m_end - i - 1);
        if (!quote) return false;
        contentEnd = static_cast<const char*>(quote) - b;
        stop = contentEnd + 1;
        // Doubled quotes, line ends inside or text after the quote take the full path.
        if (stop >= m_end || (b[stop] != ',' && b[stop] != '\n' && b[stop] != '\r')) return false;
        for (qsizetype k = i + 1; k < contentEnd; ++k)
            if (b[k] == '\n' || b[k] == '\r') return false;
        field = {b + i + 1, contentEnd - i - 1};
    } else {
        stop = findStop(b, i, m_end);
        if (stop >= m_end) return false;
        contentEnd = stop;
        while (contentEnd > i && isBlank(b[contentEnd - 1])) --contentEnd;
        field = {b + i, contentEnd - i};
    }
    if (stop - i > kMaxField) return false;  // readField reports it
    const char c = b[stop];
    if (c == ',') {
        m_pos = stop + 1;
    } else if (c == '\n') {
        m_pos = stop + 1;
        ++m_line;
    } else {
        if (stop + 1 >= m_end) return false;  // whether an LF follows is not known yet
        m_pos = stop + 1 + (b[stop + 1] == '\n' ? 1 : 0);
        ++m_line;
    }
    m_fieldLine = m_line - (c == ',' ? 0 : 1);
    return true;
}

bool FieldReader::skipLine(int count) {
    const char* b = m_buffer.constData();
    const qsizetype i = m_pos;
    if (i >= m_end) return false;
    const char first = b[i];
    if (isBlank(first) || first == '\n' || first == '\r') return false;
#if defined(QUORVANE_LINE_MASKS)
    {
        // A line that ends within 128 bytes is taken from bit masks alone.
        // Bit n of each mask stands for byte n; x86 is little-endian, so the 16-bit masks of
        // the blocks, laid side by side, are the 128-bit masks.
        quint16 commaBits[8] = {}, quoteBits[8] = {}, crBits[8] = {};
        int lf = -1;
        const qsizetype available = m_end - i;
        int block = 0;
        if (available >= 64) {
            // Most lines end within 64 bytes: those are read with no branch on their length.
            quint16 lfBits[4];
            for (; block < 4; ++block) {
                const __m128i v =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 16 * block));
                commaBits[block] = bytesEqual(v, ',');
                quoteBits[block] = bytesEqual(v, '"');
                crBits[block] = bytesEqual(v, '\r');
                lfBits[block] = bytesEqual(v, '\n');
            }
            quint64 lfs;
            std::memcpy(&lfs, lfBits, sizeof lfs);
            if (lfs != 0) lf = std::countr_zero(lfs);
        }
        for (; lf < 0 && block < 8 && 16 * block < available; ++block) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 16 * block));
            commaBits[block] = bytesEqual(v, ',');
            quoteBits[block] = bytesEqual(v, '"');
            crBits[block] = bytesEqual(v, '\r');
            unsigned lfs = bytesEqual(v, '\n');
            if (available - 16 * block < 16) lfs &= (1u << (available - 16 * block)) - 1;
            if (lfs != 0) {
                lf = 16 * block + std::countr_zero(lfs);
                break;
            }
        }
        Mask commas, quotes, crs;
        std::memcpy(&commas, commaBits, sizeof commas);
        std::memcpy(&quotes, quoteBits, sizeof quotes);
        std::memcpy(&crs, crBits, sizeof crs);
        if (lf >= 0) {
            Mask line = (Mask(1) << lf) - 1;  // the bytes before the LF
            crs &= line;
            if (crs != 0) {
                // Only the CR of a CRLF; a lone CR ends a line of its own.
                if (crs != Mask(1) << (lf - 1)) return false;
                line &= ~crs;
            }
            commas &= line;
            quotes &= line;
            const bool fields = lf < 64 ? lineFields<quint64>(b + i, quint64(line), quint64(commas),
                                                              quint64(quotes), count)
                                        : lineFields<Mask>(b + i, line, commas, quotes, count);
            if (!fields) return false;
            // A comma just before the line end would send the last field to the next line.
            qsizetype last = i + lf - 1;
            if (b[last] == '\r') --last;
            while (isBlank(b[last])) --last;
            if (b[last] == ',') return false;
            m_pos = i + lf + 1;
            m_fieldLine = m_line;
            ++m_line;
            return true;
        }
    }
#endif
    // A longer line: one pass up to the LF, then the quotes one by one.
    qsizetype lf = -1;
    int commas = 0;
    int crs = 0;
    bool quotes = false;
    for (qsizetype k = i; k < m_end; ++k) {
        const char c = b[k];
        if (c == '\n') {
            lf = k;
            break;
        }
        commas += c == ',';
        crs += c == '\r';
        quotes = quotes || c == '"';
    }
    if (lf < 0 || lf - i > kMaxField) return false;  // a long field: field by field
    const qsizetype lineEnd = b[lf - 1] == '\r' ? lf - 1 : lf;
    if (crs != (lineEnd < lf ? 1 : 0)) return false;
    if (quotes) {
        commas = 0;
        qsizetype k = i;
        for (;;) {
            const void* found = std::memchr(b + k, '"', lineEnd - k);
            const qsizetype quote = found ? static_cast<const char*>(found) - b : lineEnd;
            for (; k < quote; ++k) commas += b[k] == ',';
            if (quote == lineEnd) break;
            qsizetype before = quote - 1;
            while (before >= i && isBlank(b[before])) --before;
            if (before >= i && b[before] != ',') {
                k = quote + 1;
                continue;
            }
            const void* closing = std::memchr(b + quote + 1, '"', lineEnd - quote - 1);
            if (!closing) return false;
            k = static_cast<const char*>(closing) - b + 1;
            if (k < lineEnd && b[k] != ',') return false;
        }
    }
    if (commas != count - 1) return false;
    qsizetype last = lineEnd - 1;
    while (isBlank(b[last])) --last;
    if (b[last] == ',') return false;
    m_pos = lf + 1;
    m_fieldLine = m_line;
    ++m_line;
    return true;
}

void FieldReader::skipFields(int count) {
    // The usual case, the rest of a line, in one step; the result is the same field by field.
    if (count > 1 && skipLine(count)) return;
    Field field;
    for (; count > 0; --count) {
        if (!fastField(field)) readField("field");
    }
}

qint64 FieldReader::readNumber(qint64 lo, qint64 hi, const char* target) {
    {
        // The usual ID: digits and a comma, read in place.
        const char* b = m_buffer.constData();
        qsizetype k = m_pos;
        const bool negative = k < m_end && b[k] == '-';
        if (negative) ++k;
        const qsizetype digits = k;
        qint64 value = 0;
        while (k < m_end && k - digits < 18 && static_cast<unsigned>(b[k] - '0') < 10)
            value = value * 10 + (b[k++] - '0');
        if (k > digits && k < m_end && b[k] == ',') {
            if (negative) value = -value;
            if (value >= lo && value <= hi) {
                m_fieldLine = m_line;
                m_pos = k + 1;
                return value;
            }
        }
    }
    Field field;
    if (!fastField(field)) field = readField(target);
    const char* p = field.data;
    const char* e = p + field.size;
    while (p < e && isBlank(*p)) ++p;
    while (e > p && isBlank(e[-1])) --e;
    if (p == e) return 0;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (p == e)
        throw FileError(m_path, m_fieldLine,
                        shown(field.data, field.size) + QStringLiteral(" is not a whole number"));
    qint64 value = 0;
    bool tooBig = false;
    for (; p < e; ++p) {
        if (*p < '0' || *p > '9')
            throw FileError(
                m_path, m_fieldLine,
                shown(field.data, field.size) + QStringLiteral(" is not a whole number"));
        value = value * 10 + (*p - '0');
        if (value > hi + 1) {
            tooBig = true;
            value = hi + 1;
        }
    }
    if (negative) value = -value;
    if (tooBig || value < lo || value > hi)
        throw FileError(m_path, m_fieldLine,
                        shown(field.data, field.size) + QStringLiteral(" does not fit a ") +
                            QLatin1String(target) + QStringLiteral(" (%1 to %2)").arg(lo).arg(hi));
    return value;
}

void FieldReader::throwAtEnd(const char* target) const {
    const qint64 size = m_bufferOffset + m_end;
    const qint64 lastLine = size == 0 ? 0 : m_line - (m_endsInLineEnd ? 1 : 0);
    throw FileError(
        m_path, lastLine,
        QStringLiteral("the file ends where a %1 was expected").arg(QLatin1String(target)));
}

bool FieldReader::atEnd() { return !skipSeparators(); }

QString FieldReader::readText() {
    Field field;
    if (!fastField(field)) field = readField("text");
    return QString::fromLatin1(field.data, field.size);
}

QByteArrayView FieldReader::readBytes() {
    Field field;
    if (!fastField(field)) field = readField("text");
    return {field.data, field.size};
}

qint16 FieldReader::readInt16() {
    return static_cast<qint16>(readNumber(-32768, 32767, "16-bit whole number"));
}

qint32 FieldReader::readInt32() {
    return static_cast<qint32>(readNumber(-2147483648LL, 2147483647LL, "32-bit whole number"));
}

void FieldReader::skip() { skipFields(1); }

void FieldReader::seek(qint64 position, qint64 line) {
    if (!m_file.seek(position))
        throw FileError(m_path, line, QStringLiteral("cannot be read: ") + m_file.errorString());
    m_bufferOffset = position;
    m_pos = m_end = 0;
    m_eof = false;
    m_line = line;
}
