#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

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
// 4 go to ids. Returns false when the fields do not end where the record's lines end (4, 5, 5 and
// 5 fields a line): the grammar reads on over line ends, so the records after it may be shifted.
// Throws FileError.
template <class Take>
bool readRecordTexts(FieldReader& reader, Take&& take, std::array<qint32, 3>& ids) {
    bool shaped = true;
    // Checked after each field: only the last of a line ends at the line end.
    const auto ended = [&](bool lastOfLine) { shaped = shaped && reader.endedLine() == lastOfLine; };
    ended(false);  // the ID
    take(kName, reader.readBytes());
    ended(false);
    take(kAge, reader.readBytes());
    ended(false);
    take(kSex, reader.readBytes());
    ended(true);
    ids[0] = reader.readInt32();
    ended(false);
    take(kSire, reader.readBytes());
    ended(false);
    take(kSiresSire, reader.readBytes());
    ended(false);
    take(kSiresDamSire, reader.readBytes());
    ended(false);
    take(kSiresSiresSire, reader.readBytes());
    ended(true);
    ids[1] = reader.readInt32();
    ended(false);
    take(kDamSire, reader.readBytes());
    ended(false);
    take(kDamSiresSire, reader.readBytes());
    ended(false);
    reader.skip();
    ended(false);
    reader.skip();
    ended(true);
    ids[2] = reader.readInt32();
    ended(false);
    take(kDamsDamSire, reader.readBytes());
    ended(false);
    reader.skip();
    ended(false);
    reader.skip();
    ended(false);
    take(kLastText, reader.readBytes());
    ended(true);
    return shaped;
}

// The note for a record whose fields do not end where its lines end; line: where it begins.
FileError misshapenRecord(const QString& path, qint64 line, const QString& expected);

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
            if (!readRecordTexts(m_reader, take, ids) && m_misshapen == 0)
                m_misshapen = m_recordLine;
        } catch (const FileError& e) {
            throw inRecordAt(e, m_recordLine);
        }
        return true;
    }

    // The 1-based line on which the record last read by next() began.
    qint64 recordLine() const { return m_recordLine; }
    // The note for the first record read whose fields do not end where its lines end, if any.
    std::optional<FileError> misshapen() const;

private:
    FieldReader m_reader;
    qint64 m_recordLine = 0;
    qint64 m_misshapen = 0;  // where that record begins; 0 for none
};

// Reads the record that begins at the reader's position: the ID on line 1 and the fields after
// it, as the lookup reads them; false as readRecordTexts. Throws FileError.
bool readBreedingRecord(FieldReader& reader, BreedingRecord& record);

// The seven sire-line ancestors in the chart's order (Text3 to Text9): sire, sire's sire,
// dam-sire, sire's sire's sire, sire's dam-sire, dam-sire's sire, dam's dam-sire.
std::array<QString, 7> sireLine(const BreedingRecord& record);

// The record texts of the seven ancestors in the chart's order.
inline constexpr std::array<RecordText, 7> kSireLineTexts = {
    kSire, kSiresSire, kDamSire, kSiresSiresSire, kSiresDamSire, kDamSiresSire, kDamsDamSire};

// The sex texts as the lookup colours them: "Mare" and "Filly", "Horse" and "Colt", exactly.
bool isFemale(const QString& sex);
bool isMale(const QString& sex);
