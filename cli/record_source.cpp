#include "cli/record_source.h"

#include <algorithm>
#include <set>

#include "breeding/chunk_split.h"
#include "cli/horse_source.h"
#include "cli/mode.h"

RecordSource::RecordSource(const ModeRun& run) : m_run(run), m_reader(run.paths.breedingFile()) {}

void RecordSource::tellNote() {
    if (m_told) return;
    m_told = true;
    if (const std::optional<FileError> misshapen = note()) m_run.err << problemLine(*misshapen);
}

std::optional<BreedingRecord> lookUpRecord(const ModeRun& run, qint32 id, bool tell,
                                           std::optional<FileError>* note) {
    BreedingRecordReader reader(run.paths.breedingFile());
    const int chunk = chunkNumber(id);
    BreedingRecord record;
    qint32 at = 0;
    // Only the record with the ID has its texts kept.
    QString* const texts[kRecordTexts] = {&record.name,
                                          &record.age,
                                          &record.sex,
                                          &record.sire,
                                          &record.siresSire,
                                          &record.siresDamSire,
                                          &record.siresSiresSire,
                                          &record.damSire,
                                          &record.damSiresSire,
                                          &record.damsDamSire,
                                          nullptr};
    const auto take = [&](RecordText t, QByteArrayView bytes) {
        if (at != id || chunkOfLine(reader.recordLine()) != chunk) return;
        if (QString* text = texts[t]) *text = QString::fromLatin1(bytes);
    };
    const auto told = [&] {
        if (tell) {
            if (const std::optional<FileError> misshapen = reader.misshapen())
                run.err << problemLine(*misshapen);
        } else if (note) {
            *note = reader.misshapen();
        }
    };
    try {
        while (reader.next(at, take)) {
            const int recordChunk = chunkOfLine(reader.recordLine());
            if (recordChunk > chunk) break;
            if (at == id && recordChunk == chunk) {
                record.id = record.id2 = record.id3 = record.id4 = id;
                told();
                return record;
            }
        }
    } catch (const FileError&) {
        // The run ends here: the note is told whatever the caller asked.
        if (const std::optional<FileError> misshapen = reader.misshapen())
            run.err << problemLine(*misshapen);
        throw;
    }
    told();
    return std::nullopt;
}

std::map<qint32, BreedingRecord> lookUpRecords(const ModeRun& run, const std::vector<qint32>& ids) {
    BreedingRecordReader reader(run.paths.breedingFile());
    std::map<qint32, BreedingRecord> found;
    std::set<qint32> wanted(ids.begin(), ids.end());
    int lastChunk = 0;
    for (const qint32 id : wanted) lastChunk = std::max(lastChunk, chunkNumber(id));
    BreedingRecord record;
    qint32 at = 0;
    bool keep = false;
    QString* const texts[kRecordTexts] = {&record.name,
                                          &record.age,
                                          &record.sex,
                                          &record.sire,
                                          &record.siresSire,
                                          &record.siresDamSire,
                                          &record.siresSiresSire,
                                          &record.damSire,
                                          &record.damSiresSire,
                                          &record.damsDamSire,
                                          nullptr};
    const auto take = [&](RecordText t, QByteArrayView bytes) {
        if (t == kName)
            keep = wanted.count(at) && chunkOfLine(reader.recordLine()) == chunkNumber(at);
        if (!keep) return;
        if (QString* text = texts[t]) *text = QString::fromLatin1(bytes);
    };
    const auto tell = [&] {
        if (const std::optional<FileError> misshapen = reader.misshapen())
            run.err << problemLine(*misshapen);
    };
    try {
        // A problem within the last chunk keeps its lookups from every record: the chunk is read
        // to its end even when its IDs have been found.
        while (reader.next(at, take)) {
            if (chunkOfLine(reader.recordLine()) > lastChunk) break;
            if (!keep) continue;
            record.id = record.id2 = record.id3 = record.id4 = at;
            found.emplace(at, record);
            wanted.erase(at);
            keep = false;
        }
    } catch (const FileError&) {
        tell();
        throw;
    }
    tell();
    return found;
}
