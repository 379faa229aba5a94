#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "breeding/breeding_record.h"
#include "breeding/record_format.h"
#include "shared/field_reader.h"
#include "shared/file_error.h"

namespace record_reading {

// Field i (from 1, the ID on the first line read before) of the record; shaped turns false when
// it does not end as the table says.
template <std::size_t I, class Take>
void readField(FieldReader& reader, Take& take, std::array<qint32, 3>& ids, bool& shaped) {
    constexpr RecordField f = kRecordFields[I];
    if constexpr (f.kind == FieldKind::Id)
        ids[std::size_t(f.line - 1)] = reader.readInt32();
    else if constexpr (f.kind == FieldKind::Text)
        take(RecordText(f.index), reader.readBytes());
    else
        reader.skip();
    shaped = shaped && reader.endedLine() == endsLine(I);
}

template <class Take, std::size_t... I>
void readFields(FieldReader& reader, Take& take, std::array<qint32, 3>& ids, bool& shaped,
                std::index_sequence<I...>) {
    (readField<I + 1>(reader, take, ids, shaped), ...);
}

}  // namespace record_reading

// Reads the fields of a record after the ID on its first line, as the record format's table
// lists them: each text goes to take(RecordText, QByteArrayView), whose bytes hold only during
// the call; the IDs of lines 2 to 4 go to ids. Returns false when the fields do not end where the
// record's lines end (4, 5, 5 and 5 fields a line): the grammar reads on over line ends, so the
// records after it may be shifted. Throws FileError.
template <class Take>
bool readRecordTexts(FieldReader& reader, Take&& take, std::array<qint32, 3>& ids) {
    bool shaped = reader.endedLine() == endsLine(0);  // the ID
    record_reading::readFields(reader, take, ids, shaped,
                               std::make_index_sequence<kRecordFields.size() - 1>());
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
