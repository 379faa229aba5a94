#include "finder/name_index.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "breeding/breeding_record.h"
#include "breeding/plain_records.h"
#include "breeding/record_reader.h"
#include "finder/name_match.h"
#include "shared/file_error.h"
#include "shared/huge_pages.h"

namespace {

// Texts are copied and folded in pieces of this many bytes: most take one.
constexpr qsizetype kCopied = PlainRecordReader::kReadableAfterText;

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
    return QString::fromLatin1(m_texts.data() + from, entry.sizes[size_t(column - 1)]);
}

inline void NameIndex::appendText(const char* data, qsizetype size, bool padded) {
    char* to = m_texts.room(size_t(size + kCopied));
    if (padded) {
        // In whole pieces, as many as the size asks for: fewer mispredicted branches than the
        // byte loop of a copy of any size.
        for (qsizetype i = 0; i < size; i += kCopied) std::memcpy(to + i, data + i, kCopied);
    } else {
        std::memcpy(to, data, size_t(size));
    }
    m_texts.resize(m_texts.size() + size_t(size));
    m_entries.back().sizes[m_filled++] = qint32(size);
}

inline void NameIndex::beginEntry(qint32 id, int chunk, const char* name, qsizetype size,
                                  bool padded) {
    m_entries.push_back({id, chunk, false, qsizetype(m_texts.size()), {}});
    m_filled = 0;
    appendText(name, size, padded);
    m_nameStart.push_back(qsizetype(m_names.size()));
    char* folded = m_names.room(size_t(size + kCopied));
    if (padded) {
        for (qsizetype i = 0; i < size; i += kCopied) foldPiece(name + i, folded + i);
    } else {
        for (qsizetype i = 0; i < size; ++i) folded[i] = foldedByte(name[i]);
    }
    m_names.resize(m_names.size() + size_t(size));
}

void NameIndex::truncate(size_t entries) {
    if (entries >= m_entries.size()) return;
    m_texts.resize(size_t(m_entries[entries].text));
    m_names.resize(size_t(m_nameStart[entries]));
    m_nameStart.resize(entries);
    m_entries.resize(entries);
}

bool NameIndex::readChunkQuickly(const QString& path, int k, PlainRecordReader& reader) {
    reader.open(path);
    PlainRecordReader::Record r;
    while (reader.next(r)) {
        beginEntry(r.id, k, r.name().data, r.name().size, true);
        appendText(r.age().data, r.age().size, true);
        appendText(r.sex().data, r.sex().size, true);
        appendText(r.sire().data, r.sire().size, true);
        appendText(r.damSire().data, r.damSire().size, true);
    }
    return !reader.stopped();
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
    // (a record of the simulation's files takes about 200 bytes) and grow if need be. All of it
    // is written once, megabytes at a time, into whole huge pages: in 4 KiB pages the page
    // faults of the new memory cost more than the reading (measured on the development machine,
    // a virtual machine).
    qint64 bytes = 0;
    for (int k = 0; k < kChunks; ++k) bytes += QFileInfo(paths.chunkFile(k)).size();
    index.m_texts.reserve(size_t(bytes + kCopied));
    index.m_names.reserve(size_t(bytes + kCopied));
    index.m_entries.reserve(size_t(bytes / 150));
    index.m_nameStart.reserve(size_t(bytes / 150) + 1);
    PlainRecordReader reader;
    for (int k = 0; k < kChunks; ++k) {
        const QString path = paths.chunkFile(k);
        const size_t first = index.m_entries.size();
        if (!index.readChunkQuickly(path, k, reader)) {
            index.truncate(first);
            index.readChunkFully(path, k);
        }
        index.markReachable(first, k);
    }
    index.m_nameStart.push_back(qsizetype(index.m_names.size()));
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
    const char* names = m_names.data();
    const char* end = names + m_names.size();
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
