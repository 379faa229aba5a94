// The modes that show horses: show, mate and find.

#include <QJsonDocument>
#include <QJsonObject>

#include "breeding/record_reader.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "cli/output.h"
#include "dosage/chef_table.h"
#include "breeding/stud_book.h"
#include "finder/found_horses.h"
#include "mating/sire_list.h"

namespace {

void writeJson(QTextStream& out, const QJsonObject& json) {
    // One line, for scripts and tools such as jq.
    out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) << '\n';
}

}  // namespace

CommandLineMode showMode() {
    return {QStringLiteral("show"),
            {QStringLiteral("ID")},
            QStringLiteral("One horse: pedigree and figures."),
            {jsonOption()},
            [](const ModeRun& run) {
                const qint32 id = idArgument(run.arguments[0]);
                const ChefTable table = chefTableOf(run);
                const std::optional<BreedingRecord> record = run.book().lookUp(id);
                if (!record) {
                    run.err << "quorvane: no horse with ID " << id << " in "
                            << run.paths.breedingFile() << '\n';
                    return int(kNothingFound);
                }
                const PedigreeView view = horseView(table, *record);
                if (!run.parser.isSet(jsonOption())) {
                    run.out << pedigreeText(view);
                    return int(kShown);
                }
                QJsonObject json = pedigreeJson(view);
                json.insert(QStringLiteral("id"), record->id);
                json.insert(QStringLiteral("name"), record->name);
                json.insert(QStringLiteral("age"), record->age);
                json.insert(QStringLiteral("sex"), record->sex);
                writeJson(run.out, json);
                return int(kShown);
            }};
}

CommandLineMode mateMode() {
    return {QStringLiteral("mate"),
            {QStringLiteral("SIRE"), QStringLiteral("DAM-SIRE"), QStringLiteral("DAMS-DAM-SIRE")},
            QStringLiteral("A hypothetical mating, completed from the sire list as \"Hypo Mate\" "
                           "does."),
            {jsonOption()},
            [](const ModeRun& run) {
                const QString sire = nameArgument(run.arguments[0]);
                const QString damSire = nameArgument(run.arguments[1]);
                const QString damsDamSire = nameArgument(run.arguments[2]);
                const ChefTable table = chefTableOf(run);
                // The sire list is scanned as "Hypo Mate" scans it; a record out of shape
                // before the stallions is said on standard error.
                for (const FileError& note : readSireListKeeping(run.paths.sireListFile()).notes)
                    run.err << problemLine(note);
                const CompletedSires sires = fillSires(run.paths.sireListFile(), sire, damSire);
                PedigreeView view = pedigreeOf(table, {sire, sires.text4, damSire, sires.text6,
                                                       sires.text7, sires.text8, damsDamSire});
                view.ageSex = QStringLiteral(" New Foal");
                if (run.parser.isSet(jsonOption()))
                    writeJson(run.out, pedigreeJson(view));
                else
                    run.out << pedigreeText(view);
                return int(kShown);
            }};
}

CommandLineMode findMode() {
    return {QStringLiteral("find"),
            {QStringLiteral("TEXT")},
            QStringLiteral("Horses whose name contains TEXT, ignoring case, in file order."),
            {csvOption()},
            [](const ModeRun& run) {
                const QString text = run.arguments[0];
                const StudBook& book = run.book();
                if (!book.problems().empty()) throw book.problems().front();
                std::vector<QStringList> rows;
                for (const qsizetype r : book.matching(text)) {
                    QStringList row;
                    for (int c = 0; c < kFoundColumns; ++c) row << foundText(book, r, FoundColumn(c));
                    rows.push_back(row);
                }
                if (rows.empty()) {
                    run.err << "quorvane: no horse's name contains \"" << text << "\"\n";
                    return int(kNothingFound);
                }
                if (run.parser.isSet(csvOption())) {
                    run.out << csvLine({QStringLiteral("id"), QStringLiteral("name"),
                                        QStringLiteral("age"), QStringLiteral("sex"),
                                        QStringLiteral("sire"), QStringLiteral("damSire")});
                    for (const QStringList& row : rows) run.out << csvLine(row);
                } else {
                    run.out << alignedTable(foundHeadings(), rows);
                }
                return int(kShown);
            }};
}
