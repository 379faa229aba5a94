#include "breeding/breeding_record.h"

#include "breeding/record_format.h"
#include "breeding/record_reader.h"
#include "shared/field_reader.h"
#include "shared/file_error.h"

int chunkNumber(qint32 id) {
    const int chunk = id < 0 ? 0 : id / 10000;
    return chunk > kChunks - 1 ? kChunks - 1 : chunk;
}

FileError inRecordAt(const FileError& e, qint64 recordLine) {
    return FileError(
        e.path(), e.line(),
        e.problem() + QStringLiteral(" (in the record that begins on line %1)").arg(recordLine));
}

// Lines 2 to 4 and the rest of line 1, after the ID on line 1.
bool readRest(FieldReader& reader, BreedingRecord& record) {
    QString* const texts[kRecordTexts] = {
        &record.name,           &record.age,       &record.sex,
        &record.sire,           &record.siresSire, &record.siresDamSire,
        &record.siresSiresSire, &record.damSire,   &record.damSiresSire,
        &record.damsDamSire,    &record.lastText};
    std::array<qint32, 3> ids;
    const bool shaped = readRecordTexts(
        reader, [&](RecordText t, QByteArrayView bytes) { *texts[t] = QString::fromLatin1(bytes); },
        ids);
    record.id2 = ids[0];
    record.id3 = ids[1];
    record.id4 = ids[2];
    return shaped;
}

namespace {

// The same fields as readRest, checked but not decoded: most records of a scan are passed over.
void skipRest(FieldReader& reader) {
    for (std::size_t i = 1; i < kRecordFields.size(); ++i) {
        if (kRecordFields[i].kind == FieldKind::Id)
            reader.readInt32();
        else
            reader.skip();
    }
}

}  // namespace

bool findRecord(const QString& chunkPath, qint32 id, BreedingRecord& working) {
    FieldReader reader(chunkPath);
    qint64 lastStart = -1;
    qint64 lastLine = 0;
    while (!reader.atEnd()) {
        const qint64 start = reader.position();
        const qint64 line = reader.line();
        try {
            const qint32 recordId = reader.readInt32();
            if (recordId == id) {
                working.id = recordId;
                readRest(reader, working);
                return true;
            }
            skipRest(reader);
        } catch (const FileError& e) {
            throw inRecordAt(e, line);
        }
        lastStart = start;
        lastLine = line;
    }
    // Not found: the working record ends up holding the last record, as if every record had
    // been read into it.
    if (lastStart >= 0) {
        reader.seek(lastStart, lastLine);
        working.id = reader.readInt32();
        readRest(reader, working);
    }
    return false;
}
