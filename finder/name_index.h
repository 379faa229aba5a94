#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "shared/data_paths.h"
#include "shared/huge_pages.h"

class PlainRecordReader;

// The horses of the chunk files in memory, for finding them by name: ID, name, age, sex, sire
// and dam-sire of every record, in file order (file0 to file8), and whether a lookup of the ID
// reaches the record. No widgets; the find window and the benchmarks use it.
class NameIndex {
public:
    enum Column { kId, kName, kAge, kSex, kSire, kDamSire, kColumns };

    // Reads the nine chunk files of paths. Throws FileError (file, line, problem) when one cannot
    // be read or holds a malformed record.
    static NameIndex read(const DataPaths& paths);

    qsizetype size() const { return qsizetype(m_entries.size()); }
    qint32 id(qsizetype i) const { return m_entries[size_t(i)].id; }
    // The chunk file the record was read from.
    int chunk(qsizetype i) const { return m_entries[size_t(i)].chunk; }
    // True when a lookup of the ID shows this record: it lies in the chunk file that the ID
    // names, and no earlier record of that file has the same ID.
    bool reachable(qsizetype i) const { return m_entries[size_t(i)].reachable; }
    // The text of a column as read from the file (the ID as a number).
    QString text(qsizetype i, Column column) const;

    // The entries whose name contains text, ignoring case, in file order; every entry for the
    // empty text.
    std::vector<qsizetype> matching(const QString& text) const;

    // The column headings: ID, Name, Age, Sex, Sire, Dam-Sire.
    static QStringList headings();

private:
    struct Entry {
        qint32 id;
        qint32 chunk;
        bool reachable;
        qsizetype text;  // where its texts begin in m_texts: name, age, sex, sire, dam-sire
        std::array<qint32, 5> sizes;
    };
    // A new entry with its name; its other four texts follow through appendText. padded: the
    // text may be read 32 bytes past its end.
    void beginEntry(qint32 id, int chunk, const char* name, qsizetype size, bool padded);
    void appendText(const char* data, qsizetype size, bool padded);
    // Drops the entries from the given one on.
    void truncate(size_t entries);
    // Reads chunk k through the plain record reader; false when the file holds something it
    // leaves to the record reader (the index must then be truncated to where it was).
    bool readChunkQuickly(const QString& path, int k, PlainRecordReader& reader);
    // Reads chunk k with the breeding record reader.
    void readChunkFully(const QString& path, int k);
    // Marks the entries of chunk k, from first on, reachable or not.
    void markReachable(size_t first, int k);

    HugeArray<Entry> m_entries;
    HugeArray<char> m_texts;             // every entry's five texts, Latin-1, one after another
    HugeArray<char> m_names;             // every name folded (name_match.h), one after another
    HugeArray<qsizetype> m_nameStart;    // where entry i's folded name begins, then the end
    int m_filled = 0;                    // texts of the last entry so far
};
