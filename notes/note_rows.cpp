/*
 * Turns the notes into table rows and text lines, and makes single changes to them. Listing joins
 * each noted horse with the stud book by ID, and each stallion or pin with the sire list by name.
 * The change functions copy the note that holds, let the caller alter the copy and hand it back to
 * the notes to be written.
 */
#include "notes/note_rows.h"

#include "breeding/stud_book.h"

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

}  // namespace

QStringList noteHeadings() {
    return {QStringLiteral("kind"),    QStringLiteral("id"),        QStringLiteral("name"),
            QStringLiteral("leftOut"), QStringLiteral("mustBreed"), QStringLiteral("pin"),
            QStringLiteral("note"),    QStringLiteral("inExport")};
}

// The fields stand in the order of noteHeadings, so a new column must be added there and in both
// branches here. A stallion leaves id, mustBreed and pin empty to keep the same eight columns.
QStringList noteFields(const NoteRow& row) {
    if (row.stallion)
        return {QStringLiteral("stallion"),
                QString(),
                row.name,
                yesNo(row.leftOut),
                QString(),
                QString(),
                row.note,
                yesNo(row.inExport)};
    return {QStringLiteral("horse"),
            QString::number(row.id),
            row.name,
            yesNo(row.leftOut),
            yesNo(row.mustBreed),
            row.pin,
            row.note,
            yesNo(row.inExport)};
}

// Horses come first by rising ID, then stallions by name, as the two maps are ordered. Without a
// book, no horse counts as in the export.
std::vector<NoteRow> noteRows(const BreederNotes& notes, const StudBook* book,
                              const QSet<QString>& sires) {
    std::vector<NoteRow> rows;
    rows.reserve(notes.horses().size() + size_t(notes.stallions().size()));
    for (const auto& [id, note] : notes.horses()) {
        NoteRow row;
        row.id = id;
        const qsizetype r = book ? book->find(id) : -1;
        row.inExport = r >= 0;
        // A horse not in the export is listed as noted.
        row.name = row.inExport ? book->text(book->name(r)) : note.name;
        row.leftOut = note.leftOut;
        row.mustBreed = note.mustBreed;
        // A pin to STAR TWO reads "STAR TWO (not in the sire list)" when sires lacks that name;
        // the stored pin is unchanged.
        row.pin = note.pin.isEmpty() || sires.contains(note.pin)
                      ? note.pin
                      : QStringLiteral("%1 (not in the sire list)").arg(note.pin);
        row.note = row.inExport ? note.shownNote(row.name) : note.note;
        rows.push_back(std::move(row));
    }
    for (auto it = notes.stallions().cbegin(); it != notes.stallions().cend(); ++it) {
        NoteRow row;
        row.stallion = true;
        row.name = it.key();
        row.leftOut = it->leftOut;
        row.note = it->note;
        row.inExport = sires.contains(it.key());
        rows.push_back(std::move(row));
    }
    return rows;
}

// Marks noted under another name are dropped, but the note still shows: a horse noted as DAWN and
// now DUSK gets no "Marks" line, only a "Note" line saying "was DAWN".
QString noteLines(const BreederNotes& notes, qint32 id, const QString& name) {
    QString lines;
    const QString marks = notes.heldFor(id, name).marksText();
    if (!marks.isEmpty()) lines += QStringLiteral("Marks: %1\n").arg(marks);
    const QString shown = notes.horse(id).shownNote(name);
    if (!shown.isEmpty()) lines += QStringLiteral("Note: %1\n").arg(shown);
    return lines;
}

QString changeHorseNote(BreederNotes& notes, qint32 id, const QString& name,
                        const std::function<void(HorseNote&)>& change) {
    HorseNote note = notes.heldFor(id, name);
    // Noting the current name makes the entry hold for the horse as she is now called; under an
    // old name heldFor would pass over the new marks.
    note.name = name;
    change(note);
    return notes.setHorse(id, note);
}

QString changeStallionNote(BreederNotes& notes, const QString& name,
                           const std::function<void(StallionNote&)>& change) {
    StallionNote note = notes.stallion(name);
    change(note);
    return notes.setStallion(name, note);
}
