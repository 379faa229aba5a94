// The mode of the breeder's notes: notes (every note of the data folder's notes file, with
// whether the horse or stallion is in the current export).

#include <QDir>
#include <QSet>

#include "breeding/stud_book.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "cli/output.h"
#include "notes/breeder_notes.h"
#include "notes/note_rows.h"

// The notes come first: when they hold neither a horse nor a stallion, the run ends with
// kNothingFound, a line on standard error and no output, before the breeding file or the sire list
// is asked for. Otherwise noteRows joins the notes with the book and the sire names, and the same
// rows go out as CSV or as an aligned table.
CommandLineMode notesMode() {
    return {QStringLiteral("notes"),
            {},
            QStringLiteral("Every note of the data folder's notes file: marks, pin and note of "
                           "each horse and stallion."),
            {csvOption()},
            [](const ModeRun& run) {
                const BreederNotes notes = notesOf(run);
                if (notes.horses().empty() && notes.stallions().isEmpty()) {
                    run.err << "quorvane: no notes in " << QDir::toNativeSeparators(notes.path())
                            << '\n';
                    return int(kNothingFound);
                }
                const StudBook& book = run.book();
                // The book keeps its problems in a list, so they have to be looked at here. The
                // first one ends the run before a row could call a horse absent on the strength of
                // a file with a problem.
                if (!book.problems().empty()) throw book.problems().front();
                QSet<QString> sires;
                for (const SireListRecord& s : sireListOf(run)) sires.insert(s.name);
                const std::vector<NoteRow> rows = noteRows(notes, &book, sires);
                if (run.parser.isSet(csvOption())) {
                    run.out << csvLine(noteHeadings());
                    for (const NoteRow& row : rows) run.out << csvLine(noteFields(row));
                } else {
                    std::vector<QStringList> cells;
                    for (const NoteRow& row : rows) cells.push_back(noteFields(row));
                    run.out << alignedTable(noteHeadings(), cells);
                }
                return int(kShown);
            },
            {},
            QStringLiteral("quorvane notes --csv")};
}
