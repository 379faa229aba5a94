#include "breeding/record_reader.h"

#include "shared/file_error.h"

BreedingRecordReader::BreedingRecordReader(const QString& path) : m_reader(path) {}

bool BreedingRecordReader::next(BreedingRecord& record) {
    if (m_reader.atEnd()) return false;
    m_recordLine = m_reader.line();
    try {
        readBreedingRecord(m_reader, record);
    } catch (const FileError& e) {
        throw inRecordAt(e, m_recordLine);
    }
    return true;
}

void readBreedingRecord(FieldReader& reader, BreedingRecord& record) {
    record.id = reader.readInt32();
    readRest(reader, record);
}

std::array<QString, 7> sireLine(const BreedingRecord& r) {
    return {r.sire, r.siresSire, r.damSire, r.siresSiresSire, r.siresDamSire, r.damSiresSire,
            r.damsDamSire};
}

bool isFemale(const QString& sex) {
    return sex == QLatin1String("Mare") || sex == QLatin1String("Filly");
}

bool isMale(const QString& sex) {
    return sex == QLatin1String("Horse") || sex == QLatin1String("Colt");
}
