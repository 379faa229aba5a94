// The modes that rank candidate mates: best-mates and best-mares, on the ranking core.

#include <QDir>

#include "breeding/record_reader.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "cli/output.h"
#include "cli/ranking_csv.h"
#include "cli/record_source.h"
#include "dosage/chef_table.h"
#include "notes/breeder_notes.h"
#include "ranking/candidate_marks.h"
#include "ranking/daughters.h"
#include "ranking/mare_stream.h"
#include "ranking/ranking.h"
#include "ranking/ranking_table.h"
#include "shared/number_text.h"

namespace {

QCommandLineOption bandOption() {
    return QCommandLineOption(
        QStringLiteral("band"),
        QStringLiteral("Only the foals inside BAND, its ends included: classic (DI 4.00 or less), "
                       "dual (and CD 1.25 or less), DI:lo-hi,CD:lo-hi or the four ends "
                       "DI_FROM:DI_TO:CD_FROM:CD_TO (0:4:-0.5:1; an empty end is open)."),
        QStringLiteral("BAND"));
}

QCommandLineOption sortOption() {
    return QCommandLineOption(
        QStringLiteral("sort"),
        QStringLiteral("Sort by the CSV column COLUMN as its heading in the window does: figures "
                       "as numbers, names ignoring case, \"--\" last; :desc for the largest "
                       "first."),
        QStringLiteral("COLUMN[:desc]"));
}

QCommandLineOption topOption() {
    return QCommandLineOption(QStringLiteral("top"),
                              QStringLiteral("Only the first N rows (after --band and --sort)."),
                              QStringLiteral("N"));
}

// The options of both ranking modes.
QList<QCommandLineOption> rankingOptions() {
    return {bandOption(), sortOption(), topOption(), keepLeftOutOption(), csvOption()};
}

QCommandLineOption daughtersOption() {
    return QCommandLineOption(
        QStringLiteral("daughters"),
        QStringLiteral("Add for each stallion the mare's daughter by him: how many stallions give "
                       "her a foal inside --band (any figures without it), and the best of them "
                       "with that foal's CD and DI."));
}

QCommandLineOption daughterByOption() {
    return QCommandLineOption(
        QStringLiteral("daughter-by"),
        QStringLiteral("Rank the mates of the mare's daughter by STALLION of the sire list "
                       "instead of the mare's."),
        QStringLiteral("STALLION"));
}

// The CSV headings of the daughters' columns (daughterCsvColumns).
QStringList daughterKeys() {
    return {QStringLiteral("daughterMatesInBand"), QStringLiteral("daughterBest"),
            QStringLiteral("daughterBestCd"), QStringLiteral("daughterBestDi")};
}

// The CSV headings of a mode's rows (leading, then the foal's) and the columns they name for
// --sort. A column the window does not show sorts as the one it shows: a stallion as the
// foal's sire.
struct SortColumns {
    QStringList keys;
    std::vector<RankColumn> columns;
};

SortColumns sortColumns(const QStringList& leadingKeys, const std::vector<RankColumn>& leading,
                        const QStringList& trailingKeys = {},
                        const std::vector<RankColumn>& trailing = {}) {
    return {rankingCsvHeadings(leadingKeys, trailingKeys), rankingCsvColumns(leading, trailing)};
}

// What --band, --sort and --top ask of the rows.
struct RowChoice {
    RankingFilter filter;  // its band open when --band is not given
    std::optional<RankColumn> sortColumn;
    Qt::SortOrder order = Qt::AscendingOrder;
    std::optional<qint32> top;
    // The notes whose leave-out marks the rows honour; none with --ignore-notes.
    std::shared_ptr<const BreederNotes> notes;
};

// The choice the options give; throws UsageError naming the option of a bad value. Read before
// any file, so that a bad value is told whatever the files hold.
RowChoice rowChoice(const ModeRun& run, const SortColumns& sort) {
    RowChoice choice;
    if (run.parser.isSet(bandOption()))
        choice.filter.band = bandArgument(run.parser.value(bandOption()));
    if (run.parser.isSet(sortOption())) {
        const QString text = run.parser.value(sortOption());
        QString key = text;
        const qsizetype colon = text.indexOf(u':');
        if (colon >= 0) {
            key = text.left(colon);
            if (text.mid(colon + 1).compare(QLatin1String("desc"), Qt::CaseInsensitive) != 0)
                throw UsageError{
                    QStringLiteral("--sort: \"%1\" is no order: COLUMN or COLUMN:desc").arg(text)};
            choice.order = Qt::DescendingOrder;
        }
        qsizetype at = 0;
        while (at < sort.keys.size() && sort.keys[at].compare(key, Qt::CaseInsensitive) != 0) ++at;
        if (at == sort.keys.size())
            throw UsageError{QStringLiteral("--sort: no column \"%1\"; one of %2")
                                 .arg(key, sort.keys.join(QStringLiteral(", ")))};
        choice.sortColumn = sort.columns[size_t(at)];
    }
    if (run.parser.isSet(topOption())) {
        const QString text = run.parser.value(topOption());
        choice.top = wholeNumber(text);
        if (!choice.top || *choice.top < 1)
            throw UsageError{QStringLiteral("--top is a whole number from 1 up: \"%1\"").arg(text)};
    }
    choice.notes = honouredNotes(run);
    choice.filter.showLeftOut = !choice.notes;
    return choice;
}

// The indices of the rows the choice leaves, in their order: those the window's table shows for
// the band and a click on the heading, cut after the first N.
std::vector<int> chosenRows(const RowChoice& choice, const Ranking& ranking) {
    std::vector<int> rows = choice.sortColumn
                                ? arrangeRows(*ranking.source, ranking.rows, choice.filter,
                                              *choice.sortColumn, choice.order)
                                : choice.filter.passing(*ranking.source, ranking.rows);
    if (choice.top && rows.size() > size_t(*choice.top)) rows.resize(size_t(*choice.top));
    return rows;
}

// The columns after the foal's: the daughters' when they are asked for, their CSV headings and
// their captions in a table for people.
struct Trailing {
    QStringList keys;
    std::vector<RankColumn> csv;
    std::vector<RankColumn> table;
};

// Writes the rows at indices in their order: CSV with the given leading columns (a mare's ID,
// then the candidate's cells in leading), the foal's and the trailing ones, or a table for people
// with the ranking window's headings (the duplicates, then the trailing ones). Each row is
// written as it is made.
void writeRows(const ModeRun& run, CandidateKind kind, const Ranking& ranking,
               const std::vector<int>& indices, const QStringList& leadingHeadings,
               const std::vector<RankColumn>& leading, const Trailing& trailing) {
    const RankingSource& source = *ranking.source;
    const RankingRows& rows = ranking.rows;
    if (run.parser.isSet(csvOption())) {
        run.out << csvLine(rankingCsvHeadings(leadingHeadings, trailing.keys));
        const std::vector<RankColumn> columns = rankingCsvColumns(leading, trailing.csv);
        CsvWriter csv(run.out);
        for (const int i : indices) {
            const RankingRow& row = rows[size_t(i)];
            writeRankingCsvRow(csv,
                               kind == CandidateKind::Mare ? std::optional(row.id) : std::nullopt,
                               source, row, columns);
        }
        return;
    }
    std::vector<RankColumn> columns = rankingColumns(kind);
    columns.insert(columns.end(), trailing.table.begin(), trailing.table.end());
    QStringList headings;
    for (RankColumn c : columns) headings << columnHeading(c);
    writeAlignedTable(run.out, headings, qsizetype(indices.size()), [&](qsizetype i) {
        return cellTexts(source, rows[size_t(indices[size_t(i)])], columns);
    });
}

// The marks of the notes the choice honours, or none when they mark no horse or stallion (so
// that rows need not ask).
std::shared_ptr<const CandidateMarks> marksOf(const RowChoice& choice) {
    const std::shared_ptr<const BreederNotes> notes = choice.notes;
    if (!notes || (notes->horses().empty() && notes->stallions().empty())) return nullptr;
    return std::make_shared<const CandidateMarks>(candidateMarks(notes));
}

// Tells that no row is left inside the choice's band: the notes left out those there were when
// notesLeftOut is true. Returns the status of nothing found.
int tellNoFoal(const ModeRun& run, const RowChoice& choice, bool notesLeftOut) {
    if (notesLeftOut)
        run.err << "quorvane: the notes leave out every foal inside the band "
                << bandCaption(choice.filter.band) << "; --ignore-notes keeps them\n";
    else
        run.err << "quorvane: no foal inside the band " << bandCaption(choice.filter.band) << '\n';
    return int(kNothingFound);
}

// Tells that the sire list has no stallion of the name given. Returns the status of nothing found.
int tellNoStallionNamed(const ModeRun& run, const QString& name) {
    run.err << "quorvane: no stallion "
            << (name.isEmpty() ? QStringLiteral("with an empty name") : name) << " in "
            << QDir::toNativeSeparators(run.paths.sireListFile()) << '\n';
    return int(kNothingFound);
}

// Tells that the breeding file holds no mare or filly. Returns the status of nothing found.
int tellNoMare(const ModeRun& run) {
    run.err << "quorvane: no mare or filly in " << run.paths.breedingFile() << '\n';
    return int(kNothingFound);
}

// Chooses the rows and writes them; nothing found when the band and the notes leave none.
int writeChosenRows(const ModeRun& run, CandidateKind kind, const Ranking& ranking,
                    const RowChoice& choice, const QStringList& leadingHeadings,
                    const std::vector<RankColumn>& leading, const Trailing& trailing = {}) {
    ranking.source->setMarks(marksOf(choice));
    const std::vector<int> indices = chosenRows(choice, ranking);
    if (indices.empty()) {
        RankingFilter kept = choice.filter;
        kept.showLeftOut = true;
        return tellNoFoal(run, choice,
                          choice.notes && !kept.passing(*ranking.source, ranking.rows).empty());
    }
    writeRows(run, kind, ranking, indices, leadingHeadings, leading, trailing);
    return int(kShown);
}

// The mares of the breeding file as mates for the stallion, each row ranked and written as CSV
// as her record is read, in file order: the heading before the first row that passes the choice,
// and reading ends after the last one --top asks for. The same bytes and messages as the rows
// of a stud book.
int streamMares(const ModeRun& run, const ChefTable& table, const SireListRecord& stallion,
                const RowChoice& choice, const QStringList& leadingHeadings) {
    MareStream mares(table, stallion);
    mares.setMarks(marksOf(choice));
    RankingFilter kept = choice.filter;
    kept.showLeftOut = true;
    const std::vector<RankColumn> columns = rankingCsvColumns({RankColumn::Name, RankColumn::Age});
    CsvWriter csv(run.out);
    RecordSource source(run);
    qint64 seen = 0, written = 0, leftOut = 0;
    qint32 id = 0;
    // The texts of the record being read, their room kept from record to record.
    QByteArray texts[kDamSire + 1];
    const auto take = [&](RecordText t, QByteArrayView bytes) {
        if (t > kDamSire || t == kSiresDamSire || t == kSiresSiresSire) return;
        texts[t].resize(0);
        texts[t].append(bytes);
    };
    const auto female = [&] {
        const QByteArray& sex = texts[kSex];
        return sex == "Mare" || sex == "Filly";
    };
    while (source.next(id, take)) {
        if (!female()) continue;
        ++seen;
        const RankingRow& row =
            mares.rank(id, texts[kName], texts[kAge], texts[kSex],
                       {QByteArrayView(texts[kSire]), QByteArrayView(texts[kSiresSire]),
                        QByteArrayView(texts[kDamSire])});
        if (!choice.filter.passesAllButText(mares, row)) {
            leftOut += kept.passesAllButText(mares, row);
            continue;
        }
        if (written++ == 0) run.out << csvLine(rankingCsvHeadings(leadingHeadings));
        writeRankingCsvRow(csv, row.id, mares, row, columns);
        if (choice.top && written == *choice.top) break;
    }
    source.tellNote();
    if (seen == 0) return tellNoMare(run);
    if (written == 0) return tellNoFoal(run, choice, leftOut > 0);
    return int(kShown);
}

}  // namespace

CommandLineMode bestMatesMode() {
    return {
        QStringLiteral("best-mates"),
        {QStringLiteral("MARE-ID")},
        QStringLiteral("Every stallion of the sire list as a mate for the mare, in list order."),
        rankingOptions() + QList<QCommandLineOption>{daughtersOption(), daughterByOption()},
        [](const ModeRun& run) {
            const QStringList leading = {QStringLiteral("stallion")};
            const bool daughters = run.parser.isSet(daughtersOption());
            Trailing trailing;
            if (daughters)
                trailing = {daughterKeys(),
                            daughterCsvColumns(),
                            {RankColumn::DaughterMatesInBand, RankColumn::DaughterBest}};
            const RowChoice choice = rowChoice(
                run, sortColumns(leading, {RankColumn::Sire}, trailing.keys, trailing.csv));
            const qint32 id = idArgument(run.arguments[0]);
            const std::optional<QString> daughterBy =
                run.parser.isSet(daughterByOption())
                    ? std::optional<QString>(nameArgument(run.parser.value(daughterByOption())))
                    : std::nullopt;
            const ChefTable table = chefTableOf(run);
            // Reading stops at the mare: nothing after her is read.
            std::optional<BreedingRecord> mare = lookUpRecord(run, id);
            if (!mare || !isFemale(mare->sex)) {
                run.err << "quorvane: no mare or filly with ID " << id << " in "
                        << QDir::toNativeSeparators(run.paths.breedingFile()) << '\n';
                return int(kNothingFound);
            }
            const SireStallions sires = sireStallionsOf(run);
            const auto& stallions = sires.records;
            if (daughterBy) {
                // Her daughter by the stallion takes her place, as a filly without an ID.
                const SireListRecord* sire = sires.find(*daughterBy);
                if (!sire) return tellNoStallionNamed(run, *daughterBy);
                mare = daughterRecord(*sire, *mare);
            }
            const Ranking ranking = rankStallions(table, stallions, *mare);
            if (ranking.rows.empty()) {
                run.err << "quorvane: no stallion in " << run.paths.sireListFile() << '\n';
                return int(kNothingFound);
            }
            if (daughters) {
                DaughterCounter counter(table, *stallions);
                ranking.source->setDaughters(
                    std::make_shared<const std::vector<DaughterFigures>>(counter.daughters(
                        damSideOf(*mare), daughterRuleOf(choice.filter.band, false))),
                    stallions);
            }
            return writeChosenRows(run, CandidateKind::Stallion, ranking, choice, leading,
                                   {RankColumn::Name}, trailing);
        },
        {QStringLiteral("The mare's or filly's ID in the breeding file.")},
        QStringLiteral("quorvane best-mates 1234 --band dual --sort cd --top 10")};
}

CommandLineMode bestMaresMode() {
    return {
        QStringLiteral("best-mares"),
        {QStringLiteral("STALLION")},
        QStringLiteral("Every mare or filly of the breeding file as a mate for the stallion "
                       "(a sire list name, or an ID), in file order."),
        rankingOptions(),
        [](const ModeRun& run) {
            const QStringList leading = {QStringLiteral("id"), QStringLiteral("name"),
                                         QStringLiteral("age")};
            const RowChoice choice = rowChoice(
                run, sortColumns(leading, {RankColumn::Id, RankColumn::Name, RankColumn::Age}));
            const QString given = run.arguments[0];
            const ChefTable table = chefTableOf(run);
            SireListRecord stallion;
            const bool byId = !given.isEmpty() && given.front().isDigit();
            if (byId) {
                const qint32 id = idArgument(given);
                // The mares are read again from the start: a note of a record out of shape
                // before him is told then.
                std::optional<FileError> note;
                const std::optional<BreedingRecord> horse = lookUpRecord(run, id, false, &note);
                if (!horse || !isMale(horse->sex)) {
                    if (note) run.err << problemLine(*note);
                    run.err << "quorvane: no stallion with ID " << id << " in "
                            << QDir::toNativeSeparators(run.paths.breedingFile()) << '\n';
                    return int(kNothingFound);
                }
                stallion = sireSideOf(*horse);
            } else {
                const QString name = nameArgument(given);
                const SireStallions list = sireStallionsOf(run);
                const SireListRecord* found = list.find(name);
                if (!found) return tellNoStallionNamed(run, name);
                stallion = *found;
            }
            // CSV rows in file order are written as the mares are read; a sort, or the widths of
            // the table for people, needs every row first.
            if (run.parser.isSet(csvOption()) && !choice.sortColumn)
                return streamMares(run, table, stallion, choice, leading);
            // The book lives as long as the run: the source does not own it.
            const Ranking ranking =
                rankMares(table, stallion,
                          std::shared_ptr<const StudBook>(std::shared_ptr<void>(), &run.book()));
            if (!ranking.problems.empty()) throw ranking.problems.front();
            if (ranking.rows.empty()) return tellNoMare(run);
            return writeChosenRows(run, CandidateKind::Mare, ranking, choice, leading,
                                   {RankColumn::Name, RankColumn::Age});
        },
        {QStringLiteral("A stallion of the sire list by name, or a colt or horse of the "
                        "breeding file by ID.")},
        QStringLiteral("quorvane best-mares \"NORTHERN DANCER\" --sort di:desc --top 20 --csv")};
}
