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
#include "shared/side_by_side.h"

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

std::pair<const NameIndex::Part*, qsizetype> NameIndex::partOf(qsizetype i) const {
    // The last part that begins at or before i; empty parts begin where the next one does.
    const auto after = std::upper_bound(m_firstOfPart.begin(), m_firstOfPart.end() - 1, i);
    const auto p = std::size_t(after - m_firstOfPart.begin()) - 1;
    return {&m_parts[p], i - m_firstOfPart[p]};
}

const NameIndex::Entry& NameIndex::entry(qsizetype i) const {
    const auto [part, at] = partOf(i);
    return part->entries[size_t(at)];
}

QString NameIndex::text(qsizetype i, Column column) const {
    const auto [part, at] = partOf(i);
    const Entry& entry = part->entries[size_t(at)];
    if (column == kId) return QString::number(entry.id);
    qsizetype from = entry.text;
    for (int c = 0; c < column - 1; ++c) from += entry.sizes[size_t(c)];
    return QString::fromLatin1(part->texts.data() + from, entry.sizes[size_t(column - 1)]);
}

inline void NameIndex::Part::appendText(const char* data, qsizetype size, bool padded) {
    char* to = texts.room(size_t(size + kCopied));
    if (padded) {
        // In whole pieces, as many as the size asks for: fewer mispredicted branches than the
        // byte loop of a copy of any size.
        for (qsizetype i = 0; i < size; i += kCopied) std::memcpy(to + i, data + i, kCopied);
    } else {
        std::memcpy(to, data, size_t(size));
    }
    texts.resize(texts.size() + size_t(size));
    entries.back().sizes[filled++] = qint32(size);
}

inline void NameIndex::Part::beginEntry(qint32 id, int chunk, const char* name, qsizetype size,
                                        bool padded) {
    entries.push_back({id, chunk, false, qsizetype(texts.size()), {}});
    filled = 0;
    appendText(name, size, padded);
    nameStart.push_back(qsizetype(names.size()));
    char* folded = names.room(size_t(size + kCopied));
    if (padded) {
        for (qsizetype i = 0; i < size; i += kCopied) foldPiece(name + i, folded + i);
    } else {
        for (qsizetype i = 0; i < size; ++i) folded[i] = foldedByte(name[i]);
    }
    names.resize(names.size() + size_t(size));
}

void NameIndex::Part::truncate(size_t count) {
    if (count >= entries.size()) return;
    texts.resize(size_t(entries[count].text));
    names.resize(size_t(nameStart[count]));
    nameStart.resize(count);
    entries.resize(count);
}

bool NameIndex::Part::readQuickly(const QString& path, int k, PlainRecordReader& reader) {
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

void NameIndex::Part::readFully(const QString& path, int k) {
    BreedingRecordReader reader(path);
    BreedingRecord record;
    while (reader.next(record)) {
        const QByteArray fields[5] = {record.name.toLatin1(), record.age.toLatin1(),
                                      record.sex.toLatin1(), record.sire.toLatin1(),
                                      record.damSire.toLatin1()};
        beginEntry(record.id, k, fields[0].constData(), fields[0].size(), false);
        for (int c = 1; c < 5; ++c) appendText(fields[c].constData(), fields[c].size(), false);
    }
}

void NameIndex::Part::markReachable(size_t first, int k) {
    // IDs in ascending order cannot repeat; a set is only needed once they do not ascend.
    QSet<qint32> seen;
    bool ascending = true;
    for (size_t i = first; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        if (ascending && i > first && entry.id <= entries[i - 1].id) {
            ascending = false;
            for (size_t j = first; j < i; ++j) seen.insert(entries[j].id);
        }
        const bool repeated = !ascending && seen.contains(entry.id);
        if (!ascending) seen.insert(entry.id);
        entry.reachable = chunkNumber(entry.id) == k && !repeated;
    }
}

void NameIndex::Part::reserve(qint64 bytes) {
    // The texts are parts of the files, so room for all of their bytes is never outgrown; the
    // pages that stay unused are never touched and cost no memory. The entries are estimated
    // (a record of the simulation's files takes about 200 bytes) and grow if need be.
    texts.reserve(size_t(bytes + kCopied));
    names.reserve(size_t(bytes + kCopied));
    entries.reserve(size_t(bytes / 150));
    nameStart.reserve(size_t(bytes / 150) + 1);
}

void NameIndex::Part::readChunk(const QString& path, int k, PlainRecordReader& reader) {
    const size_t first = entries.size();
    if (!readQuickly(path, k, reader)) {
        truncate(first);
        readFully(path, k);
    }
    markReachable(first, k);
}

void NameIndex::Part::close() { nameStart.push_back(qsizetype(names.size())); }

NameIndex NameIndex::read(const DataPaths& paths) {
    NameIndex index;
    QStringList files;
    for (int k = 0; k < kChunks; ++k) files << paths.chunkFile(k);
    const std::vector<FileRun> runs = sideBySideRuns(files);
    index.m_parts.resize(runs.size());
    workSideBySide(runs.size(), [&](std::size_t r) {
        Part& part = index.m_parts[r];
        part.reserve(runs[r].bytes);
        PlainRecordReader reader;
        for (qsizetype j = 0; j < runs[r].files.size(); ++j)
            part.readChunk(runs[r].files[j], runs[r].first + int(j), reader);
        part.close();
    });
    for (const Part& part : index.m_parts)
        index.m_firstOfPart.push_back(index.m_firstOfPart.back() + qsizetype(part.entries.size()));
    return index;
}

std::vector<qsizetype> NameIndex::matching(const QString& text) const {
    std::vector<qsizetype> rows;
    const std::optional<QByteArray> needle = foldedSearchText(text);
    if (!needle) return rows;
    if (needle->isEmpty()) {
        rows.resize(size_t(size()));
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = qsizetype(i);
        return rows;
    }
    const std::boyer_moore_horspool_searcher searcher(needle->cbegin(), needle->cend());
    for (size_t p = 0; p < m_parts.size(); ++p) {
        const Part& part = m_parts[p];
        const char* names = part.names.data();
        const char* end = names + part.names.size();
        const qsizetype first = m_firstOfPart[p];
        // Hits come in file order, so the entry that holds one is found by walking on from the
        // entry of the last hit.
        size_t row = 0;
        for (const char* from = names; from < end;) {
            const char* hit = std::search(from, end, searcher);
            if (hit == end) break;
            const qsizetype at = hit - names;
            while (part.nameStart[row + 1] <= at) ++row;
            // A hit across two names matches neither.
            if (at + needle->size() <= part.nameStart[row + 1]) {
                rows.push_back(first + qsizetype(row));
                from = names + part.nameStart[row + 1];
            } else {
                from = hit + 1;
            }
        }
    }
    return rows;
}
