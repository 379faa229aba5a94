/*
 * Cuts the sire list into records of four fields, to complete the chart boxes and to list the
 * stallions. Both uses go through readRecord, so they see the same records. readSireListKeeping
 * collects a failure beside what was read, and readSireList turns it back into an exception.
 * SireListShelf keeps one reading and the stallions made of it until the file or the book changes.
 */
#include "mating/sire_list.h"

#include <QFileInfo>
#include <QSet>

#include "mating/sire_stallions.h"
#include "shared/byte_order_mark.h"
#include "shared/field_reader.h"

namespace {

// The sire side counts 1 and the dam-sire side 2, so 3 means both are done.
constexpr int kSireDone = 1;
constexpr int kDamSireDone = 2;
constexpr int kBothDone = kSireDone + kDamSireDone;

// A record cut short by the end of the file keeps its missing fields empty rather than failing.
// shaped: set false when the fields do not end where the line ends (four fields a line).
SireListRecord readRecord(FieldReader& reader, bool* shaped = nullptr) {
    SireListRecord record;
    record.name = reader.readText();
    bool ok = !reader.endedLine();
    int read = 1;
    for (QString* field : {&record.sire, &record.damSire, &record.siresSire}) {
        if (reader.atEnd()) break;
        *field = reader.readText();
        ++read;
        // Only the fourth field may end the line: on a line of three, endedLine() is true at read
        // == 3, so ok turns false.
        ok = ok && reader.endedLine() == (read == 4);
    }
    // A last record cut short by the end of the file shifts nothing.
    if (shaped) *shaped = ok || read < 4;
    return record;
}

}  // namespace

SireListReading readSireListKeeping(const QString& sireListPath) {
    SireListReading reading;
    // Declared outside the try so that the mark is still noted when a later read throws.
    bool skippedMark = false;
    try {
        FieldReader reader(sireListPath);
        skippedMark = skipByteOrderMark(reader);
        while (!reader.atEnd()) {
            const qint64 line = reader.line();
            bool shaped = true;
            reading.records.push_back(readRecord(reader, &shaped));
            // Only the first misshapen record is noted, since those after it may be off through
            // the same shift.
            if (!shaped && reading.notes.empty())
                reading.notes.push_back(FileError(
                    sireListPath, line,
                    QStringLiteral("the fields of this record do not end where its line ends "
                                   "(four fields a line are expected), so the records after it "
                                   "may be read shifted")));
        }
    } catch (const FileError& e) {
        reading.problems.push_back(e);
    }
    if (skippedMark) reading.notes.insert(reading.notes.begin(), byteOrderMarkNote(sireListPath));
    return reading;
}

std::vector<SireListRecord> distinctStallions(const std::vector<SireListRecord>& records) {
    std::vector<SireListRecord> stallions;
    QSet<QString> seen;
    for (const SireListRecord& s : records)
        if (!seen.contains(s.name)) {
            seen.insert(s.name);
            stallions.push_back(s);
        }
    return stallions;
}

std::vector<SireListRecord> readSireList(const QString& sireListPath) {
    SireListReading reading = readSireListKeeping(sireListPath);
    if (!reading.problems.empty()) throw reading.problems.front();
    // A member of a local is not moved on return by itself; without std::move the whole list would
    // be copied.
    return std::move(reading.records);
}

CompletedSires fillSires(const QString& sireListPath, const QString& text3, const QString& text5) {
    CompletedSires result;
    int matchCount = 0;
    if (text3.isEmpty()) matchCount = kSireDone;
    if (text5.isEmpty()) matchCount += kDamSireDone;

    // Opened even when both sides are already done, so a list that has gone is still noticed.
    FieldReader reader(sireListPath);
    skipByteOrderMark(reader);
    while (!reader.atEnd() && matchCount < kBothDone) {
        const SireListRecord record = readRecord(reader);
        ++result.recordsRead;
        if (text3 == record.name) {
            result.text4 = record.sire;
            result.text7 = record.damSire;
            result.text6 = record.siresSire;
            matchCount += kSireDone;
        }
        // Not an else: one stallion may be both sire and dam-sire, and his single record then adds
        // 1 + 2 = 3 and ends the scan.
        if (text5 == record.name) {
            result.text8 = record.sire;
            matchCount += kDamSireDone;
        }
    }
    return result;
}

SireListShelf::SireListShelf(QString sireListPath) : m_path(std::move(sireListPath)) {}

const SireListReading& SireListShelf::reading() {
    // Size and time are taken before the reading, so a change made during it shows as a difference
    // at the next call.
    const QFileInfo info(m_path);
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    // m_read is needed for a missing file: its size -1 and null date equal the members' initial
    // values, so the first reading, and its problem, would be skipped.
    if (!m_read || size != m_size || modified != m_modified) {
        m_reading = readSireListKeeping(m_path);
        m_read = true;
        m_size = size;
        m_modified = modified;
        ++m_readings;
    }
    return m_reading;
}

std::shared_ptr<const SireStallions> SireListShelf::stallions(
    const std::shared_ptr<const StudBook>& book) {
    reading();
    // The weak pointer does not keep the book alive. Once the book is gone lock() gives null, so
    // m_stallionsNamed tells stallions named in a lost book from those made without one.
    const bool sameBook =
        book ? m_stallionsNamed && m_stallionsBook.lock() == book : !m_stallionsNamed;
    if (!m_stallions || m_stallionsReading != m_readings || !sameBook) {
        // A new object replaces the old one, so callers still holding the earlier stallions keep
        // them unchanged.
        m_stallions = std::make_shared<const SireStallions>(sireStallions(m_reading, book.get()));
        m_stallionsReading = m_readings;
        m_stallionsBook = book;
        m_stallionsNamed = book != nullptr;
    }
    return m_stallions;
}
