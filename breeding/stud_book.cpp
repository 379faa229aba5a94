#include "breeding/stud_book.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "breeding/chunk_split.h"
#include "breeding/name_match.h"
#include "breeding/record_reader.h"

namespace {

// A hash of a short text from its bytes taken eight at a time, for the table of repeated texts:
// most are a few words long, so a general-purpose hash would cost more than the search.
quint32 textHash(QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    quint64 h = quint64(left) * 0x9E3779B97F4A7C15ULL;
    const auto mix = [&h](quint64 word) {
        h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 29;
    };
    for (; left >= 8; p += 8, left -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        mix(word);
    }
    if (left > 0) {
        // The last one to seven bytes, as four, two and one.
        quint64 word = 0;
        int shift = 0;
        if (left & 4) {
            quint32 four;
            std::memcpy(&four, p, 4);
            word = four;
            p += 4;
            shift = 32;
        }
        if (left & 2) {
            quint16 two;
            std::memcpy(&two, p, 2);
            word |= quint64(two) << shift;
            p += 2;
            shift += 16;
        }
        if (left & 1) word |= quint64(uchar(*p)) << shift;
        mix(word);
    }
    return quint32(h ^ (h >> 32));
}

}  // namespace

// m_start always holds one entry more than there are texts, so an empty table has the single end
// 0. The slot count must stay a power of two, because hash & mask picks the slot.
NameTable::NameTable() : m_start{0}, m_slots(1024) {}

qint32 NameTable::find(QByteArrayView bytes) const {
    const quint32 hash = textHash(bytes);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.name < 0 || (slot.hash == hash && this->bytes(slot.name) == bytes))
            return slot.name;
    }
}

qint32 NameTable::find(const QString& text) const {
    // Checked before toLatin1(), which cannot keep such characters and could turn the text into
    // one that the table does hold.
    for (QChar c : text)
        if (c.unicode() > 0xFF) return -1;
    return find(QByteArrayView(text.toLatin1()));
}

qint32 NameTable::add(QByteArrayView bytes) {
    const quint32 hash = textHash(bytes);
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    // The hash kept in the slot spares comparing the bytes of other names.
    for (; m_slots[i].name >= 0; i = (i + 1) & mask)
        if (m_slots[i].hash == hash && this->bytes(m_slots[i].name) == bytes)
            return m_slots[i].name;
    const qint32 name = size();
    m_bytes.append(bytes);
    m_start.push_back(m_bytes.size());
    m_slots[i] = {hash, name};
    // At most half the slots in use keeps the searches short.
    if (2 * size_t(size()) > m_slots.size()) grow();
    return name;
}

// Doubles the slots and places each name again by its stored hash; the names are distinct, so no
// bytes are compared. From 1024 slots, the 513th name brings this on, as 2 * 513 = 1026 is more
// than 1024.
void NameTable::grow() {
    std::vector<Slot> old(2 * m_slots.size());
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.name < 0) continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].name >= 0) i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void NameTable::foldAll() const {
    const qsizetype from = m_folded.size();
    if (from == m_bytes.size()) return;
    m_folded.resize(m_bytes.size());
    const char* in = m_bytes.constData();
    char* out = m_folded.data();
    for (qsizetype k = from; k < m_bytes.size(); ++k) out[k] = foldedByte(in[k]);
}

void NameTable::squeeze() {
    m_bytes.squeeze();
    m_start.shrink_to_fit();
}

std::optional<std::vector<bool>> NameTable::containing(const QString& text) const {
    const std::optional<QByteArray> needle = foldedSearchText(text);
    if (!needle) return std::nullopt;
    foldAll();
    std::vector<bool> found(size_t(size()), needle->isEmpty());
    if (needle->isEmpty()) return found;
    // One search through every folded text; a hit across two texts matches neither.
    const std::boyer_moore_horspool_searcher searcher(needle->cbegin(), needle->cend());
    const char* all = m_folded.constData();
    const char* end = all + m_folded.size();
    size_t name = 0;
    for (const char* from = all; from < end;) {
        const char* hit = std::search(from, end, searcher);
        if (hit == end) break;
        const qint64 at = hit - all;
        while (m_start[name + 1] <= at) ++name;
        if (at + needle->size() <= m_start[name + 1]) {
            found[name] = true;
            from = all + m_start[name + 1];
        } else {
            from = hit + 1;
        }
    }
    return found;
}

qint64 NameTable::memoryBytes() const {
    return m_bytes.capacity() + m_folded.capacity() +
           qint64(m_start.capacity() * sizeof(qint64) + m_slots.capacity() * sizeof(Slot));
}

// With the four sex texts in the table from the start, isFemale() and isMale() compare indexes
// instead of texts. matching() does not list them by themselves, as it goes by the names of
// records.
StudBook::StudBook() {
    m_problemOfChunk.fill(-1);
    m_mare = m_names.add("Mare");
    m_filly = m_names.add("Filly");
    m_horse = m_names.add("Horse");
    m_colt = m_names.add("Colt");
}

template <class ChunkOf>
std::optional<FileError> StudBook::readFile(const QString& path, ChunkOf chunkOf) {
    std::optional<BreedingRecordReader> opened;
    try {
        BreedingRecordReader& reader = opened.emplace(path);
        qint32 id = 0;
        std::array<qint32, kRecordTexts> texts{};
        // A sire's own sire, dam-sire and sire's sire, and a dam-sire's sire, are facts of that
        // stallion: each is first compared with what followed the same name last time.
        std::array<std::vector<qint32>, kRecordTexts> after;
        const auto keyOf = [](RecordText t) {
            return t == kDamSiresSire                                              ? kDamSire
                   : t == kSiresSire || t == kSiresDamSire || t == kSiresSiresSire ? kSire
                                                                                   : kLastText;
        };
        const auto take = [&](RecordText t, QByteArrayView bytes) {
            // The last text of a record is read (it must be there) but not kept.
            if (t == kLastText) return;
            const RecordText key = keyOf(t);
            if (key != kLastText) {
                std::vector<qint32>& seen = after[t];
                const size_t of = size_t(texts[key]);
                if (of < seen.size() && seen[of] >= 0 && m_names.bytes(seen[of]) == bytes) {
                    texts[t] = seen[of];
                    return;
                }
                texts[t] = m_names.add(bytes);
                if (of >= seen.size()) seen.resize(size_t(m_names.size()), -1);
                seen[of] = texts[t];
                return;
            }
            texts[t] = m_names.add(bytes);
        };
        while (reader.next(id, take)) {
            m_id.push_back(id);
            m_flags.push_back(quint8(chunkOf(reader.recordLine())));
            m_name.push_back(texts[kName]);
            m_age.push_back(texts[kAge]);
            m_sex.push_back(texts[kSex]);
            std::array<qint32, 7> line;
            for (size_t k = 0; k < 7; ++k) line[k] = texts[kSireLineTexts[k]];
            m_line.push_back(line);
        }
    } catch (const FileError& e) {
        if (opened && opened->misshapen()) m_notes.push_back(*opened->misshapen());
        return e;
    }
    if (opened->misshapen()) m_notes.push_back(*opened->misshapen());
    return std::nullopt;
}

template <class PathOf>
StudBook StudBook::fromChunkFiles(const DataPaths& paths, PathOf pathOf) {
    StudBook book;
    for (int k = 0; k < kChunks; ++k) {
        const QString path = pathOf(k);
        const QString named = paths.chunkFile(k);
        // A problem of a file read under another name names the chunk file it stands for.
        const auto renamed = [&](const FileError& e) {
            return e.path() == path && path != named ? FileError(named, e.line(), e.problem()) : e;
        };
        const size_t notes = book.m_notes.size();
        if (std::optional<FileError> problem = book.readFile(path, [k](qint64) { return k; })) {
            book.m_problemOfChunk[size_t(k)] = int(book.m_problems.size());
            book.m_problems.push_back(renamed(*problem));
        }
        for (size_t n = notes; n < book.m_notes.size(); ++n)
            book.m_notes[n] = renamed(book.m_notes[n]);
    }
    book.finish();
    return book;
}

StudBook StudBook::fromChunks(const DataPaths& paths) {
    return fromChunkFiles(paths, [&paths](int k) { return paths.chunkFile(k); });
}

StudBook StudBook::fromNewChunks(const DataPaths& paths) {
    return fromChunkFiles(paths, [&paths](int k) { return newChunkFile(paths, k); });
}

StudBook StudBook::fromBreedingFile(const QString& path) {
    StudBook book;
    if (std::optional<FileError> problem = book.readFile(path, chunkOfLine)) {
        // A lookup searches the records of its chunk until one past them: the searches of the
        // chunks from the last record read on end at the problem.
        const int from = book.m_id.empty() ? 0 : book.chunk(book.size() - 1);
        // If the last record kept is in chunk 3, chunks 3 and up point to problem 0, added just
        // below, while an ID of chunks 0 to 2 can still be reported as absent.
        for (int k = from; k < kChunks; ++k) book.m_problemOfChunk[size_t(k)] = 0;
        book.m_problems.push_back(*problem);
    }
    book.finish();
    return book;
}

void StudBook::finish() {
    // The columns grew as the records came; the book is kept as it is now.
    m_names.squeeze();
    m_id.shrink_to_fit();
    m_flags.shrink_to_fit();
    m_name.shrink_to_fit();
    m_age.shrink_to_fit();
    m_sex.shrink_to_fit();
    m_line.shrink_to_fit();
    // A lookup of an ID reads the chunk that the ID names: of the records there with the ID, the
    // first in the file is the one it reaches. Sorted stably by ID, that is the first of its run.
    std::vector<qint32> candidates;
    for (size_t r = 0; r < m_id.size(); ++r)
        if (chunkNumber(m_id[r]) == (m_flags[r] & kChunkBits)) candidates.push_back(qint32(r));
    const auto byId = [this](qint32 a, qint32 b) { return m_id[size_t(a)] < m_id[size_t(b)]; };
    // The files usually hold their records by ascending ID already.
    if (!std::is_sorted(candidates.begin(), candidates.end(), byId))
        std::stable_sort(candidates.begin(), candidates.end(), byId);
    m_byId.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const size_t r = size_t(candidates[i]);
        if (i > 0 && m_id[size_t(candidates[i - 1])] == m_id[r]) continue;
        m_flags[r] |= kReachable;
        m_byId.push_back(qint32(r));
    }
}

BreedingRecord StudBook::record(qsizetype r) const {
    BreedingRecord record;
    record.id = record.id2 = record.id3 = record.id4 = id(r);
    record.name = text(name(r));
    record.age = text(age(r));
    record.sex = text(sex(r));
    const std::array<qint32, 7>& l = line(r);
    record.sire = text(l[0]);
    record.siresSire = text(l[1]);
    record.damSire = text(l[2]);
    record.siresSiresSire = text(l[3]);
    record.siresDamSire = text(l[4]);
    record.damSiresSire = text(l[5]);
    record.damsDamSire = text(l[6]);
    return record;
}

qsizetype StudBook::find(qint32 id) const {
    const auto it = std::lower_bound(m_byId.begin(), m_byId.end(), id,
                                     [this](qint32 r, qint32 v) { return m_id[size_t(r)] < v; });
    return it != m_byId.end() && m_id[size_t(*it)] == id ? *it : -1;
}

const FileError* StudBook::problemFor(qint32 id) const {
    const int problem = m_problemOfChunk[size_t(chunkNumber(id))];
    return problem < 0 ? nullptr : &m_problems[size_t(problem)];
}

std::optional<BreedingRecord> StudBook::lookUp(qint32 id) const {
    // Searched before the problem is looked at, so a record read ahead of the problem is still
    // returned.
    const qsizetype r = find(id);
    if (r >= 0) return record(r);
    if (const FileError* problem = problemFor(id)) throw *problem;
    return std::nullopt;
}

std::vector<qsizetype> StudBook::matching(const QString& text) const {
    std::vector<qsizetype> rows;
    // Each distinct name is tested once; the records sharing it then just read its flag.
    const std::optional<std::vector<bool>> named = m_names.containing(text);
    if (!named) return rows;
    for (size_t r = 0; r < m_name.size(); ++r)
        if ((*named)[size_t(m_name[r])]) rows.push_back(qsizetype(r));
    return rows;
}

qint64 StudBook::memoryBytes() const {
    return m_names.memoryBytes() +
           qint64(m_id.capacity() * sizeof(qint32) + m_flags.capacity() +
                  (m_name.capacity() + m_age.capacity() + m_sex.capacity()) * sizeof(qint32) +
                  m_line.capacity() * sizeof(std::array<qint32, 7>) +
                  m_byId.capacity() * sizeof(qint32));
}

StudBookShelf::StudBookShelf(DataPaths paths, ChunkCheck check)
    : m_paths(std::move(paths)), m_check(std::move(check)) {}

std::shared_ptr<const StudBook> StudBookShelf::book() {
    // Runs even when a book is kept, so a check that throws withholds that book too.
    if (m_check) m_check();
    if (!m_book) {
        // fromChunks() stores a FileError in the book instead of throwing it, so a book with
        // problems is kept as well and not read again until replaced().
        m_book = std::make_shared<const StudBook>(StudBook::fromChunks(m_paths));
        ++m_builds;
    }
    return m_book;
}

void StudBookShelf::replaced(std::shared_ptr<const StudBook> book) {
    // A null book makes the next book() read the files; a given one does not count in m_builds.
    // Holders of the former book keep it alive through their own pointers.
    m_book = std::move(book);
    ++m_generation;
}
