// The modes of the breeding plan: plan (one stallion for each of my mares) and grid (every mare
// with every stallion), on the plan core.

#include "breeding/stud_book.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "cli/output.h"
#include "cli/ranking_csv.h"
#include "cli/record_source.h"
#include "dosage/chef_table.h"
#include "notes/breeder_notes.h"
#include "plan/plan.h"
#include "plan/plan_table.h"
#include "ranking/candidate_marks.h"
#include "ranking/ranking_table.h"
#include "shared/number_text.h"

namespace {

// Built afresh at each call. The parser finds an option by its name, so a new object reads what
// was parsed for the registered one.
QCommandLineOption maresOption() {
    return QCommandLineOption(QStringLiteral("mares"),
                              QStringLiteral("The mares' IDs, separated by commas."),
                              QStringLiteral("ID,ID,..."));
}

// The IDs of --mares; a usage error when it is missing or holds something else.
std::vector<qint32> mareIds(const ModeRun& run) {
    if (!run.parser.isSet(maresOption()))
        throw UsageError{QStringLiteral("give the mares with --mares ID,ID,...")};
    const std::vector<qint32> ids =
        idListArgument(maresOption().names().constFirst(), run.parser.value(maresOption()));
    // A --mares with an empty text gets this far, because idListArgument takes it as an empty list
    // and not as an error.
    if (ids.empty()) throw UsageError{QStringLiteral("--mares names no mare")};
    return ids;
}

// The mares found in the breeding file, each ID that is no mare or filly named on standard error.
// A problem of the file that a lookup meets ends the run, named once.
std::vector<BreedingRecord> findMares(const ModeRun& run, const std::vector<qint32>& ids) {
    // One pass over the breeding file, up to the last chunk the IDs name.
    const std::map<qint32, BreedingRecord> records = lookUpRecords(run, ids);
    // The lookup is answered from the records already in memory; an ID with no entry in the map
    // returns false and leaves record untouched.
    const MareLookup lookup = lookUpMares(ids, [&records](qint32 id, BreedingRecord& record) {
        const auto it = records.find(id);
        if (it == records.end()) return false;
        record = it->second;
        return true;
    });
    // A problem with one ID is only reported, and the mares that were found go on. The callers
    // decide what an empty result means.
    for (const QString& problem : lookup.problems) run.err << "quorvane: " << problem << '\n';
    return lookup.mares;
}

// The request the options give; a usage error names a bad value, and nothing is planned.
PlanRequest planRequest(const ModeRun& run) {
    PlanRequest request;
    // band, cd-target and book have default values in planMode, so their texts are read without
    // asking isSet: with none given the request is classic, 0.5 and 1.
    request.band = bandArgument(run.parser.value(QStringLiteral("band")));
    bool ok = false;
    const QString target = run.parser.value(QStringLiteral("cd-target"));
    request.targetCd = target.toDouble(&ok);
    if (!ok) throw UsageError{QStringLiteral("--cd-target: \"%1\" is not a number").arg(target)};
    const QString book = run.parser.value(QStringLiteral("book"));
    const std::optional<qint32> standard = wholeNumber(book);
    if (!standard)
        throw UsageError{QStringLiteral("--book: \"%1\" is not a whole number").arg(book)};
    request.books.standard = *standard;
    request.noCloseDuplicates = run.parser.isSet(QStringLiteral("no-close-duplicates"));
    request.preferDaughters = run.parser.isSet(QStringLiteral("prefer-daughters"));
    // The checks above only settle that each text can be read. The finished request is judged as a
    // whole here, so this must come after the last field is set.
    const QString error = request.error();
    if (!error.isEmpty()) throw UsageError{error + QStringLiteral(": nothing planned")};
    return request;
}

QCommandLineOption planIgnoreNotesOption() {
    return ignoreNotesOption(
        QStringLiteral("Plan without the data folder's notes (marks, pins and books)."));
}

}  // namespace

// The arguments are checked before a file is opened, so a mistyped option is reported without
// reading data. The notes, chef table and mares follow, and the sire list is read only when a mare
// was found. The plan's rows then go to standard output, with the mares left without a stallion
// also named on standard error.
CommandLineMode planMode() {
    return {
        QStringLiteral("plan"),
        {},
        QStringLiteral("One stallion of the sire list for each of the mares: as many as can "
                       "inside the band, then the smallest sum of |CD - target|."),
        {maresOption(),
         QCommandLineOption(QStringLiteral("band"),
                            QStringLiteral("classic (DI 4.00 or less, the default), dual (and CD "
                                           "1.25 or less), DI:lo-hi,CD:lo-hi or the four ends "
                                           "DI_FROM:DI_TO:CD_FROM:CD_TO (0:4:-0.5:1)."),
                            QStringLiteral("BAND"), QStringLiteral("classic")),
         QCommandLineOption(QStringLiteral("cd-target"), QStringLiteral("The target CD (0.5)."),
                            QStringLiteral("X"), QStringLiteral("0.5")),
         QCommandLineOption(QStringLiteral("book"),
                            QStringLiteral("The most mares one stallion may take (1)."),
                            QStringLiteral("N"), QStringLiteral("1")),
         QCommandLineOption(QStringLiteral("no-close-duplicates"),
                            QStringLiteral("Leave out matings with a duplicate closer than 3x3.")),
         QCommandLineOption(QStringLiteral("prefer-daughters"),
                            QStringLiteral("Among stallions of equal cost, take the one whose "
                                           "daughter by the mare has more mates inside the band.")),
         planIgnoreNotesOption(), csvOption()},
        [](const ModeRun& run) {
            const std::vector<qint32> ids = mareIds(run);
            PlanRequest request = planRequest(run);
            // The notes are read, never written: a file that cannot be read ends the run.
            const BreederNotes notes =
                run.parser.isSet(planIgnoreNotesOption())
                    ? BreederNotes()
                    : BreederNotes::read(BreederNotes::fileIn(run.paths.dataDir));
            // read() hands back a problem inside the notes instead of throwing it; unless it is
            // thrown here, the plan would go on as if the notes had been read.
            if (notes.problem()) throw *notes.problem();
            const ChefTable table = chefTableOf(run);
            const std::vector<BreedingRecord> mares = findMares(run, ids);
            if (mares.empty()) return int(kNothingFound);
            // Needs the mares found and must run before the plan is made: notes and mares are
            // const here, so what the notes change can only reach the plan through request.
            applyNotes(notes, mares, request);
            const Plan plan = makePlanWith(table, sireStallionsOf(run), mares, request);
            // A mare without a stallion is named with the reason here but keeps her row in the
            // output below, so the exit status is kShown even when no mare got one.
            for (const PlanRow& row : plan.rows)
                if (!row.planned())
                    run.err << "quorvane: ID " << row.mareId << " (" << row.mare
                            << "): no stallion: " << row.reason << '\n';
            if (run.parser.isSet(csvOption())) {
                run.out << csvLine(planCsvHeadings());
                for (const PlanRow& row : plan.rows) run.out << csvLine(planCsvFields(row));
            } else {
                QStringList headings;
                std::vector<QStringList> cells;
                // Headings and cells both run over this array, so a column added or moved here
                // stays under its own heading.
                const PlanColumn columns[] = {
                    PlanColumn::Id, PlanColumn::Mare,       PlanColumn::Stallion, PlanColumn::CD,
                    PlanColumn::DI, PlanColumn::Duplicates, PlanColumn::Cost,     PlanColumn::Note};
                for (const PlanColumn c : columns) headings << planHeading(c);
                for (const PlanRow& row : plan.rows) {
                    QStringList line;
                    // The books are those of the request after applyNotes, the same ones the plan
                    // was made with.
                    for (const PlanColumn c : columns) line << planCell(row, c, request.books);
                    cells.push_back(line);
                }
                run.out << alignedTable(headings, cells);
            }
            return int(kShown);
        },
        {},
        QStringLiteral("quorvane plan --mares 12,7,30 --band dual --book 2")};
}

// Ranks the whole sire list for one mare at a time and writes her rows before the next mare is
// ranked, so only one ranking is held in memory. The notes act twice: they take mares out before
// the ranking, and stallions out of the rows after it.
CommandLineMode gridMode() {
    return {QStringLiteral("grid"),
            {},
            QStringLiteral("Every mare with every stallion of the sire list, as best-mates rows "
                           "with the mare's ID first."),
            {maresOption(), keepLeftOutOption(), csvOption()},
            [](const ModeRun& run) {
                // Checked ahead of everything else, so a run without --csv ends before any file is
                // read.
                if (!run.parser.isSet(csvOption()))
                    throw UsageError{QStringLiteral("grid writes CSV only: add --csv")};
                const std::vector<qint32> ids = mareIds(run);
                // Null under --ignore-notes, which is why each use below tests it first.
                const std::shared_ptr<const BreederNotes> notes = honouredNotes(run);
                const ChefTable table = chefTableOf(run);
                std::vector<BreedingRecord> mares = findMares(run, ids);
                if (notes)
                    std::erase_if(mares, [&](const BreedingRecord& mare) {
                        // The predicate also reports the mare. erase_if calls it once for each
                        // element, so she is named once.
                        if (!leftOutByNotes(*notes, mare.id, mare.name)) return false;
                        run.err << "quorvane: ID " << mare.id << " (" << mare.name
                                << "): left out in the notes; --ignore-notes keeps her\n";
                        return true;
                    });
                // Reached both when no ID was found and when the notes left out every mare; no
                // heading line has been written by then.
                if (mares.empty()) return int(kNothingFound);
                // The shared pointer keeps the list alive after the temporary SireStallions is
                // gone, and every ranking below uses the same list.
                const std::shared_ptr<const std::vector<SireListRecord>> sires =
                    sireStallionsOf(run).records;
                // The stallions the notes leave out, by their place in the list.
                std::vector<bool> leftOut(sires->size());
                if (notes)
                    for (size_t s = 0; s < sires->size(); ++s)
                        leftOut[s] = leftOutByNotes(*notes, 0, (*sires)[s].name);
                // Two leading headings stand over one leading column: mareId is no RankColumn but
                // the id that writeRankingCsvRow puts before the columns.
                const QStringList leading = {QStringLiteral("mareId"), QStringLiteral("stallion")};
                run.out << csvLine(rankingCsvHeadings(leading));
                const std::vector<RankColumn> columns = rankingCsvColumns({RankColumn::Name});
                CsvWriter csv(run.out);
                for (const BreedingRecord& mare : mares) {
                    const Ranking ranking = rankStallions(table, sires, mare);
                    for (const RankingRow& row : ranking.rows) {
                        // The rows come in ranking order, so the flag is found by row.index, the
                        // stallion's place in sires, and not by the row's own position.
                        if (leftOut[size_t(row.index)]) continue;
                        writeRankingCsvRow(csv, mare.id, *ranking.source, row, columns);
                    }
                }
                return int(kShown);
            },
            {},
            QStringLiteral("quorvane grid --mares 12,7,30 --csv")};
}
