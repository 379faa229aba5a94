// The modes that show horses: show, mate and find.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include "breeding/name_match.h"
#include "breeding/record_reader.h"
#include "breeding/stud_book.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "cli/output.h"
#include "cli/record_source.h"
#include "dosage/chef_table.h"
#include "finder/found_horses.h"
#include "mating/sire_list.h"
#include "notes/breeder_notes.h"
#include "notes/note_rows.h"
#include "shared/text_files.h"

namespace {

// QJsonObject keeps its keys sorted, so the order in which a mode inserts them does not show in
// the output.
void writeJson(QTextStream& out, const QJsonObject& json) {
    // One line, for scripts and tools such as jq.
    out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) << '\n';
}

// The date-time of the breeding file for a picture's footer; empty when there is none.
QString breedingDateTime(const DataPaths& paths) {
    // The date only decorates the footer. A breeding file that cannot be had must not stop a
    // picture, least of all one from mate, whose pedigree comes from the names given and the sire
    // list.
    try {
        return fileDateTimeText(paths.breedingFile());
    } catch (const FileError&) {
        return QString();
    }
}

// Writes the pictures that --png and --pdf ask for, in place of the text. False when neither is
// given.
bool writePictures(const ModeRun& run, const PedigreeView& view) {
    // Both options may be given in one run; the pictures are then written one after the other, PNG
    // first, with the same footer.
    const struct {
        QCommandLineOption option;
        PictureWriter writer;
    } pictures[] = {{pngOption(), run.pictures.png}, {pdfOption(), run.pictures.pdf}};
    // Settled before anything else, so that --json without a picture returns false here and never
    // meets the refusal below.
    bool asked = false;
    for (const auto& p : pictures) asked = asked || run.parser.isSet(p.option);
    if (!asked) return false;
    // Refused before the first writer runs, so that this usage error leaves no picture behind.
    if (run.parser.isSet(jsonOption()))
        throw UsageError{QStringLiteral("--json and a picture: choose one")};
    const QString footer = pictureFooter(breedingDateTime(run.paths));
    for (const auto& p : pictures) {
        if (!run.parser.isSet(p.option)) continue;
        const QString name = p.option.names().constFirst();
        const QString path = run.parser.value(p.option);
        if (path.isEmpty()) throw UsageError{QStringLiteral("--%1 needs a file name").arg(name)};
        // A run may have been handed no writer for this format, so the writer is tested before it
        // is called.
        if (!p.writer) throw UsageError{QStringLiteral("this program cannot write --%1").arg(name)};
        p.writer(view, footer, path);
    }
    return true;
}

}  // namespace

// The pedigree view is built once and then goes to a picture, to text or to JSON. The record
// lookup comes first, so an unknown ID writes nothing to the output stream and no picture.
CommandLineMode showMode() {
    return {QStringLiteral("show"),
            {QStringLiteral("ID")},
            QStringLiteral("One horse: pedigree and figures."),
            {jsonOption(), pngOption(), pdfOption()},
            [](const ModeRun& run) {
                // Checked before the mode reads a file, so that a mistyped ID is told as a usage
                // error whatever state the files are in.
                const qint32 id = idArgument(run.arguments[0]);
                const ChefTable table = chefTableOf(run);
                // Reading stops at the record: nothing after it is read.
                const std::optional<BreedingRecord> record = lookUpRecord(run, id);
                if (!record) {
                    run.err << "quorvane: no horse with ID " << id << " in "
                            << QDir::toNativeSeparators(run.paths.breedingFile()) << '\n';
                    return int(kNothingFound);
                }
                const PedigreeView view = horseView(table, *record);
                // The notes are read only after this return. A picture shows none of them, and a
                // notes file with a problem, which makes notesOf throw, therefore does not stop
                // one.
                if (writePictures(run, view)) return int(kShown);
                const BreederNotes notes = notesOf(run);
                if (!run.parser.isSet(jsonOption())) {
                    run.out << pedigreeText(view) << noteLines(notes, id, record->name);
                    return int(kShown);
                }
                // The pedigree's object is the base; insert replaces a value already there under
                // the same key.
                QJsonObject json = pedigreeJson(view);
                json.insert(QStringLiteral("id"), record->id);
                json.insert(QStringLiteral("name"), record->name);
                json.insert(QStringLiteral("age"), record->age);
                json.insert(QStringLiteral("sex"), record->sex);
                // The marks and note keys are written only when there is something in them, so a
                // reader of the JSON must allow for their absence.
                const QString marks = notes.heldFor(id, record->name).marksText();
                if (!marks.isEmpty()) json.insert(QStringLiteral("marks"), marks);
                const QString shown = notes.horse(id).shownNote(record->name);
                if (!shown.isEmpty()) json.insert(QStringLiteral("note"), shown);
                writeJson(run.out, json);
                return int(kShown);
            },
            {QStringLiteral("The horse's ID in the breeding file.")},
            QStringLiteral("quorvane show 1234 --png horse.png")};
}

// Three names are typed and four more are looked up in the sire list, which together make the
// seven that pedigreeOf takes. No breeding record is involved, so nothing here fills in an ID as
// horseView does.
CommandLineMode mateMode() {
    return {
        QStringLiteral("mate"),
        {QStringLiteral("SIRE"), QStringLiteral("DAM-SIRE"), QStringLiteral("DAMS-DAM-SIRE")},
        QStringLiteral("A hypothetical mating, completed from the sire list as \"Hypo Mate\" "
                       "does."),
        {jsonOption(), pngOption(), pdfOption()},
        [](const ModeRun& run) {
            // The names come back trimmed and in capitals, so "northern dancer" may be typed in
            // any case. All three are checked before a file is read.
            const QString sire = nameArgument(run.arguments[0]);
            const QString damSire = nameArgument(run.arguments[1]);
            const QString damsDamSire = nameArgument(run.arguments[2]);
            const ChefTable table = chefTableOf(run);
            // The sire list is scanned as "Hypo Mate" scans it; a record out of shape
            // before the stallions is said on standard error.
            for (const FileError& note : readSireListKeeping(run.paths.sireListFile()).notes)
                run.err << problemLine(note);
            // This takes the path, not the reading above, of which only the notes are used.
            const CompletedSires sires = fillSires(run.paths.sireListFile(), sire, damSire);
            // The place in the list decides the ancestor, so the order must stay: the typed names
            // stand first, third and seventh, the completed ones in between.
            PedigreeView view = pedigreeOf(table, {sire, sires.text4, damSire, sires.text6,
                                                   sires.text7, sires.text8, damsDamSire});
            // Stands where horseView puts age and sex, with the same leading space.
            view.ageSex = QStringLiteral(" New Foal");
            if (writePictures(run, view)) return int(kShown);
            if (run.parser.isSet(jsonOption()))
                writeJson(run.out, pedigreeJson(view));
            else
                run.out << pedigreeText(view);
            return int(kShown);
        },
        {QStringLiteral("The foal's sire."), QStringLiteral("Its dam's sire."),
         QStringLiteral("Its dam's dam's sire.")},
        QStringLiteral("quorvane mate \"NORTHERN DANCER\" \"BOLD RULER\" \"NASRULLAH\" --json")};
}

// The file is gone through once, record by record, with take picking out the wanted fields as they
// arrive. CSV rows leave at once, so a large file needs no memory for them.
CommandLineMode findMode() {
    return {QStringLiteral("find"),
            {QStringLiteral("TEXT")},
            QStringLiteral("Horses whose name contains TEXT, ignoring case, in file order."),
            {csvOption()},
            [](const ModeRun& run) {
                const QString text = run.arguments[0];
                // No name holds a character beyond Latin-1: nothing matches, but the file is still
                // read, for its problems.
                const std::optional<QByteArray> needle = foldedSearchText(text);
                const bool csv = run.parser.isSet(csvOption());
                RecordSource source(run);
                // A row is written as its record is read; the table for people needs its widths
                // first, so it keeps the rows found (and only those).
                std::vector<QStringList> held;
                // Counts CSV rows only; the rows of the table are counted by held.
                qsizetype found = 0;
                // Declared outside the callback, like matched and cells, so that its storage
                // serves for record after record and the loop can see what the callback found.
                QByteArray folded;
                bool matched = false;
                QStringList cells;
                qint32 id = 0;
                // The name must arrive before the other fields: it decides matched, and they are
                // added only on that. The id must be set by then too, as it opens the row. The
                // cells are appended in the order of arrival, which therefore has to be that of
                // the headings: age, sex, sire, damSire.
                const auto take = [&](RecordText t, QByteArrayView bytes) {
                    if (t == kName) {
                        folded.resize(bytes.size());
                        for (qsizetype i = 0; i < bytes.size(); ++i)
                            folded[i] = foldedByte(bytes[i]);
                        matched = needle && folded.contains(*needle);
                        // Assigning the whole list drops the cells of the match before, or refills
                        // the list after the loop has moved it away.
                        if (matched) cells = {QString::number(id), QString::fromLatin1(bytes)};
                    } else if (matched && (t == kAge || t == kSex || t == kSire || t == kDamSire)) {
                        cells << QString::fromLatin1(bytes);
                    }
                };
                while (source.next(id, take)) {
                    if (!matched) continue;
                    if (!csv) {
                        held.push_back(std::move(cells));
                        continue;
                    }
                    // The heading waits for the first match, so a search without one leaves
                    // standard output empty.
                    if (found++ == 0)
                        run.out << csvLine({QStringLiteral("id"), QStringLiteral("name"),
                                            QStringLiteral("age"), QStringLiteral("sex"),
                                            QStringLiteral("sire"), QStringLiteral("damSire")});
                    run.out << csvLine(cells);
                }
                source.tellNote();
                // Both are needed: found stays 0 for a table and held stays empty for CSV, so
                // either alone would report nothing found after a successful search.
                if (found == 0 && held.empty()) {
                    run.err << "quorvane: no horse's name contains \"" << text << "\"\n";
                    return int(kNothingFound);
                }
                if (!csv)
                    writeAlignedTable(run.out, foundHeadings(), qsizetype(held.size()),
                                      [&](qsizetype i) { return held[size_t(i)]; });
                return int(kShown);
            },
            {QStringLiteral("A part of the name, any case.")},
            QStringLiteral("quorvane find \"dancer\" --csv")};
}
