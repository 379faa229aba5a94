/*
 * Wraps the breeder's notes in the callbacks that a ranking uses to ask for notes and leave-out
 * marks, looking up by ID or by name.
 */
#include "ranking/candidate_marks.h"

bool leftOutByNotes(const BreederNotes& notes, qint32 id, const QString& name) {
    // Zero and negative IDs both mean that only the name identifies the candidate.
    if (id <= 0) return notes.stallion(name).leftOut;
    return notes.heldFor(id, name).leftOut;
}

CandidateMarks candidateMarks(std::shared_ptr<const BreederNotes> notes) {
    CandidateMarks marks;
    // The callbacks stay empty here, so users must test one before calling it.
    if (!notes) return marks;
    marks.note = [notes](qint32 id, const QString& name) {
        return id > 0 ? notes->horse(id).shownNote(name) : notes->stallion(name).note;
    };
    marks.leftOut = [notes](qint32 id, const QString& name) {
        return leftOutByNotes(*notes, id, name);
    };
    marks.leftOutIds = [notes] {
        std::vector<qint32> ids;
        // Goes through the entries kept by ID only, so stallions marked by name are not in the
        // list.
        for (const auto& [id, note] : notes->horses())
            if (note.leftOut) ids.push_back(id);
        return ids;
    };
    // A horse without an entry in the notes has no note.
    marks.noteIds = [notes] {
        std::vector<qint32> ids;
        for (const auto& [id, note] : notes->horses()) ids.push_back(id);
        return ids;
    };
    return marks;
}
