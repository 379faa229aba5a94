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

    qsizetype size() const { return m_firstOfPart.back(); }
    qint32 id(qsizetype i) const { return entry(i).id; }
    // The chunk file the record was read from.
    int chunk(qsizetype i) const { return entry(i).chunk; }
    // True when a lookup of the ID shows this record: it lies in the chunk file that the ID
    // names, and no earlier record of that file has the same ID.
    bool reachable(qsizetype i) const { return entry(i).reachable; }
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
        qsizetype text;  // where its texts begin in its part's texts: name, age, sex, sire, dam-sire
        std::array<qint32, 5> sizes;
    };

    // The horses of a run of chunk files, read one after another on one thread.
    struct Part {
        HugeArray<Entry> entries;
        HugeArray<char> texts;             // every entry's five texts, Latin-1, one after another
        HugeArray<char> names;             // every name folded (name_match.h), one after another
        HugeArray<qsizetype> nameStart;    // where entry i's folded name begins, then the end
        int filled = 0;                    // texts of the last entry so far

        // Makes room ahead for the horses of this many bytes of chunk files.
        void reserve(qint64 bytes);
        // Adds the horses of chunk k: through the plain record reader when it can, else with the
        // breeding record reader. Throws FileError.
        void readChunk(const QString& path, int k, PlainRecordReader& reader);
        // Ends the part once its last chunk is read.
        void close();
        // A new entry with its name; its other four texts follow through appendText. padded: the
        // text may be read 32 bytes past its end.
        void beginEntry(qint32 id, int chunk, const char* name, qsizetype size, bool padded);
        void appendText(const char* data, qsizetype size, bool padded);
        // Drops the entries from the given one on.
        void truncate(size_t entries);
        // Reads chunk k through the plain record reader; false when the file holds something it
        // leaves to the record reader (the part must then be truncated to where it was).
        bool readQuickly(const QString& path, int k, PlainRecordReader& reader);
        // Reads chunk k with the breeding record reader.
        void readFully(const QString& path, int k);
        // Marks the entries of chunk k, from first on, reachable or not.
        void markReachable(size_t first, int k);
    };

    const Entry& entry(qsizetype i) const;
    // The part that holds entry i, and i within it.
    std::pair<const Part*, qsizetype> partOf(qsizetype i) const;

    std::vector<Part> m_parts;                    // the runs of chunk files, in order
    std::vector<qsizetype> m_firstOfPart = {0};  // each part's first entry, then the size
};
