#pragma once

#include <QByteArrayView>
#include <map>
#include <optional>
#include <vector>

#include "breeding/breeding_record.h"
#include "breeding/record_reader.h"
#include "shared/file_error.h"

struct ModeRun;

// The breeding file of a command-line run, read in file order through the one record reader and
// handed on record by record, so that a mode keeps only what it needs and stops as soon as it has
// it. The note of the first record out of shape read so far goes to the run's standard error
// when the mode is done reading (tellNote), or before a malformed record is thrown.
class RecordSource {
public:
    // Opens the breeding file; throws FileError when it cannot be opened.
    explicit RecordSource(const ModeRun& run);

    // The next record's ID to id and its texts to take, as BreedingRecordReader::next; false at
    // the end of the file. Throws the FileError of a malformed record, its note told first.
    template <class Take>
    bool next(qint32& id, Take&& take) {
        try {
            return m_reader.next(id, take);
        } catch (const FileError&) {
            tellNote();
            throw;
        }
    }

    // The 1-based line on which the record last read began.
    qint64 recordLine() const { return m_reader.recordLine(); }
    // The note of the first record out of shape read so far, if any.
    std::optional<FileError> note() const { return m_reader.misshapen(); }
    // Writes that note to the run's standard error, once.
    void tellNote();

private:
    const ModeRun& m_run;
    BreedingRecordReader m_reader;
    bool m_told = false;
};

// The record a lookup of id reaches in the breeding file: the first with the ID among the records
// of the ID's chunk. Reading stops there, or at the first record past that chunk. nullopt when no
// horse has the ID. Throws FileError for a file that cannot be read or a malformed record before
// it. The note of a record out of shape read on the way is told when tell is true (and always
// before a throw), else given to note.
std::optional<BreedingRecord> lookUpRecord(const ModeRun& run, qint32 id, bool tell = true,
                                           std::optional<FileError>* note = nullptr);

// The records lookups of the IDs reach, by ID, read in one pass that stops at the first record
// past the last of their chunks; an ID no horse has is not among them. A malformed record met
// before then is thrown as FileError (it keeps the lookups of those chunks from their records,
// as the stud book says), and the note of a record out of shape read on the way is told.
std::map<qint32, BreedingRecord> lookUpRecords(const ModeRun& run, const std::vector<qint32>& ids);
