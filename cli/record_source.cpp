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

namespace {

// Whether the lookup of id reaches a record with that ID that begins on line: only the records
// of the ID's own chunk are reached.
bool inChunkOf(qint32 id, qint64 line) { return chunkOfLine(line) == chunkNumber(id); }

// Decodes text t of a record that a lookup reaches into record; the last text of line 4, which
// no mode shows, is passed over.
void keepText(BreedingRecord& record, RecordText t, QByteArrayView bytes) {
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
    if (QString* text = texts[t]) *text = QString::fromLatin1(bytes);
}

// The record as found by id: its four lines' IDs are id.
BreedingRecord foundAs(BreedingRecord record, qint32 id) {
    record.id = record.id2 = record.id3 = record.id4 = id;
    return record;
}

}  // namespace

std::optional<BreedingRecord> lookUpRecord(const ModeRun& run, qint32 id, bool tell,
                                           std::optional<FileError>* note) {
    RecordSource source(run);
    BreedingRecord record;
    qint32 at = 0;
    // Only the record with the ID has its texts kept.
    const auto take = [&](RecordText t, QByteArrayView bytes) {
        if (at == id && inChunkOf(id, source.recordLine())) keepText(record, t, bytes);
    };
    // The source tells the note before it throws a malformed record, whatever the caller asked.
    const auto told = [&] {
        if (tell)
            source.tellNote();
        else if (note)
            *note = source.note();
    };
    const int chunk = chunkNumber(id);
    while (source.next(at, take)) {
        if (chunkOfLine(source.recordLine()) > chunk) break;
        if (at == id && inChunkOf(id, source.recordLine())) {
            told();
            return foundAs(record, id);
        }
    }
    told();
    return std::nullopt;
}

std::map<qint32, BreedingRecord> lookUpRecords(const ModeRun& run, const std::vector<qint32>& ids) {
    RecordSource source(run);
    std::map<qint32, BreedingRecord> found;
    std::set<qint32> wanted(ids.begin(), ids.end());
    int lastChunk = 0;
    for (const qint32 id : wanted) lastChunk = std::max(lastChunk, chunkNumber(id));
    BreedingRecord record;
    qint32 at = 0;
    bool keep = false;
    const auto take = [&](RecordText t, QByteArrayView bytes) {
        if (t == kName) keep = wanted.count(at) && inChunkOf(at, source.recordLine());
        if (keep) keepText(record, t, bytes);
    };
    // A problem within the last chunk keeps its lookups from every record: the chunk is read to
    // its end even when its IDs have been found.
    while (source.next(at, take)) {
        if (chunkOfLine(source.recordLine()) > lastChunk) break;
        if (!keep) continue;
        found.emplace(at, foundAs(record, at));
        wanted.erase(at);
        keep = false;
    }
    source.tellNote();
    return found;
}
