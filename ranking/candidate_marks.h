#pragma once

#include <memory>

#include "notes/breeder_notes.h"
#include "ranking/ranking.h"

// The marks the breeder's notes put on the candidates of a ranking, as every window and mode
// that ranks shows them: a mare (an ID above 0) by her ID, her note as shownNote gives it and her
// leave-out mark as heldFor gives it; a sire-list stallion (ID 0) by his name.
// The marks read the notes object at each call, so that a change made in it (or its opening in
// the same object) shows at once; they share it, so it lives as long as they do. No notes: no
// marks.
CandidateMarks candidateMarks(std::shared_ptr<const BreederNotes> notes);

// Whether the notes leave out the candidate with this ID and name, as candidateMarks tells.
bool leftOutByNotes(const BreederNotes& notes, qint32 id, const QString& name);
