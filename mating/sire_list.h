#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

#include "shared/file_error.h"

class StudBook;
struct SireStallions;  // mating/sire_stallions.h

// The four chart boxes that the sire list completes.
struct CompletedSires {
    QString text4;  // Sire's Sire
    QString text6;  // Sire's Sire's Sire
    QString text7;  // Sire's Dam-Sire
    QString text8;  // Dam-Sire's Sire
    int recordsRead = 0;
};

// Scans the sire list (records of name, sire, dam-sire, sire's sire) from its start for the
// foal's sire (text3) and dam-sire (text5), compared exactly. The match count starts at 1 for an
// empty sire and 2 for an empty dam-sire; each record is tested against both, a sire match
// writes text4/text7/text6 and adds 1, a dam-sire match writes text8 and adds 2, later matches
// overwrite earlier ones; the scan stops at 3 or more or at the end of the file. The file is
// opened even when the count starts at 3. A last record with fewer than four fields reads the
// missing ones as empty texts. A UTF-8 byte-order mark at the start is skipped. Throws
// FileError when the list cannot be opened or read.
CompletedSires fillSires(const QString& sireListPath, const QString& text3, const QString& text5);

// One record of the sire list: a stallion and the three names of his side.
struct SireListRecord {
    QString name;  // the stallion
    QString sire;
    QString damSire;
    QString siresSire;
};

// Every record of the sire list in file order, read as fillSires reads them (a last record cut
// short keeps its missing names empty, a byte-order mark at the start is skipped). Throws
// FileError when the list cannot be opened or read.
std::vector<SireListRecord> readSireList(const QString& sireListPath);

// The stallions of a sire list, each name once, as its first record gives him: the list with
// every later record of a name already listed dropped.
std::vector<SireListRecord> distinctStallions(const std::vector<SireListRecord>& records);

// What could be read of the sire list: the records before the first problem, and the problem.
struct SireListReading {
    std::vector<SireListRecord> records;
    std::vector<FileError> problems;  // none, or the one that ended the reading
    // What the reading passed over, in this order: a byte-order mark at the start of the list
    // (shared/byte_order_mark.h), and the first record whose fields do not end where its line ends
    // (four a line): read on over the line end as the grammar says, but the records after it may
    // be shifted.
    std::vector<FileError> notes;
};

// readSireList for the windows, which show what could be read beside the problem.
SireListReading readSireListKeeping(const QString& sireListPath);

// The sire list as the windows ask for it: read again only when the file's size or date-time
// changed (or it came or went) since the last reading, so a question reads no file.
class SireListShelf {
public:
    explicit SireListShelf(QString sireListPath);
    // What could be read of the list as it is now.
    const SireListReading& reading();
    // The list's stallions (sireStallions) as it reads now, named in book (null: none looked
    // up): made again only when the list was read again or the book is another.
    std::shared_ptr<const SireStallions> stallions(const std::shared_ptr<const StudBook>& book);
    // How many times the list has been read so far.
    int readings() const { return m_readings; }

private:
    QString m_path;
    SireListReading m_reading;
    bool m_read = false;
    qint64 m_size = -1;
    QDateTime m_modified;
    int m_readings = 0;
    std::shared_ptr<const SireStallions> m_stallions;
    int m_stallionsReading = -1;                    // the reading they were made of
    std::weak_ptr<const StudBook> m_stallionsBook;  // and the book (none: made without one)
    bool m_stallionsNamed = false;
};
