/*
 * Walks a breeding file record by record into BreedingRecord, letting a misshapen record through
 * with a note for the caller to fetch afterwards, while a malformed one throws.
 */
#include "breeding/record_reader.h"

#include "shared/file_error.h"

BreedingRecordReader::BreedingRecordReader(const QString& path) : m_reader(path) {}

FileError misshapenRecord(const QString& path, qint64 line, const QString& expected) {
    return FileError(path, line,
                     QStringLiteral("the fields of this record do not end where its lines end "
                                    "(%1 are expected), so the records after it may be read "
                                    "shifted")
                         .arg(expected));
}

std::optional<FileError> BreedingRecordReader::misshapen() const {
    if (m_misshapen == 0) return std::nullopt;
    // Ties the counts spelled out in the message to kRecordFields: changing the table stops the
    // build here until both are updated.
    static_assert(fieldsOnLine(0) == 4 && fieldsOnLine(1) == 5 && fieldsOnLine(2) == 5 &&
                  fieldsOnLine(3) == 5);
    return misshapenRecord(m_reader.path(), m_misshapen,
                           QStringLiteral("4, 5, 5 and 5 fields on its four lines"));
}

bool BreedingRecordReader::next(BreedingRecord& record) {
    if (m_reader.atEnd()) return false;
    // Taken before any field is read, because reading moves the reader's line on.
    m_recordLine = m_reader.line();
    try {
        if (!readBreedingRecord(m_reader, record) && m_misshapen == 0) m_misshapen = m_recordLine;
    } catch (const FileError& e) {
        throw inRecordAt(e, m_recordLine);
    }
    return true;
}

bool readBreedingRecord(FieldReader& reader, BreedingRecord& record) {
    record.id = reader.readInt32();
    return readRest(reader, record);
}

std::array<QString, 7> sireLine(const BreedingRecord& r) {
    // Not the file's order: damSire comes third, before siresSiresSire. Keep it in step with
    // kSireLineTexts.
    return {r.sire,         r.siresSire,    r.damSire,    r.siresSiresSire,
            r.siresDamSire, r.damSiresSire, r.damsDamSire};
}

bool isFemale(const QString& sex) {
    return sex == QLatin1String("Mare") || sex == QLatin1String("Filly");
}

bool isMale(const QString& sex) {
    return sex == QLatin1String("Horse") || sex == QLatin1String("Colt");
}
