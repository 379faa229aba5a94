#include "finder/name_index.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

#include "breeding/breeding_record.h"
#include "breeding/record_reader.h"
#include "finder/name_match.h"
#include "shared/file_error.h"
#include "shared/huge_pages.h"

namespace {

constexpr int kChunks = 9;
constexpr qsizetype kBlock = 256 * 1024;
// Bytes after a block's end, zero, so that the masks of a line near the end can be read whole.
constexpr qsizetype kPadding = 256;
// The field reader refuses longer fields; the quick path leaves such lines to it.
constexpr qsizetype kLongestLine = 1024 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The first c in [from, to), or nullptr.
const char* findByte(const char* from, const char* to, char c) {
    return from < to ? static_cast<const char*>(std::memchr(from, c, size_t(to - from))) : nullptr;
}

struct Field {
    const char* data;
    qsizetype size;
};

// Splits one line (without its LF) into exactly count fields as the field reader reads them, when
// the line is plain. False when the line is blank, holds a lone CR, a doubled or unclosed quote,
// ends in a comma (its next field would come from the next line), is longer than the reader
// allows, or holds another number of fields: the field reader then reads the file.
bool splitPlainLine(const char* b, const char* e, int count, Field* fields) {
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
bool plainId(const Field& f, qint32& id) {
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
bool plainIdPadded(const Field& f, qint32& id) {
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

// Texts are copied and folded in pieces of this many bytes: most take one.
constexpr qsizetype kCopied = 32;

// The fold (name_match.h) of kCopied bytes.
inline void foldPiece(const char* from, char* to) {
#if defined(__SSE2__)
    for (int i = 0; i < kCopied; i += 16) {
        // A-Z and the Latin-1 capitals (0xC0 to 0xDE but 0xD7) get the bit 0x20.
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i ascii = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('A' - 1)),
                                            _mm_cmplt_epi8(x, _mm_set1_epi8('Z' + 1)));
        // Compared as signed bytes: 0xC0 to 0xDE are -64 to -34.
        const __m128i latin =
            _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(char(0xD7))),
                             _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(char(0xBF))),
                                           _mm_cmplt_epi8(x, _mm_set1_epi8(char(0xDF)))));
        const __m128i bit = _mm_and_si128(_mm_or_si128(ascii, latin), _mm_set1_epi8(0x20));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(x, bit));
    }
#else
    for (qsizetype i = 0; i < kCopied; ++i) to[i] = foldedByte(from[i]);
#endif
}

// One bit per byte of a block for each kind of byte that a line's split looks at: bit i of
// word w stands for byte 64 * w + i.
enum ByteKind { kLf, kCr, kComma, kQuote, kBlank, kKinds };
struct MaskWord {
    quint64 of[kKinds];
};
using ByteMasks = std::vector<MaskWord>;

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

// Splits the line that begins at byte at of the block into the first want of its count fields
// by the block's masks, when its LF lies within 128 bytes and the line is so plain that the
// masks tell everything: a CR only at its end, quotes only around whole fields, no blank next to
// a field's comma or at the line's ends, no comma at its end. Gives the fields exactly as
// splitPlainLine and the line's length (without the LF); false leaves the line to
// splitPlainLine.
template <typename Bits, int count, int want>
bool splitWithMasks(const char* block, size_t at, const ByteMasks& m, Field* fields,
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
            if (n < want) to = size_t(lowestBit(commas));
            commas &= commas - 1;
        }
        if (n < want) {
            const bool quoted = b[from] == '"';
            fields[n] = {b + from + quoted, qsizetype(to - from) - 2 * quoted};
        }
        from = to + 1;
    }
    return !commas;  // else too many fields
}
// splitWithMasks for the given line of a record: its number of fields, and the fields the index
// keeps (the ID, then the name, age and sex of line 1, the sire of line 2, the dam-sire of 3).
// Lines whose LF lies within 64 bytes are split in 64 bits, which takes fewer instructions.
template <int count, int want>
inline bool splitLine(const char* block, size_t at, const ByteMasks& m, Field* fields,
                      size_t& length) {
#if defined(__SIZEOF_INT128__)
    if (bitsFrom<quint64>(m, kLf, at))
        return splitWithMasks<quint64, count, want>(block, at, m, fields, length);
    return splitWithMasks<unsigned __int128, count, want>(block, at, m, fields, length);
#else
    return splitWithMasks<quint64, count, want>(block, at, m, fields, length);
#endif
}

inline bool splitRecordLine(int lineOfRecord, const char* block, size_t at, const ByteMasks& m,
                            Field* fields, size_t& length) {
    switch (lineOfRecord) {
        case 0:
            return splitLine<4, 4>(block, at, m, fields, length);
        case 1:
        case 2:
            return splitLine<5, 2>(block, at, m, fields, length);
        default:
            return splitLine<5, 1>(block, at, m, fields, length);
    }
}

}  // namespace

QStringList NameIndex::headings() {
    return {QStringLiteral("ID"),  QStringLiteral("Name"), QStringLiteral("Age"),
            QStringLiteral("Sex"), QStringLiteral("Sire"), QStringLiteral("Dam-Sire")};
}

QString NameIndex::text(qsizetype i, Column column) const {
    const Entry& entry = m_entries[size_t(i)];
    if (column == kId) return QString::number(entry.id);
    qsizetype from = entry.text;
    for (int c = 0; c < column - 1; ++c) from += entry.sizes[size_t(c)];
    return QString::fromLatin1(m_texts.bytes.constData() + from, entry.sizes[size_t(column - 1)]);
}

inline char* NameIndex::Store::room(qsizetype size) {
    if (bytes.size() - used < size) bytes.resize(std::max(2 * bytes.size(), used + size));
    return bytes.data() + used;
}

void NameIndex::Store::close() {
    bytes.resize(used);
    bytes.squeeze();
}

inline void NameIndex::appendText(const char* data, qsizetype size, bool padded) {
    char* to = m_texts.room(size + kCopied);
    if (padded) {
        // In whole pieces, as many as the size asks for: fewer mispredicted branches than the
        // byte loop of a copy of any size.
        for (qsizetype i = 0; i < size; i += kCopied) std::memcpy(to + i, data + i, kCopied);
    } else {
        std::memcpy(to, data, size_t(size));
    }
    m_texts.used += size;
    m_entries.back().sizes[m_filled++] = qint32(size);
}

inline void NameIndex::beginEntry(qint32 id, int chunk, const char* name, qsizetype size,
                                  bool padded) {
    m_entries.push_back({id, chunk, false, m_texts.used, {}});
    m_filled = 0;
    appendText(name, size, padded);
    m_nameStart.push_back(m_names.used);
    char* folded = m_names.room(size + kCopied);
    if (padded) {
        for (qsizetype i = 0; i < size; i += kCopied) foldPiece(name + i, folded + i);
    } else {
        for (qsizetype i = 0; i < size; ++i) folded[i] = foldedByte(name[i]);
    }
    m_names.used += size;
}

void NameIndex::truncate(size_t entries) {
    if (entries >= m_entries.size()) return;
    m_texts.used = m_entries[entries].text;
    m_names.used = m_nameStart[entries];
    m_nameStart.resize(entries);
    m_entries.resize(entries);
}

struct NameIndex::Scratch {
    QByteArray buffer{kBlock + kPadding, Qt::Uninitialized};
    ByteMasks masks = ByteMasks(size_t(kBlock + kPadding) / 64 + 4);
};

bool NameIndex::readChunkQuickly(const QString& path, int k, Scratch& scratch) {
    ByteMasks& masks = scratch.masks;
    QFile file(path);
    // Unbuffered: the blocks go straight into the buffer below, with no copy in between.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    char* const block = scratch.buffer.data();
    qsizetype kept = 0;  // an unfinished line carried to the front of the buffer
    int lineOfRecord = 0;
    Field fields[5];
    qint32 id = 0;
    for (bool atEnd = false; !atEnd;) {
        const qint64 got = file.read(block + kept, kBlock - kept);
        if (got < 0) return false;
        atEnd = got == 0;
        const qsizetype end = kept + got;
        std::memset(block + end, 0, size_t(kPadding));
        fillMasks(block, size_t(end + 63) / 64 + 2, masks);
        // The masks split no line of a block with a lone CR: the plain split finds it.
        const bool byMasks = !loneCr(masks, size_t(end));
        qsizetype p = 0;
        for (;;) {
            const int count = lineOfRecord == 0 ? 4 : 5;
            qsizetype lf;
            bool split;
            if (size_t length;
                byMasks && splitRecordLine(lineOfRecord, block, size_t(p), masks, fields, length) &&
                p + qsizetype(length) < end) {
                lf = p + qsizetype(length);
                split = true;
            } else {
                const char* found = findByte(block + p, block + end, '\n');
                if (!found) {
                    if (!atEnd || p == end) break;
                    found = block + end;  // a last line without a line end
                }
                lf = found - block;
                split = splitPlainLine(block + p, found, count, fields);
            }
            // The texts are copied out as soon as their line is read: the buffer is refilled.
            if (!split || !plainIdPadded(fields[0], id)) return false;
            if (lineOfRecord == 0) {
                beginEntry(id, k, fields[1].data, fields[1].size, true);
                appendText(fields[2].data, fields[2].size, true);
                appendText(fields[3].data, fields[3].size, true);
            } else if (lineOfRecord < 3) {
                appendText(fields[1].data, fields[1].size, true);  // the sire, then the dam-sire
            }
            lineOfRecord = (lineOfRecord + 1) % 4;
            p = lf < end ? lf + 1 : end;
        }
        kept = end - p;
        if (kept == kBlock) return false;  // a line longer than the buffer
        std::memmove(block, block + p, size_t(kept));
    }
    return lineOfRecord == 0;
}

void NameIndex::readChunkFully(const QString& path, int k) {
    BreedingRecordReader reader(path);
    BreedingRecord record;
    while (reader.next(record)) {
        const QByteArray texts[5] = {record.name.toLatin1(), record.age.toLatin1(),
                                     record.sex.toLatin1(), record.sire.toLatin1(),
                                     record.damSire.toLatin1()};
        beginEntry(record.id, k, texts[0].constData(), texts[0].size(), false);
        for (int c = 1; c < 5; ++c) appendText(texts[c].constData(), texts[c].size(), false);
    }
}

void NameIndex::markReachable(size_t first, int k) {
    // IDs in ascending order cannot repeat; a set is only needed once they do not ascend.
    QSet<qint32> seen;
    bool ascending = true;
    for (size_t i = first; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (ascending && i > first && entry.id <= m_entries[i - 1].id) {
            ascending = false;
            for (size_t j = first; j < i; ++j) seen.insert(m_entries[j].id);
        }
        const bool repeated = !ascending && seen.contains(entry.id);
        if (!ascending) seen.insert(entry.id);
        entry.reachable = chunkNumber(entry.id) == k && !repeated;
    }
}

NameIndex NameIndex::read(const DataPaths& paths) {
    NameIndex index;
    // The texts are parts of the files, so room for all of their bytes is never outgrown; the
    // pages that stay unused are never touched and cost no memory. The entries are estimated
    // (a record of the simulation's files takes about 200 bytes) and grow if need be.
    qint64 bytes = 0;
    for (int k = 0; k < kChunks; ++k) bytes += QFileInfo(paths.chunkFile(k)).size();
    index.m_texts.bytes.resize(qsizetype(bytes));
    index.m_names.bytes.resize(qsizetype(bytes));
    index.m_entries.reserve(size_t(bytes / 150));
    index.m_nameStart.reserve(size_t(bytes / 150));
    // Written once, megabytes at a time: in 4 KiB pages the page faults of the new memory cost
    // more than the reading (measured on the development machine, a virtual machine).
    adviseHugePages(index.m_texts.bytes.data(), size_t(bytes));
    adviseHugePages(index.m_names.bytes.data(), size_t(bytes));
    adviseHugePages(index.m_entries.data(), index.m_entries.capacity() * sizeof(Entry));
    adviseHugePages(index.m_nameStart.data(), index.m_nameStart.capacity() * sizeof(qsizetype));
    Scratch scratch;
    for (int k = 0; k < kChunks; ++k) {
        const QString path = paths.chunkFile(k);
        const size_t first = index.m_entries.size();
        if (!index.readChunkQuickly(path, k, scratch)) {
            index.truncate(first);
            index.readChunkFully(path, k);
        }
        index.markReachable(first, k);
    }
    index.m_nameStart.push_back(index.m_names.used);
    index.m_texts.close();
    index.m_names.close();
    return index;
}

std::vector<qsizetype> NameIndex::matching(const QString& text) const {
    std::vector<qsizetype> rows;
    const std::optional<QByteArray> needle = foldedSearchText(text);
    if (!needle) return rows;
    if (needle->isEmpty()) {
        rows.resize(m_entries.size());
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = qsizetype(i);
        return rows;
    }
    const std::boyer_moore_horspool_searcher searcher(needle->cbegin(), needle->cend());
    const char* names = m_names.bytes.constData();
    const char* end = names + m_names.used;
    // Hits come in file order, so the entry that holds one is found by walking on from the
    // entry of the last hit.
    size_t row = 0;
    for (const char* from = names; from < end;) {
        const char* hit = std::search(from, end, searcher);
        if (hit == end) break;
        const qsizetype at = hit - names;
        while (m_nameStart[row + 1] <= at) ++row;
        // A hit across two names matches neither.
        if (at + needle->size() <= m_nameStart[row + 1]) {
            rows.push_back(qsizetype(row));
            from = names + m_nameStart[row + 1];
        } else {
            from = hit + 1;
        }
    }
    return rows;
}
