// The mode of the breeder's notes: notes (every note of the data folder's notes file, with
// whether the horse or stallion is in the current export).

#include <QSet>

#include "breeding/stud_book.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "cli/output.h"
#include "plan/breeder_notes.h"

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

}  // namespace

CommandLineMode notesMode() {
    return {QStringLiteral("notes"),
            {},
            QStringLiteral("Every note of the data folder's notes file: marks, pin and note of "
                           "each horse and stallion."),
            {csvOption()},
            [](const ModeRun& run) {
                const BreederNotes notes = notesOf(run);
                if (notes.horses().empty() && notes.stallions().isEmpty()) {
                    run.err << "quorvane: no notes in " << notes.path() << '\n';
                    return int(kNothingFound);
                }
                const StudBook& book = run.book();
                if (!book.problems().empty()) throw book.problems().front();
                QSet<QString> stallions;
                for (const SireListRecord& s : sireListOf(run)) stallions.insert(s.name);
                const auto pinText = [&stallions](const QString& pin) {
                    if (pin.isEmpty() || stallions.contains(pin)) return pin;
                    return QStringLiteral("%1 (not in the sire list)").arg(pin);
                };

                std::vector<QStringList> rows;
                for (const auto& [id, note] : notes.horses()) {
                    const qsizetype r = book.find(id);
                    // A horse not in the export is listed as noted.
                    const QString name = r < 0 ? note.name : book.text(book.name(r));
                    rows.push_back({QStringLiteral("horse"), QString::number(id), name,
                                    yesNo(note.leftOut), yesNo(note.mustBreed), pinText(note.pin),
                                    r < 0 ? note.note : note.shownNote(name), yesNo(r >= 0)});
                }
                for (auto it = notes.stallions().cbegin(); it != notes.stallions().cend(); ++it)
                    rows.push_back({QStringLiteral("stallion"), QString(), it.key(),
                                    yesNo(it->leftOut), QString(), QString(), it->note,
                                    yesNo(stallions.contains(it.key()))});

                const QStringList headings{QStringLiteral("kind"),      QStringLiteral("id"),
                                           QStringLiteral("name"),      QStringLiteral("leftOut"),
                                           QStringLiteral("mustBreed"), QStringLiteral("pin"),
                                           QStringLiteral("note"),      QStringLiteral("inExport")};
                if (run.parser.isSet(csvOption())) {
                    run.out << csvLine(headings);
                    for (const QStringList& row : rows) run.out << csvLine(row);
                } else {
                    run.out << alignedTable(headings, rows);
                }
                return int(kShown);
            }};
}
