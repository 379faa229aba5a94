#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class BreederNotes;
class QMenu;
class QWidget;

// The horse or sire-list stallion a note menu is for.
struct NoteSubject {
    qint32 id = 0;          // a horse by its ID; 0 for a stallion of the sire list
    QString name;           // the horse's name now, or the stallion's
    bool mare = false;      // a mare or filly: "Must breed" is offered
    QString pinTo;          // the stallion "Pin" pins the mare to; empty: no "Pin"
    bool withName = false;  // a stallion's entries say his name ("Leave out NAME")
};

// The one note menu of every window that marks a horse or a stallion. A horse gets "Leave out"
// and "Must breed" (ticked as the note that holds for her name has them), "Note..." and, when
// pinned, "Unpin", else "Pin" when there is a stallion to pin her to; a stallion gets "Leave out"
// and "Note...". Each entry writes its change to notes and then calls changed with why nothing
// changed, or the empty text. The dialogs open over parent.
void addNoteEntries(QMenu* menu, QWidget* parent, std::shared_ptr<BreederNotes> notes,
                    const NoteSubject& subject,
                    std::function<void(const QString& problem)> changed);

// The "Note" dialog over parent for the horse at id now named name, filled with the note that
// holds for that name; the text is written when it closes with OK, not at each letter. Returns
// nullopt when cancelled, else why nothing changed or the empty text.
std::optional<QString> editHorseNote(QWidget* parent, BreederNotes& notes, qint32 id,
                                     const QString& name);
// The same for the sire-list stallion called name.
std::optional<QString> editStallionNote(QWidget* parent, BreederNotes& notes, const QString& name);
