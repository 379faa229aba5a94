#pragma once

#include <QString>
#include <array>

#include "breeding/breeding_record.h"
#include "shared/field_reader.h"

// Goes through the breeding records of a file (the breeding file or a chunk) in file order.
class BreedingRecordReader {
public:
    // Opens path; throws FileError when it cannot be opened.
    explicit BreedingRecordReader(const QString& path);

    // Reads the next record into record and returns true, or returns false at the end of the file.
    // Throws FileError naming the line and the record's first line when a record is malformed.
    bool next(BreedingRecord& record);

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

// The sex texts as the lookup colours them: "Mare" and "Filly", "Horse" and "Colt", exactly.
bool isFemale(const QString& sex);
bool isMale(const QString& sex);
