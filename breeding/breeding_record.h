#pragma once

#include <QString>

// The four lines of one horse in the breeding file and the chunk files:
//   id, name, age, sex
//   id, sire, sire's sire, sire's dam-sire, sire's sire's sire
//   id, dam-sire, dam-sire's sire, (skipped), (skipped)
//   id, dam's dam-sire, (skipped), (skipped), text
struct BreedingRecord {
    qint32 id = 0;
    QString name, age, sex;
    qint32 id2 = 0;
    QString sire, siresSire, siresDamSire, siresSiresSire;
    qint32 id3 = 0;
    QString damSire, damSiresSire;
    qint32 id4 = 0;
    QString damsDamSire, lastText;
};

// The breeding data is cut into this many chunk files, file0 to file8.
inline constexpr int kChunks = 9;

// The chunk that can hold id: id / 10000 rounded down, 9 and above replaced by 8, below 0 by 0.
int chunkNumber(qint32 id);

// Reads records from the start of the chunk file into working until one has the id on its first
// line. Returns true when found, false at the end of the file (working then holds the last record
// read). Throws FileError (file, line, problem) when the file is missing or a record does not hold
// the fields above.
bool findRecord(const QString& chunkPath, qint32 id, BreedingRecord& working);

class FileError;
// The problem e with the line on which its record began added: "... (in the record that begins
// on line N)".
FileError inRecordAt(const FileError& e, qint64 recordLine);

class FieldReader;
// Reads the fields of a record after the ID on its first line into record; false when they do
// not end where the record's lines end (readRecordTexts). Throws FileError.
bool readRest(FieldReader& reader, BreedingRecord& record);
