#include "finder/name_index.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <functional>

#include "breeding/breeding_record.h"
#include "breeding/record_reader.h"
#include "finder/name_match.h"
#include "shared/file_error.h"
#include "shared/huge_pages.h"

namespace {

constexpr int kChunks = 9;
constexpr qsizetype kBlock = 256 * 1024;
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
    return QString::fromLatin1(m_texts.constData() + from, entry.sizes[size_t(column - 1)]);
}

void NameIndex::appendText(const char* data, qsizetype size) {
    m_texts.append(data, size);
    m_entries.back().sizes[m_filled++] = qint32(size);
}

void NameIndex::beginEntry(qint32 id, int chunk, const char* name, qsizetype size) {
    m_entries.push_back({id, chunk, false, m_texts.size(), {}});
    m_filled = 0;
    appendText(name, size);
    const qsizetype nameAt = m_names.size();
    m_names.append(name, size);
    char* folded = m_names.data();
    for (qsizetype i = nameAt; i < m_names.size(); ++i) folded[i] = foldedByte(folded[i]);
    m_nameStart.push_back(nameAt);
}

void NameIndex::truncate(size_t entries) {
    if (entries >= m_entries.size()) return;
    m_texts.truncate(m_entries[entries].text);
    m_names.truncate(m_nameStart[entries]);
    m_nameStart.resize(entries);
    m_entries.resize(entries);
}

bool NameIndex::readChunkQuickly(const QString& path, int k) {
    QFile file(path);
    // Unbuffered: the blocks go straight into the buffer below, with no copy in between.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    QByteArray buffer(kBlock, Qt::Uninitialized);
    qsizetype kept = 0;  // an unfinished line carried to the front of the buffer
    int lineOfRecord = 0;
    Field fields[5];
    qint32 id = 0;
    for (bool atEnd = false; !atEnd;) {
        const qint64 got = file.read(buffer.data() + kept, buffer.size() - kept);
        if (got < 0) return false;
        atEnd = got == 0;
        const char* p = buffer.constData();
        const char* end = p + kept + got;
        for (;;) {
            const char* lf = findByte(p, end, '\n');
            if (!lf) {
                if (!atEnd || p == end) break;
                lf = end;  // a last line without a line end
            }
            // The texts are copied out as soon as their line is read: the buffer is refilled.
            if (!splitPlainLine(p, lf, lineOfRecord == 0 ? 4 : 5, fields) ||
                !plainId(fields[0], id))
                return false;
            if (lineOfRecord == 0) {
                beginEntry(id, k, fields[1].data, fields[1].size);
                appendText(fields[2].data, fields[2].size);
                appendText(fields[3].data, fields[3].size);
            } else if (lineOfRecord < 3) {
                appendText(fields[1].data, fields[1].size);  // the sire, then the dam-sire
            }
            lineOfRecord = (lineOfRecord + 1) % 4;
            p = lf < end ? lf + 1 : end;
        }
        kept = end - p;
        if (kept == buffer.size()) return false;  // a line longer than the buffer
        std::memmove(buffer.data(), p, size_t(kept));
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
        beginEntry(record.id, k, texts[0].constData(), texts[0].size());
        for (int c = 1; c < 5; ++c) appendText(texts[c].constData(), texts[c].size());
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
    // Room for what a file of horses like the simulation's holds, so that the stores grow once:
    // a record of about 200 bytes keeps about 50 of them.
    qint64 bytes = 0;
    for (int k = 0; k < kChunks; ++k) bytes += QFileInfo(paths.chunkFile(k)).size();
    index.m_texts.reserve(qsizetype(bytes / 4));
    index.m_names.reserve(qsizetype(bytes / 10));
    index.m_entries.reserve(size_t(bytes / 150));
    index.m_nameStart.reserve(size_t(bytes / 150));
    // Written once, megabytes at a time: in 4 KiB pages the page faults of the new memory cost
    // more than the reading (measured on the development machine, a virtual machine).
    adviseHugePages(index.m_texts.data(), size_t(index.m_texts.capacity()));
    adviseHugePages(index.m_names.data(), size_t(index.m_names.capacity()));
    adviseHugePages(index.m_entries.data(), index.m_entries.capacity() * sizeof(Entry));
    adviseHugePages(index.m_nameStart.data(), index.m_nameStart.capacity() * sizeof(qsizetype));
    for (int k = 0; k < kChunks; ++k) {
        const QString path = paths.chunkFile(k);
        const size_t first = index.m_entries.size();
        if (!index.readChunkQuickly(path, k)) {
            index.truncate(first);
            index.readChunkFully(path, k);
        }
        index.markReachable(first, k);
    }
    index.m_nameStart.push_back(index.m_names.size());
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
    const char* names = m_names.constData();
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
