// The modes that rank candidate mates: best-mates and best-mares, on the ranking core.

#include <QDir>

#include "breeding/record_reader.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "cli/output.h"
#include "dosage/chef_table.h"
#include "ranking/ranking.h"
#include "ranking/ranking_table.h"

namespace {

// Writes the rows in their order: CSV with the given leading columns (a mare's ID, then the
// candidate's cells in leading) and the foal's, or a table for people with the ranking window's
// headings (its last column the duplicates). Each row is written as it is made.
void writeRows(const ModeRun& run, CandidateKind kind, const Ranking& ranking,
               const QStringList& leadingHeadings, const std::vector<RankColumn>& leading) {
    // The rows are read together with the source they were ranked from: appendCellText and
    // cellTexts need both to make a cell.
    const RankingSource& source = *ranking.source;
    const RankingRows& rows = ranking.rows;
    if (run.parser.isSet(csvOption())) {
        run.out << csvLine(leadingHeadings + ancestorKeys() + figureHeadings());
        // For mares the headings have one entry more than leading: "id", "name" and "age" stand
        // over the ID written separately and then Name and Age. For stallions the two lists match
        // one for one.
        std::vector<RankColumn> columns = leading;
        const std::vector<RankColumn> foal = foalCsvColumns();
        columns.insert(columns.end(), foal.begin(), foal.end());
        CsvWriter csv(run.out);
        for (const RankingRow& row : rows) {
            // A mare's ID as the record gives it, 0 and below included.
            if (kind == CandidateKind::Mare) csv.field(QString::number(row.id));
            for (RankColumn c : columns)
                csv.appendField([&](QString& line) { appendCellText(line, source, row, c); });
            csv.endLine();
        }
        return;
    }
    // The table for people takes its columns from the kind of candidate alone; the leading columns
    // and headings passed in serve the CSV only.
    const std::vector<RankColumn> columns = rankingColumns(kind);
    QStringList headings;
    for (RankColumn c : columns) headings << columnHeading(c);
    // The texts of a row are made when asked for and dropped again, so a ranking of a whole
    // breeding file is not also held as text.
    writeAlignedTable(run.out, headings, qsizetype(rows.size()),
                      [&](qsizetype i) { return cellTexts(source, rows[size_t(i)], columns); });
}

}  // namespace

// Looks up the mare, ranks the distinct stallions of the sire list for her and hands the result to
// writeRows. An unknown ID, a horse that is not female and an empty ranking each end with
// kNothingFound and one line on standard error.
CommandLineMode bestMatesMode() {
    return {
        QStringLiteral("best-mates"),
        {QStringLiteral("MARE-ID")},
        QStringLiteral("Every stallion of the sire list as a mate for the mare, in list order."),
        {csvOption()},
        [](const ModeRun& run) {
            // Taken from the argument before any file is read, so an unusable ID is reported
            // first.
            const qint32 id = idArgument(run.arguments[0]);
            const ChefTable table = chefTableOf(run);
            // The optional is empty when the book has no such ID. The test below treats that like
            // a male horse, and past it the record can be used without another check.
            const std::optional<BreedingRecord> mare = run.book().lookUp(id);
            if (!mare || !isFemale(mare->sex)) {
                run.err << "quorvane: no mare or filly with ID " << id << " in "
                        << QDir::toNativeSeparators(run.paths.breedingFile()) << '\n';
                return int(kNothingFound);
            }
            const Ranking ranking =
                rankStallions(table,
                              std::make_shared<const std::vector<SireListRecord>>(
                                  distinctStallions(sireListOf(run))),
                              *mare);
            if (ranking.rows.empty()) {
                run.err << "quorvane: no stallion in " << run.paths.sireListFile() << '\n';
                return int(kNothingFound);
            }
            writeRows(run, CandidateKind::Stallion, ranking, {QStringLiteral("stallion")},
                      {RankColumn::Name});
            return int(kShown);
        }};
}

// Gets the stallion either from the breeding file by ID or from the sire list by name, as one
// SireListRecord in both cases, so that the ranking and the output below need only one path.
CommandLineMode bestMaresMode() {
    return {QStringLiteral("best-mares"),
            {QStringLiteral("STALLION")},
            QStringLiteral("Every mare or filly of the breeding file as a mate for the stallion "
                           "(a sire list name, or an ID), in file order."),
            {csvOption()},
            [](const ModeRun& run) {
                const QString given = run.arguments[0];
                const ChefTable table = chefTableOf(run);
                SireListRecord stallion;
                // The first character decides: "4711" is an ID, while "Abc", "-5" and an empty
                // argument are taken as names. The test for empty comes first because front()
                // needs at least one character.
                const bool byId = !given.isEmpty() && given.front().isDigit();
                if (byId) {
                    const qint32 id = idArgument(given);
                    const std::optional<BreedingRecord> horse = run.book().lookUp(id);
                    if (!horse || !isMale(horse->sex)) {
                        run.err << "quorvane: no stallion with ID " << id << " in "
                                << QDir::toNativeSeparators(run.paths.breedingFile()) << '\n';
                        return int(kNothingFound);
                    }
                    // Turns the breeding record into the form that a sire list entry has, which is
                    // what rankMares takes.
                    stallion = sireSideOf(*horse);
                } else {
                    const QString name = nameArgument(given);
                    // Kept in a variable because the stallion found is reached through a pointer.
                    // The record is copied into stallion below, before the list goes out of scope.
                    const std::vector<SireListRecord> list = sireListOf(run);
                    const SireListRecord* found = findStallion(list, name);
                    if (!found) {
                        run.err << "quorvane: no stallion "
                                << (name.isEmpty() ? QStringLiteral("with an empty name") : name)
                                << " in " << QDir::toNativeSeparators(run.paths.sireListFile())
                                << '\n';
                        return int(kNothingFound);
                    }
                    stallion = *found;
                }
                // The book lives as long as the run: the source does not own it.
                const Ranking ranking = rankMares(
                    table, stallion,
                    std::shared_ptr<const StudBook>(std::shared_ptr<void>(), &run.book()));
                // A problem met while ranking ends the run before a row is written. It is tested
                // before the empty case, so a file with a problem is not reported as one without
                // mares.
                if (!ranking.problems.empty()) throw ranking.problems.front();
                if (ranking.rows.empty()) {
                    run.err << "quorvane: no mare or filly in " << run.paths.breedingFile() << '\n';
                    return int(kNothingFound);
                }
                writeRows(run, CandidateKind::Mare, ranking,
                          {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("age")},
                          {RankColumn::Name, RankColumn::Age});
                return int(kShown);
            }};
}
