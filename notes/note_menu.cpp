/*
 * Fills a menu with the entries that mark a horse or a sire-list stallion, and runs the dialogs
 * that edit their notes. Ticks and the pin choice are read once, while the menu is built; the
 * change itself is made later, when an entry is triggered, on the note held at that moment. Every
 * change goes through changeHorseNote or changeStallionNote, and their answer, empty on success,
 * is handed to the caller's callback.
 */
#include "notes/note_menu.h"

#include <QInputDialog>
#include <QMenu>

#include "notes/breeder_notes.h"
#include "notes/note_rows.h"

namespace {

// An entry of menu that calls handler; a mark is a ticked entry, the others have no tick.
template <class Handler>
void addEntry(QMenu* menu, QWidget* parent, const QString& text, std::optional<bool> mark,
              Handler handler) {
    // No value and false differ here: false gives an unticked mark, no value a plain entry that
    // has no tick at all.
    QAction* action = menu->addAction(text);
    action->setCheckable(mark.has_value());
    action->setChecked(mark.value_or(false));
    // With parent as the context object, the handler is no longer called once parent is destroyed.
    QObject::connect(action, &QAction::triggered, parent, handler);
}

void addHorseEntries(QMenu* menu, QWidget* parent, const std::shared_ptr<BreederNotes>& notes,
                     const NoteSubject& horse, const std::function<void(const QString&)>& changed) {
    // A horse renamed since her note was made gets a blank note here, so her menu starts with no
    // ticks and no "Unpin".
    const HorseNote held = notes->heldFor(horse.id, horse.name);
    // The captures are copies because the entries outlive this call; the shared pointer keeps the
    // notes alive for them. A plain function pointer can't capture, so the stallion to pin to is
    // passed as the second argument.
    const auto change = [notes, horse, changed](void (*apply)(HorseNote&, const QString&)) {
        changed(changeHorseNote(*notes, horse.id, horse.name,
                                [&](HorseNote& n) { apply(n, horse.pinTo); }));
    };
    addEntry(menu, parent, QObject::tr("Leave out"), held.leftOut,
             [change] { change([](HorseNote& n, const QString&) { n.leftOut = !n.leftOut; }); });
    if (horse.mare)
        addEntry(menu, parent, QObject::tr("Must breed"), held.mustBreed, [change] {
            change([](HorseNote& n, const QString&) { n.mustBreed = !n.mustBreed; });
        });
    addEntry(menu, parent, QObject::tr("Note..."), std::nullopt, [parent, notes, horse, changed] {
        if (const auto problem = editHorseNote(parent, *notes, horse.id, horse.name))
            changed(*problem);
    });
    // A horse already pinned is offered only "Unpin", even when pinTo names another stallion: she
    // must be unpinned before a new pin can be set.
    if (!held.pin.isEmpty())
        addEntry(menu, parent, QObject::tr("Unpin"), std::nullopt,
                 [change] { change([](HorseNote& n, const QString&) { n.pin.clear(); }); });
    else if (!horse.pinTo.isEmpty())
        addEntry(menu, parent, QObject::tr("Pin"), std::nullopt,
                 [change] { change([](HorseNote& n, const QString& to) { n.pin = to; }); });
}

void addStallionEntries(QMenu* menu, QWidget* parent, const std::shared_ptr<BreederNotes>& notes,
                        const NoteSubject& his,
                        const std::function<void(const QString&)>& changed) {
    // Only the name is needed later, as stallions are kept by name, so the handlers copy it and
    // not the whole subject.
    const QString name = his.name;
    addEntry(menu, parent,
             his.withName ? QObject::tr("Leave out %1").arg(name) : QObject::tr("Leave out"),
             notes->stallion(name).leftOut, [notes, name, changed] {
                 changed(changeStallionNote(*notes, name,
                                            [](StallionNote& n) { n.leftOut = !n.leftOut; }));
             });
    addEntry(menu, parent,
             his.withName ? QObject::tr("Note on %1...").arg(name) : QObject::tr("Note..."),
             std::nullopt, [parent, notes, name, changed] {
                 if (const auto problem = editStallionNote(parent, *notes, name)) changed(*problem);
             });
}

}  // namespace

void addNoteEntries(QMenu* menu, QWidget* parent, std::shared_ptr<BreederNotes> notes,
                    const NoteSubject& subject, std::function<void(const QString&)> changed) {
    // An ID of zero or below means a stallion.
    if (subject.id > 0)
        addHorseEntries(menu, parent, notes, subject, changed);
    else
        addStallionEntries(menu, parent, notes, subject, changed);
}

std::optional<QString> editHorseNote(QWidget* parent, BreederNotes& notes, qint32 id,
                                     const QString& name) {
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(
        parent, QObject::tr("Note"), QObject::tr("Note on %1 (ID %2):").arg(name).arg(id),
        notes.heldFor(id, name).note, &ok);
    // The flag tells a cancelled dialog from one closed with OK on an emptied text, which clears
    // the note.
    if (!ok) return std::nullopt;
    // A text of only spaces is trimmed to an empty one, so a horse without marks then loses her
    // entry.
    return changeHorseNote(notes, id, name, [&text](HorseNote& n) { n.note = text.trimmed(); });
}

std::optional<QString> editStallionNote(QWidget* parent, BreederNotes& notes, const QString& name) {
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(parent, QObject::tr("Note"),
                                                        QObject::tr("Note on %1:").arg(name),
                                                        notes.stallion(name).note, &ok);
    if (!ok) return std::nullopt;
    return changeStallionNote(notes, name, [&text](StallionNote& n) { n.note = text.trimmed(); });
}
