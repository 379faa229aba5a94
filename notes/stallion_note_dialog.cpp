/*
 * Builds the two menu entries for a stallion's marks. The tick is read from the notes when the
 * entries are added, while the changes happen later, when the user picks an entry, and go through
 * changeStallionNote(), whose result is handed to changed.
 */
#include "notes/stallion_note_dialog.h"

#include <QInputDialog>
#include <QMenu>

#include "notes/breeder_notes.h"
#include "notes/note_rows.h"

void addStallionNoteEntries(QMenu* menu, QWidget* parent, std::shared_ptr<BreederNotes> notes,
                            const QString& name, bool withName,
                            std::function<void(const QString&)> changed) {
    const StallionNote his = notes->stallion(name);
    QAction* out = menu->addAction(withName ? QObject::tr("Leave out %1").arg(name)
                                            : QObject::tr("Leave out"));
    out->setCheckable(true);
    out->setChecked(his.leftOut);
    // Captures copies, as the entry fires after this function has returned; parent as context ends
    // the connection when it is destroyed. The stored mark is flipped, whatever the tick shows.
    QObject::connect(out, &QAction::triggered, parent, [notes, name, changed] {
        changed(changeStallionNote(*notes, name, [](StallionNote& n) { n.leftOut = !n.leftOut; }));
    });
    QAction* note =
        menu->addAction(withName ? QObject::tr("Note on %1...").arg(name) : QObject::tr("Note..."));
    QObject::connect(note, &QAction::triggered, parent, [parent, notes, name, changed] {
        bool ok = false;
        // The note is written when the dialog closes, not at each letter.
        const QString text = QInputDialog::getMultiLineText(parent, QObject::tr("Note"),
                                                            QObject::tr("Note on %1:").arg(name),
                                                            notes->stallion(name).note, &ok);
        // Cancel writes nothing and does not call changed. Outer white space is cut, so a text of
        // blanks is stored as an empty note.
        if (ok)
            changed(changeStallionNote(*notes, name,
                                       [&text](StallionNote& n) { n.note = text.trimmed(); }));
    });
}
