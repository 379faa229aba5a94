#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "breeding/breeding_record.h"
#include "shared/data_paths.h"
#include "shared/file_error.h"

// Distinct texts, each kept once as its bytes (Latin-1) and folded for searching without case.
// A text is known by its index, from 0 in the order of adding.
class NameTable {
public:
    NameTable();

    // The index of bytes, added when new.
    qint32 add(QByteArrayView bytes);
    // The index of bytes, or -1 when the table does not hold them.
    qint32 find(QByteArrayView bytes) const;
    qint32 find(const QString& text) const;

    qint32 size() const { return qint32(m_start.size()) - 1; }
    QByteArrayView bytes(qint32 name) const {
        return {m_bytes.constData() + m_start[size_t(name)], length(name)};
    }
    // Folded when first asked for: building a table folds nothing.
    QByteArrayView folded(qint32 name) const {
        foldAll();
        return {m_folded.constData() + m_start[size_t(name)], length(name)};
    }
    QString text(qint32 name) const { return QString::fromLatin1(bytes(name)); }

    // A flag for each name: whether its folded form contains the folded text. nullopt when the
    // text holds a character beyond Latin-1, which no name can contain.
    std::optional<std::vector<bool>> containing(const QString& text) const;

    // The bytes the table takes.
    qint64 memoryBytes() const;
    // Gives back what the table reserved beyond its texts.
    void squeeze();

private:
    qsizetype length(qint32 name) const {
        return m_start[size_t(name) + 1] - m_start[size_t(name)];
    }
    void grow();
    // Folds the texts added since the last fold.
    void foldAll() const;

    QByteArray m_bytes;           // every text, one after another
    mutable QByteArray m_folded;  // the same folded (name_match.h), as far as folded so far
    std::vector<qint64> m_start;  // where text i begins; then the end
    struct Slot {
        quint32 hash = 0;  // the low bits of the text's hash
        qint32 name = -1;  // -1: empty
    };
    std::vector<Slot> m_slots;  // open addressing by hash
};

// All horses of the breeding data in memory, in file order, stored by column: ID, name, age, sex
// and the seven sire-line ancestors in chart order, every text an index into one NameTable. It
// knows which record a lookup of each ID reaches (the first record with that ID among those of
// the ID's chunk) and the problems met while reading, every record before a problem kept. No
// widgets; every window and command-line mode asks it instead of reading the files.
class StudBook {
public:
    // The nine chunk files of paths: a file that cannot be read or holds a malformed record adds
    // a problem and ends that file; the next is read.
    static StudBook fromChunks(const DataPaths& paths);
    // The same of the new chunk files a cut has written and not yet moved (newChunkFile): the
    // book they will give once in place, problems and notes naming the chunk files they become.
    static StudBook fromNewChunks(const DataPaths& paths);
    // The breeding file, each record in the chunk its first line is cut into; reading stops at
    // the first problem.
    static StudBook fromBreedingFile(const QString& path);

    qsizetype size() const { return qsizetype(m_id.size()); }
    qint32 id(qsizetype r) const { return m_id[size_t(r)]; }
    // The chunk the record was read from (or is cut into).
    int chunk(qsizetype r) const { return m_flags[size_t(r)] & kChunkBits; }
    // True when a lookup of the ID reaches this record.
    bool reachable(qsizetype r) const { return m_flags[size_t(r)] & kReachable; }
    qint32 name(qsizetype r) const { return m_name[size_t(r)]; }
    qint32 age(qsizetype r) const { return m_age[size_t(r)]; }
    qint32 sex(qsizetype r) const { return m_sex[size_t(r)]; }
    // The seven sire-line ancestors in chart order (Text3 to Text9).
    const std::array<qint32, 7>& line(qsizetype r) const { return m_line[size_t(r)]; }
    bool isFemale(qsizetype r) const { return sex(r) == m_mare || sex(r) == m_filly; }
    bool isMale(qsizetype r) const { return sex(r) == m_horse || sex(r) == m_colt; }

    const NameTable& names() const { return m_names; }
    QString text(qint32 name) const { return m_names.text(name); }

    // The record with its texts (the fields the book does not keep are left empty).
    BreedingRecord record(qsizetype r) const;

    // The record a lookup of id reaches, or -1.
    qsizetype find(qint32 id) const;
    // The problem that kept the book from the records among which a lookup of id searches, or
    // nullptr: find(id) == -1 then means no horse has the ID.
    const FileError* problemFor(qint32 id) const;
    // The record a lookup of id reaches, as find() and problemFor() tell: nullopt when no horse
    // has the ID. Throws the FileError that kept the book from the ID's records.
    std::optional<BreedingRecord> lookUp(qint32 id) const;
    // Every problem, in the order met.
    const std::vector<FileError>& problems() const { return m_problems; }
    // For each file, the first record whose fields do not end where its lines end: read on as
    // the grammar says, but the records after it may be shifted.
    const std::vector<FileError>& notes() const { return m_notes; }

    // The records whose name contains text, ignoring case, in file order; all for the empty text.
    std::vector<qsizetype> matching(const QString& text) const;

    // The bytes the book takes.
    qint64 memoryBytes() const;

private:
    static constexpr quint8 kChunkBits = 0x0F;
    static constexpr quint8 kReachable = 0x10;

    StudBook();
    // Reads records from path into chunkOf(recordLine) until the end or a problem, which is
    // returned. Keeps the record before a problem.
    template <class ChunkOf>
    std::optional<FileError> readFile(const QString& path, ChunkOf chunkOf);
    // The nine chunk files, file k read from path(k) and named as named(k).
    template <class PathOf>
    static StudBook fromChunkFiles(const DataPaths& paths, PathOf pathOf);
    // Marks reachable records and builds the index of IDs.
    void finish();

    NameTable m_names;
    std::vector<qint32> m_id;
    std::vector<quint8> m_flags;  // the chunk, and kReachable
    std::vector<qint32> m_name, m_age, m_sex;
    std::vector<std::array<qint32, 7>> m_line;
    std::vector<qint32> m_byId;  // the reachable records, by ascending ID
    std::vector<FileError> m_problems;
    std::vector<FileError> m_notes;
    std::array<int, kChunks> m_problemOfChunk;  // an index into m_problems, or -1
    qint32 m_mare, m_filly, m_horse, m_colt;
};

// The stud book of a data folder's chunk files, built when first asked for and kept until the
// chunk files are cut again: every window of the program asks one shelf.
class StudBookShelf {
public:
    // check runs before each book() (an empty one checks nothing).
    explicit StudBookShelf(DataPaths paths, ChunkCheck check = {});

    // The book of the chunk files, read now if none is kept. Throws FileError while the check
    // refuses the chunk files.
    std::shared_ptr<const StudBook> book();
    // The chunk files were cut again: the next book() reads them, unless their book is given
    // (read with the cut, to compare the new export with the old).
    void replaced(std::shared_ptr<const StudBook> book = nullptr);
    // The book kept, without the check and without building one; null when none is kept.
    std::shared_ptr<const StudBook> kept() const { return m_book; }
    // Goes up with each replaced(): a window that kept a book of an earlier one asks again.
    int generation() const { return m_generation; }
    // How many books have been read from the chunk files so far.
    int builds() const { return m_builds; }

private:
    DataPaths m_paths;
    ChunkCheck m_check;
    std::shared_ptr<const StudBook> m_book;
    int m_generation = 0;
    int m_builds = 0;
};
