#include "breeding/plain_records.h"

#include <algorithm>
#include <cstring>

#include "shared/text_files.h"

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

enum ByteKind { kLf, kCr, kComma, kQuote, kBlank, kKinds };

// One bit per byte of a block for each kind of byte that a line's split looks at: bit i of
// word w stands for byte 64 * w + i.
struct PlainRecordReader::Masks {
    quint64 of[kKinds];
};

namespace {

using Text = PlainRecordReader::Text;

constexpr qsizetype kBlock = 256 * 1024;
// Bytes after a block's end, zero, so that the masks of a line near the end can be read whole
// and a text may be read in pieces past its end.
constexpr qsizetype kPadding = 256;
static_assert(kPadding >= 128 + PlainRecordReader::kReadableAfterText);
// The field reader refuses longer fields; such lines are left to it.
constexpr qsizetype kLongestLine = 1024 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The first c in [from, to), or nullptr.
const char* findByte(const char* from, const char* to, char c) {
    return from < to ? static_cast<const char*>(std::memchr(from, c, size_t(to - from))) : nullptr;
}

// Splits one line (without its LF) into exactly count fields as the field reader reads them, when
// the line is plain. False when the line is blank, holds a lone CR, a doubled or unclosed quote,
// ends in a comma (its next field would come from the next line), is longer than the reader
// allows, or holds another number of fields: the field reader then reads the file.
bool splitPlainLine(const char* b, const char* e, int count, Text* fields) {
    if (e > b && e[-1] == '\r') --e;
    if (e - b > kLongestLine || findByte(b, e, '\r')) return false;
    const char* p = b;
    while (p < e && isBlank(*p)) ++p;
    if (p == e) return false;
    for (int n = 0;; ++n) {
        if (n == count) return false;
        const char* comma;
        if (*p == '"') {
            const char* close = findByte(p + 1, e, '"');
            if (!close || (close + 1 < e && close[1] == '"')) return false;
            fields[n] = {p + 1, close - p - 1};
            // Anything between the closing quote and the comma is not part of the field.
            comma = findByte(close + 1, e, ',');
        } else {
            comma = findByte(p, e, ',');
            const char* end = comma ? comma : e;
            while (end > p && isBlank(end[-1])) --end;
            fields[n] = {p, end - p};
        }
        if (!comma) return n + 1 == count;
        p = comma + 1;
        while (p < e && isBlank(*p)) ++p;
        if (p == e) return false;
    }
}

// An ID written as plain digits; anything else (a sign, blanks, an empty or long field) is left
// to the field reader.
bool plainId(const Text& f, qint32& id) {
    if (f.size < 1 || f.size > 9) return false;
    qint32 value = 0;
    for (qsizetype i = 0; i < f.size; ++i) {
        const char c = f.data[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    id = value;
    return true;
}

// plainId for a field that may be read 8 bytes from its start (it lies in a padded block),
// without a loop, whose exit would often be mispredicted.
bool plainIdPadded(const Text& f, qint32& id) {
    if (f.size < 1 || f.size > 8) return plainId(f, id);
    quint64 v;
    std::memcpy(&v, f.data, 8);
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) return plainId(f, id);
    // The field's bytes, the bytes after it made '0'.
    const quint64 keep = f.size == 8 ? ~quint64(0) : (quint64(1) << (8 * f.size)) - 1;
    constexpr quint64 kZeros = 0x3030303030303030;
    v = (v & keep) | (kZeros & ~keep);
    // Every byte a digit: high nibble 3, low nibble at most 9.
    constexpr quint64 kHigh = 0xF0F0F0F0F0F0F0F0;
    if ((v & kHigh) != kZeros || ((v + 0x0606060606060606) & kHigh) != kZeros) return false;
    // The digits moved to the last bytes, zeros before them, then combined pairwise.
    v = (v & 0x0F0F0F0F0F0F0F0F) << (8 * (8 - f.size));
    v = (v * 2561) >> 8 & 0x00FF00FF00FF00FF;
    v = (v * 6553601) >> 16 & 0x0000FFFF0000FFFF;
    v = (v * 42949672960001) >> 32;
    id = qint32(v);
    return true;
}

using ByteMasks = std::vector<PlainRecordReader::Masks>;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The bits of the bytes of v (32 of them) that equal c.
__attribute__((target("avx2"), always_inline)) inline quint64 bytesEqual(__m256i v, char c) {
    return quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c))));
}

__attribute__((target("avx2"))) void fillMasksAvx2(const char* data, size_t words, ByteMasks& m) {
    for (size_t w = 0; w < words; ++w) {
        quint64* of = m[w].of;
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 64 * w));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 64 * w + 32));
        of[kLf] = bytesEqual(a, '\n') | bytesEqual(b, '\n') << 32;
        of[kCr] = bytesEqual(a, '\r') | bytesEqual(b, '\r') << 32;
        of[kComma] = bytesEqual(a, ',') | bytesEqual(b, ',') << 32;
        of[kQuote] = bytesEqual(a, '"') | bytesEqual(b, '"') << 32;
        of[kBlank] = bytesEqual(a, ' ') | bytesEqual(a, '\t') |
                     (bytesEqual(b, ' ') | bytesEqual(b, '\t')) << 32;
    }
}

inline quint64 bytesEqual(__m128i v, char c) {
    return quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}

void fillMasksSse2(const char* data, size_t words, ByteMasks& m) {
    for (size_t w = 0; w < words; ++w) {
        quint64* of = m[w].of;
        std::fill(of, of + kKinds, 0);
        for (int i = 0; i < 64; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 64 * w + i));
            of[kLf] |= bytesEqual(v, '\n') << i;
            of[kCr] |= bytesEqual(v, '\r') << i;
            of[kComma] |= bytesEqual(v, ',') << i;
            of[kQuote] |= bytesEqual(v, '"') << i;
            of[kBlank] |= (bytesEqual(v, ' ') | bytesEqual(v, '\t')) << i;
        }
    }
}

// The masks of the first words 64-byte words of data.
void fillMasks(const char* data, size_t words, ByteMasks& m) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        fillMasksAvx2(data, words, m);
    else
        fillMasksSse2(data, words, m);
}
#else
void fillMasks(const char* data, size_t words, ByteMasks& m) {
    for (size_t w = 0; w < words; ++w) {
        quint64* of = m[w].of;
        std::fill(of, of + kKinds, 0);
        for (int i = 0; i < 64; ++i) {
            const char c = data[64 * w + i];
            of[kLf] |= quint64(c == '\n') << i;
            of[kCr] |= quint64(c == '\r') << i;
            of[kComma] |= quint64(c == ',') << i;
            of[kQuote] |= quint64(c == '"') << i;
            of[kBlank] |= quint64(isBlank(c)) << i;
        }
    }
}
#endif

// The bits of the kind's mask from bit at on: 64 of them, or 128.
template <typename B>
inline B bitsFrom(const ByteMasks& m, ByteKind kind, size_t at) {
    const size_t w = at / 64;
    const unsigned s = at % 64;
    const quint64 w0 = m[w].of[kind], w1 = m[w + 1].of[kind];
    // Shifted in two steps, so that nothing of the next word comes in when s is 0.
    const quint64 low = w0 >> s | (w1 << 1) << (63 - s);
    if constexpr (sizeof(B) == 8) {
        return low;
    } else {
        const quint64 high = w1 >> s | (m[w + 2].of[kind] << 1) << (63 - s);
        return B(high) << 64 | low;
    }
}

// The lowest set bit of b, which has one; without a branch, which would often be mispredicted.
template <typename B>
inline int lowestBit(B b) {
    const quint64 low = quint64(b);
    if constexpr (sizeof(B) == 8) {
        return __builtin_ctzll(low);
    } else {
        const bool inLow = low != 0;
        return __builtin_ctzll(inLow ? low : quint64(b >> 64)) + (inLow ? 0 : 64);
    }
}

// True when a CR of the block's first size bytes, but for its last byte (whose LF may come
// with the next block), is not followed by an LF.
bool loneCr(const ByteMasks& m, size_t size) {
    if (size < 2) return false;
    const size_t words = (size - 2) / 64 + 1;
    quint64 lone = 0;
    for (size_t w = 0; w < words; ++w)
        lone |= m[w].of[kCr] & ~(m[w].of[kLf] >> 1 | m[w + 1].of[kLf] << 63) &
                (w + 1 < words ? ~quint64(0) : ~quint64(0) >> (63 - (size - 2) % 64));
    return lone != 0;
}

// Splits the line that begins at byte at of the block into its count fields by the block's
// masks, when its LF lies within 128 bytes and the line is so plain that the
// masks tell everything: a CR only at its end, quotes only around whole fields, no blank next to
// a field's comma or at the line's ends, no comma at its end. Gives the fields exactly as
// splitPlainLine and the line's length (without the LF); false leaves the line to
// splitPlainLine.
template <typename Bits, int count>
bool splitWithMasks(const char* block, size_t at, const ByteMasks& m, Text* fields,
                    size_t& length) {
    const Bits lf = bitsFrom<Bits>(m, kLf, at);
    if (!lf) return false;
    const Bits lfBit = lf & (~lf + 1);
    length = size_t(lowestBit(lfBit));
    // The bit of the line's end: its CR when it has one, else its LF. (The block holds no other
    // CR: see loneCr.)
    const Bits endBit = length && block[at + length - 1] == '\r' ? lfBit >> 1 : lfBit;
    const Bits line = endBit - 1;
    const Bits last = endBit >> 1;
    Bits commas = bitsFrom<Bits>(m, kComma, at) & line;
    if (!line || (commas & last)) return false;
    if (Bits quotes = bitsFrom<Bits>(m, kQuote, at) & line) {
        // Quotes pair up, each pair around a whole field: opening where a field begins, closing
        // where it ends; the commas between them are the field's.
        Bits inside = 0, opens = 0, closes = 0;
        while (quotes) {
            const Bits open = quotes & (~quotes + 1);
            quotes ^= open;
            const Bits close = quotes & (~quotes + 1);
            if (!close) return false;
            quotes ^= close;
            inside |= close - open;
            opens |= open;
            closes |= close;
        }
        commas &= ~inside;
        if ((opens & ~(commas << 1 | 1)) || (closes & ~(commas >> 1 | last))) return false;
    }
    // Blanks around an unquoted field are not part of it: such lines go the long way.
    if (bitsFrom<Bits>(m, kBlank, at) & (commas << 1 | commas >> 1 | 1 | last)) return false;
    const char* b = block + at;
    const size_t e = size_t(lowestBit(endBit));
    size_t from = 0;
#pragma GCC unroll 5
    for (int n = 0; n < count; ++n) {
        size_t to = e;
        if (n + 1 < count) {
            if (!commas) return false;  // too few fields
            to = size_t(lowestBit(commas));
            commas &= commas - 1;
        }
        const bool quoted = b[from] == '"';
        fields[n] = {b + from + quoted, qsizetype(to - from) - 2 * quoted};
        from = to + 1;
    }
    return !commas;  // else too many fields
}
// splitWithMasks for a line of count fields. Lines whose LF lies within 64 bytes are split in 64 bits, which takes fewer instructions.
template <int count>
inline bool splitLine(const char* block, size_t at, const ByteMasks& m, Text* fields,
                      size_t& length) {
#if defined(__SIZEOF_INT128__)
    if (bitsFrom<quint64>(m, kLf, at))
        return splitWithMasks<quint64, count>(block, at, m, fields, length);
    return splitWithMasks<unsigned __int128, count>(block, at, m, fields, length);
#else
    return splitWithMasks<quint64, count>(block, at, m, fields, length);
#endif
}

inline bool splitRecordLine(int lineOfRecord, const char* block, size_t at, const ByteMasks& m,
                            Text* fields, size_t& length) {
    if (lineOfRecord == 0) return splitLine<4>(block, at, m, fields, length);
    return splitLine<5>(block, at, m, fields, length);
}

}  // namespace

PlainRecordReader::PlainRecordReader()
    : m_buffer(kBlock + kPadding, Qt::Uninitialized),
      m_masks(size_t(kBlock + kPadding) / 64 + 4) {}

PlainRecordReader::~PlainRecordReader() = default;

void PlainRecordReader::open(const QString& path) {
    m_file.close();
    m_file.setFileName(path);
    m_pos = m_end = 0;
    m_eof = false;
    // A folder, FIFO or device is left to the record reader, which names the problem (opening a
    // FIFO would wait for a writer). Unbuffered: the blocks go straight into the buffer.
    m_state = fileExists(path) && m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) &&
                      refill()
                  ? State::Reading
                  : State::Stopped;
}

bool PlainRecordReader::refill() {
    char* const block = m_buffer.data();
    const qsizetype kept = m_end - m_pos;
    if (kept == kBlock) return false;  // a record longer than the buffer
    std::memmove(block, block + m_pos, size_t(kept));
    m_pos = 0;
    m_end = kept;
    // Reads until the block is full or the file ends: a record is split only once all of it
    // may be in the block.
    while (m_end < kBlock && !m_eof) {
        const qint64 got = m_file.read(block + m_end, kBlock - m_end);
        if (got < 0) return false;
        m_eof = got == 0;
        m_end += qsizetype(got);
    }
    std::memset(block + m_end, 0, size_t(kPadding));
    fillMasks(block, size_t(m_end + 63) / 64 + 2, m_masks);
    // The masks split no line of a block with a lone CR: the plain split finds it.
    m_byMasks = !loneCr(m_masks, size_t(m_end));
    return true;
}

PlainRecordReader::Split PlainRecordReader::splitRecord(Record& record) {
    const char* const block = m_buffer.constData();
    qsizetype p = m_pos;
    if (p == m_end) return m_eof ? Split::End : Split::NeedMore;
    for (int line = 0; line < 4; ++line) {
        Text* fields = record.fields[line];
        qsizetype lf;
        if (size_t length;
            m_byMasks && splitRecordLine(line, block, size_t(p), m_masks, fields, length) &&
            p + qsizetype(length) < m_end) {
            lf = p + qsizetype(length);
        } else {
            const char* found = findByte(block + p, block + m_end, '\n');
            if (!found) {
                if (!m_eof) return Split::NeedMore;
                if (p == m_end) return Split::Stop;  // a record cut short
                found = block + m_end;               // a last line without a line end
            }
            lf = found - block;
            if (!splitPlainLine(block + p, found, line == 0 ? 4 : 5, fields)) return Split::Stop;
        }
        qint32 id;
        if (!plainIdPadded(fields[0], id)) return Split::Stop;
        if (line == 0) record.id = id;
        p = lf < m_end ? lf + 1 : m_end;
    }
    m_pos = p;
    return Split::Record;
}

bool PlainRecordReader::next(Record& record) {
    while (m_state == State::Reading) {
        switch (splitRecord(record)) {
            case Split::Record:
                return true;
            case Split::End:
                m_state = State::Done;
                break;
            case Split::Stop:
                m_state = State::Stopped;
                break;
            case Split::NeedMore:
                if (!refill()) m_state = State::Stopped;
                break;
        }
    }
    if (m_state != State::Reading) m_file.close();
    return false;
}
