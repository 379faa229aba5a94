#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>

#include "breeding/breeding_record.h"
#include "shared/field_reader.h"
#include "shared/file_error.h"

// The texts of a record in the order the file holds them.
enum RecordText {
    kName,
    kAge,
    kSex,
    kSire,
    kSiresSire,
    kSiresDamSire,
    kSiresSiresSire,
    kDamSire,
    kDamSiresSire,
    kDamsDamSire,
    kLastText,
    kRecordTexts
};

// Reads the fields of a record after the ID on its first line: each text goes to
// take(RecordText, QByteArrayView), whose bytes hold only during the call; the IDs of lines 2 to
// 4 go to ids. Throws FileError.
template <class Take>
void readRecordTexts(FieldReader& reader, Take&& take, std::array<qint32, 3>& ids) {
    take(kName, reader.readBytes());
    take(kAge, reader.readBytes());
    take(kSex, reader.readBytes());
    ids[0] = reader.readInt32();
    take(kSire, reader.readBytes());
    take(kSiresSire, reader.readBytes());
    take(kSiresDamSire, reader.readBytes());
    take(kSiresSiresSire, reader.readBytes());
    ids[1] = reader.readInt32();
    take(kDamSire, reader.readBytes());
    take(kDamSiresSire, reader.readBytes());
    reader.skipFields(2);
    ids[2] = reader.readInt32();
    take(kDamsDamSire, reader.readBytes());
    reader.skipFields(2);
    take(kLastText, reader.readBytes());
}

// Goes through the breeding records of a file (the breeding file or a chunk) in file order.
class BreedingRecordReader {
public:
    // Opens path; throws FileError when it cannot be opened.
    explicit BreedingRecordReader(const QString& path);

    // Reads the next record into record and returns true, or returns false at the end of the file.
    // Throws FileError naming the line and the record's first line when a record is malformed.
    bool next(BreedingRecord& record);

    // The same, handing the record's ID to id and its texts to take as readRecordTexts does.
    template <class Take>
    bool next(qint32& id, Take&& take) {
        if (m_reader.atEnd()) return false;
        m_recordLine = m_reader.line();
        try {
            id = m_reader.readInt32();
            std::array<qint32, 3> ids;
            readRecordTexts(m_reader, take, ids);
        } catch (const FileError& e) {
            throw inRecordAt(e, m_recordLine);
        }
        return true;
    }

    // The 1-based line on which the record last read by next() began.
    qint64 recordLine() const { return m_recordLine; }

private:
    FieldReader m_reader;
    qint64 m_recordLine = 0;
};

// Reads the record that begins at the reader's position: the ID on line 1 and the fields after
// it, as the lookup reads them. Throws FileError.
void readBreedingRecord(FieldReader& reader, BreedingRecord& record);

// The seven sire-line ancestors in the chart's order (Text3 to Text9): sire, sire's sire,
// dam-sire, sire's sire's sire, sire's dam-sire, dam-sire's sire, dam's dam-sire.
std::array<QString, 7> sireLine(const BreedingRecord& record);

// The record texts of the seven ancestors in the chart's order.
inline constexpr std::array<RecordText, 7> kSireLineTexts = {
    kSire, kSiresSire, kDamSire, kSiresSiresSire, kSiresDamSire, kDamSiresSire, kDamsDamSire};

// The sex texts as the lookup colours them: "Mare" and "Filly", "Horse" and "Colt", exactly.
bool isFemale(const QString& sex);
bool isMale(const QString& sex);
