#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "notes/breeder_notes.h"

class StudBook;

// One note as the notes window and `quorvane notes` list it.
struct NoteRow {
    bool stallion = false;  // a sire-list stallion (by name), else a horse (by ID)
    qint32 id = 0;          // the horse's ID; 0 for a stallion
    QString name;           // the horse's name in the export (as noted when it is not there)
    bool leftOut = false;
    bool mustBreed = false;
    QString pin;            // "NAME", or "NAME (not in the sire list)"
    QString note;           // "was NAME: ..." when the horse at the ID now has another name
    bool inExport = false;  // the horse is in the stud book, the stallion in the sire list
};

// The columns: kind, id, name, leftOut, mustBreed, pin, note, inExport.
QStringList noteHeadings();
// The texts under noteHeadings(): kind "horse" or "stallion", marks "yes" or "no".
QStringList noteFields(const NoteRow& row);

// Every note: the horses by ID, then the stallions by name. book: the horses of the export (none:
// every horse counts as not in it); sires: the names of the sire list.
std::vector<NoteRow> noteRows(const BreederNotes& notes, const StudBook* book,
                              const QSet<QString>& sires);

// The lines that end a horse's text when it has a note: "Marks: must breed, pin NAME" while the
// horse at the ID still has the name noted, and "Note: ..." ("was NAME" first when renamed).
QString noteLines(const BreederNotes& notes, qint32 id, const QString& name);

// Changes the marks or note of the horse at id, now named name: a note made under another name
// is replaced by a new one. Returns why nothing changed, or the empty text.
QString changeHorseNote(BreederNotes& notes, qint32 id, const QString& name,
                        const std::function<void(HorseNote&)>& change);
// Changes the marks or note of the sire-list stallion called name. Returns why nothing changed,
// or the empty text.
QString changeStallionNote(BreederNotes& notes, const QString& name,
                           const std::function<void(StallionNote&)>& change);
