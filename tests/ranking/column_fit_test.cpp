/*
 * Tests how the columns of a ranking table get their widths, in two steps: measuring the widest
 * cell of a column, and dividing the room there is among the columns. The measuring tests make
 * rows from a small written breeding file, from plain text rows or from a generated demo folder.
 * They then compare widestCells with the plain measure that visits each cell. Two made-up sets of
 * character widths stand in for a font, one with round numbers for hand-worked results and one
 * uneven. Notes reach the cells through marks, which must be set on the ranking's source before
 * its Note column is measured.
 */
#include "ranking/column_fit.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <string>

#include "breeding/chunk_split.h"
#include "dosage/chef_table.h"
#include "mating/sire_list.h"
#include "ranking/ranking.h"
#include "tests/ranking/demo_folder.h"
#include "tests/ranking/ranking_fixture.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"

namespace {

// Joins the widths with single spaces, so {120, 40, 80} becomes "120 40 80" and a failed
// comparison prints the whole row at once. An empty list gives an empty string, which the case
// without columns expects.
std::string show(const std::vector<int>& widths) {
    std::string text;
    for (int w : widths) text += (text.empty() ? "" : " ") + std::to_string(w);
    return text;
}

// Every Latin-1 character 10 px but 'I' 4 and 'W' 14 and '.' 2.5; others 20.
CharWidths someWidths() {
    CharWidths widths;
    // Advances are in 64ths of a pixel: 640 is 10 px and 160 is 2.5 px. The fill must come before
    // the exceptions, or it would overwrite them.
    widths.latin1.fill(640);
    widths.latin1['I'] = 4 * 64;
    widths.latin1['W'] = 14 * 64;
    widths.latin1['.'] = 160;
    widths.beyond = 20 * 64;
    return widths;
}

// Every character a different advance, with fractions, the digits too ('1' the narrowest).
CharWidths unevenWidths() {
    CharWidths widths;
    // The remainder by 11 picks the whole pixels and c * 7 % 64 the fraction. For 'A' (65) that is
    // 64 * 13 + 7 = 839, a little over 13 px.
    for (int c = 0; c < 256; ++c)
        widths.latin1[static_cast<std::size_t>(c)] = 64 * (3 + c % 11) + (c * 7) % 64;
    // The formula gives at least 3 * 64 = 192, so 130 makes '1' narrower than the other Latin-1
    // characters. A number with more digits can then be narrower than one with fewer.
    widths.latin1['1'] = 130;
    widths.beyond = 900;
    return widths;
}

// The cases fill this by position, so the order of the fields matters: {"1", "A", "5", "WW"} gives
// ID, name, age and sire, and the rest keep their defaults.
struct Mare {
    QByteArray id;
    QByteArray name;
    QByteArray age = "5";
    // The default sire is also the dam-sire of the stallion used below, so a mare who keeps it has
    // a duplicated ancestor. A case that wants no duplicates must name other ancestors.
    QByteArray sire = "ALPHA";
    QByteArray siresSire = "BRAVO";
    QByteArray damSire = "CHARLIE";
};

// The mares in a book of their own, ranked for a stallion (DELTA by ECHO out of a mare by
// ALPHA, his sire's sire FOXTROT) with the notes given by ID.
struct RankedMares {
    // Declared first and so destroyed last: the folder with the breeding file is removed after the
    // ranking made from it is gone.
    QTemporaryDir dir;
    Ranking ranking;
    // The Note column is added at the end when there are notes. Without notes the last column is
    // Duplicates, which one test below relies on.
    std::vector<RankColumn> columns = rankingColumns(CandidateKind::Mare);

    // With noteIds false the marks can give a note but cannot list the IDs that have one. Notes
    // may name IDs that no mare has.
    RankedMares(const std::vector<Mare>& mares, const std::map<qint32, QString>& notes = {},
                bool noteIds = true) {
        const QString path = dir.filePath(QStringLiteral("breeding.txt"));
        QByteArray bytes;
        for (const Mare& m : mares)
            bytes += TestRecord{.id = m.id,
                                .name = m.name,
                                .age = m.age,
                                .sex = "Mare",
                                .sire = m.sire,
                                .siresSire = m.siresSire,
                                .damSire = m.damSire}
                         .bytes();
        writeFile(path, bytes);
        // The order here is name, sire, dam-sire, sire's sire. In Mare the sire's sire comes
        // before the dam-sire, so the two lists cannot be filled alike.
        const SireListRecord stallion{QStringLiteral("DELTA"), QStringLiteral("ECHO"),
                                      QStringLiteral("ALPHA"), QStringLiteral("FOXTROT")};
        ranking = rankMares(exampleTable(), stallion,
                            std::make_shared<const StudBook>(StudBook::fromBreedingFile(path)));
        // Without notes no marks are set, and no Note column is there to ask for them.
        if (notes.empty()) return;
        columns.push_back(RankColumn::Note);
        auto marks = std::make_shared<CandidateMarks>();
        // The map is captured by value because the marks outlive the constructor's argument, which
        // may be a temporary. An ID without an entry gives an empty note.
        marks->note = [notes](qint32 id, const QString&) {
            const auto it = notes.find(id);
            return it == notes.end() ? QString() : it->second;
        };
        // Left unset, noteIds tests as false, and that is how the measuring can tell that it has
        // to ask for the note of each row.
        if (noteIds)
            marks->noteIds = [notes] {
                // The IDs come out ascending and without repeats, since they are the keys of a
                // map.
                std::vector<qint32> ids;
                for (const auto& [id, note] : notes) ids.push_back(id);
                return ids;
            };
        ranking.source->setMarks(marks);
    }
};

// The widest cells of the columns, and the same by measuring every cell of every row.
std::pair<std::string, std::string> bothWidest(const RankingSource& source, const RankingRows& rows,
                                               const std::vector<RankColumn>& columns,
                                               const CharWidths& widths) {
    return {show(widestCells(source, rows, columns, widths)),
            show(widestCellsOfEveryRow(source, rows, columns, widths))};
}

}  // namespace

// Each column gives the need of its heading, the width its cells want, whether it is a name and,
// last, whether it is the candidate's name. With 180 px, the figure takes 40 and leaves 140 for
// the names. The one wanting 60 is under half of that and gets it whole, and the other gets 80.
// With 351 px and three names, 50 goes to the narrow one and the other 301 split into 151 and 150.
TEST(FitColumnWidths, FixedColumnsGetWhatTheyWantAndNamesShareTheRest) {
    // A figure gets its 40 px even when the room is short: with 100 px the expected 20, 40 and 70
    // add up to 130, more than the table has.
    const ColumnSpace figure{30, 40, false};
    struct Case {
        const char* what;
        std::vector<ColumnSpace> columns;
        int available;
        const char* widths;
    } cases[] = {
        {"room for all: the two names share the 40 px left over",
         {{20, 100, true}, figure, {50, 60, true}},
         240,
         "120 40 80"},
        {"an odd pixel left over goes to the first name",
         {{20, 100, true}, figure, {50, 60, true}},
         241,
         "121 40 80"},
        {"exactly the room wanted", {{20, 100, true}, figure, {50, 60, true}}, 200, "100 40 60"},
        {"the narrower name whole, the wider one what is left",
         {{20, 100, true}, figure, {50, 60, true}},
         180,
         "80 40 60"},
        {"both names want more than half of what is left: equal shares",
         {{20, 100, true}, figure, {20, 90, true}},
         160,
         "60 40 60"},
        {"a share is never below a heading's need",
         {{20, 100, true}, figure, {70, 90, true}},
         160,
         "50 40 70"},
        {"too narrow for the headings: they keep their need and the table scrolls",
         {{20, 100, true}, figure, {70, 90, true}},
         100,
         "20 40 70"},
        {"no name: the figures as wanted, the room stays empty", {figure, figure}, 300, "40 40"},
        {"a figure narrower than its heading gets its heading's need", {{45, 40, false}}, 10, "45"},
        {"an empty name column takes its heading's need and shares what is over",
         {{30, 30, true}, {20, 200, true}},
         200,
         "30 170"},
        {"three names: the narrow one whole, the two wide ones equal halves",
         {{10, 50, true}, {10, 300, true}, {10, 300, true}},
         351,
         "50 151 150"},
        {"the candidate's name whole first, the others share what is left",
         {{20, 100, true, true}, figure, {50, 90, true}, {50, 90, true}},
         300,
         "100 40 80 80"},
        {"the candidate's name as wide as the others' headings leave room for",
         {{20, 100, true, true}, figure, {50, 90, true}, {50, 90, true}},
         200,
         "60 40 50 50"},
        {"the candidate's name never below its heading's need",
         {{20, 100, true, true}, figure, {50, 90, true}, {50, 90, true}},
         100,
         "20 40 50 50"},
        {"only candidates' names: they share what is over as the others would",
         {{20, 100, true, true}, figure},
         200,
         "160 40"},
        {"no columns", {}, 500, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(fitColumnWidths(c.columns, c.available)), c.widths) << c.what;
}

TEST(FitColumnWidths, TheWidthsFillTheTableExactlyWhenTheyFit) {
    // The headings need 234 px together and the cells want 442. So 400 and 430 make the names give
    // way, while 452, 500 and 777 leave room to hand out. Filling the table exactly takes at least
    // one name column, as figures do not grow.
    const std::vector<ColumnSpace> columns = {
        {23, 150, true}, {20, 20, false}, {60, 140, true}, {60, 61, true}, {71, 71, true}};
    for (int available : {400, 430, 452, 500, 777}) {
        const std::vector<int> widths = fitColumnWidths(columns, available);
        int sum = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            sum += widths[c];
            EXPECT_GE(widths[c], columns[c].least) << available << " column " << c;
        }
        EXPECT_EQ(sum, available) << available;
    }
}

TEST(TextWidth, SumsTheAdvancesOfTheCharacters) {
    const struct {
        QString text;
        int width;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("A"), 10},
        {QStringLiteral("WIW"), 32},
        {QStringLiteral("Caf\u00e9"), 40},
        {QStringLiteral("\u0141odz"), 50},  // beyond Latin-1
        {QStringLiteral("."), 3},           // a fraction of a pixel counts whole
        {QStringLiteral(".."), 5},
        {QStringLiteral("..."), 8},
        {QStringLiteral("...."), 10},
    };
    const CharWidths widths = someWidths();
    for (const auto& c : cases)
        EXPECT_EQ(textWidth(c.text, widths), c.width) << c.text.toStdString();
}

// The widest cells of different columns may come from different rows: here the name and the sire
// from the first, the age and the sire's sire from the second. A column with nothing in its cells
// measures 0, as headings are not counted.
TEST(WidestCells, MeasuresEveryRowOfEachColumn) {
    TextRows rows;
    rows.add({QStringLiteral("WIND-SWEPT"),
              QStringLiteral("3"),
              QStringLiteral("Mare"),
              {QStringLiteral("ALPHA"), QStringLiteral("BRAVO")}});
    rows.add({QStringLiteral("IVY"),
              QStringLiteral("12"),
              QStringLiteral("Filly"),
              {QStringLiteral("WWW"), QStringLiteral("CHARLIE")}});
    const std::vector<RankColumn> columns = {RankColumn::Name, RankColumn::Age, RankColumn::Sire,
                                             RankColumn::SiresSire, RankColumn::Duplicates};
    const std::vector<int> widest = widestCells(*rows.source, rows.rows, columns, someWidths());
    // WIND-SWEPT: two W 14, I 4, seven others 10; "12"; ALPHA 50 vs WWW 42; CHARLIE 64 (I 4); none.
    EXPECT_EQ(show(widest), "102 20 50 64 0");
}

// The space at the split becomes the line break. "Sire's Sire's Sire" has 18 characters and spaces
// at 6 and 13, and 6 is nearer to the middle at 9. A hyphen is no place to split, so a heading
// without a space stays on one line.
TEST(TwoLineHeading, SplitsAtTheSpaceNearestTheMiddle) {
    const struct {
        const char* heading;
        const char* lines;
    } cases[] = {
        {"Sire", "Sire"},
        {"Dam-Sire", "Dam-Sire"},
        {"Sire's Sire", "Sire's\nSire"},
        {"Sire's Sire's Sire", "Sire's\nSire's Sire"},
        {"Sire's Dam-Sire", "Sire's\nDam-Sire"},
        {"Dam-Sire's Sire", "Dam-Sire's\nSire"},
        {"Dam's Dam-Sire", "Dam's\nDam-Sire"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twoLineHeading(QString::fromLatin1(c.heading)).toStdString(), c.lines)
            << c.heading;
}

TEST(WidestCells, GivesTheWidthsOfMeasuringEveryCellForABooksMares) {
    // With someWidths: ID 10 a digit; names and ancestors 10 a letter but I 4 and W 14.
    const struct {
        const char* what;
        std::vector<Mare> mares;
        // Only notes on mares in the book count. Ten W on the absent ID 9 would be 140 px, yet the
        // expected width is the 20 of "OK".
        std::map<qint32, QString> notes;
        // The columns name ancestors as seen from the foal, so the mare's own sire is under
        // DamSire and her dam-sire under DamsDamSire. In the case of her sires, the 50 px come
        // from the fourth mare, who keeps the default ALPHA.
        RankColumn column;
        int widest;  // of column, with someWidths
    } cases[] = {
        {"names of differing widths",
         {{"1", "AL"}, {"2", "WIND-SWEPT"}, {"3", "IVY"}},
         {},
         RankColumn::Name,
         102},
        {"equal lengths, different widths, the widest last",
         {{"1", "IIII"}, {"2", "ABCD"}, {"3", "WWWW"}},
         {},
         RankColumn::Name,
         56},
        {"a longer name narrower than a shorter one met after it",
         {{"1", "IIIIIIII"}, {"2", "WWW"}, {"3", "AB"}},
         {},
         RankColumn::Name,
         42},
        {"the widest name the first row's",
         {{"1", "WWWWW"}, {"2", "WWWW"}, {"3", "ABCDEFG"}},
         {},
         RankColumn::Name,
         70},
        {"her sires: one name in many rows, the widest once",
         {{"1", "A", "5", "WW"}, {"2", "B", "5", "IIIII"}, {"3", "C", "5", "WW"}, {"4", "D"}},
         {},
         RankColumn::DamSire,
         50},
        {"her dam-sires, the same name also her sire's sire",
         {{"1", "A", "5", "ALPHA", "WIWI", "WIWI"}, {"2", "B", "5", "ALPHA", "X", "ECHO"}},
         {},
         RankColumn::DamsDamSire,
         40},
        {"ages of one and two digits",
         {{"1", "A", "7"}, {"2", "B", "12"}},
         {},
         RankColumn::Age,
         20},
        {"an empty age", {{"1", "A", ""}, {"2", "B", ""}}, {}, RankColumn::Age, 0},
        {"IDs: the largest has the most digits",
         {{"7", "A"}, {"1000", "B"}},
         {},
         RankColumn::Id,
         40},
        {"IDs: more digits, narrower ones", {{"1111", "A"}, {"99", "B"}}, {}, RankColumn::Id, 40},
        {"notes on two of three mares, the widest the last's",
         {{"1", "A"}, {"2", "B"}, {"3", "C"}},
         {{1, QStringLiteral("NEXT YEAR")}, {3, QStringLiteral("WWWW WWWW")}},
         RankColumn::Note,
         122},
        {"a note on a mare the book lacks",
         {{"1", "A"}, {"2", "B"}},
         {{9, QStringLiteral("WWWWWWWWWW")}, {2, QStringLiteral("OK")}},
         RankColumn::Note,
         20},
        {"duplicates: her sire the stallion's sire, her dam-sire his sire",
         {{"1", "A", "5", "ECHO", "BRAVO", "DELTA"}, {"2", "B", "5", "ECHO", "BRAVO", "CHARLIE"}},
         {},
         RankColumn::Duplicates,
         190},  // "1x3 DELTA; 2x2 ECHO"
        {"her sire also the stallion's dam-sire", {{"1", "A"}}, {}, RankColumn::Duplicates, 90},
        {"no duplicates",
         {{"1", "A", "5", "X", "Y", "Z"}, {"2", "B", "5", "X", "Y", "Z"}},
         {},
         RankColumn::Duplicates,
         0},
        {"no mares", {}, {}, RankColumn::Name, 0},
    };
    for (const auto& c : cases) {
        const RankedMares mares(c.mares, c.notes);
        const RankingSource& source = *mares.ranking.source;
        const RankingRows& rows = mares.ranking.rows;
        // If a mare were lost in reading, both measures would miss her and still agree, so the
        // number of rows is checked first.
        ASSERT_EQ(rows.size(), c.mares.size()) << c.what;
        // The uneven widths catch a choice made by the number of digits. "1111" is 4 * 130 = 520,
        // or 9 px, while "99" is 2 * 335 = 670, or 11 px.
        for (const CharWidths& widths : {someWidths(), unevenWidths()}) {
            const auto [widest, everyRow] = bothWidest(source, rows, mares.columns, widths);
            EXPECT_EQ(widest, everyRow) << c.what;
        }
        // A column that is not in the list gives an index equal to the list's size, which the next
        // check stops before it is used.
        const std::size_t at =
            std::size_t(std::find(mares.columns.begin(), mares.columns.end(), c.column) -
                        mares.columns.begin());
        ASSERT_LT(at, mares.columns.size()) << c.what;
        // The number worked out by hand is needed too, since two measures that share a mistake
        // would still agree.
        EXPECT_EQ(widestCells(source, rows, mares.columns, someWidths())[at], c.widest) << c.what;
    }
}

// Mares 2 and 3 repeat a name in the same two places, but III is 12 px and WWWW 56, so the width
// found for one cannot stand for the other.
TEST(WidestCells, MeasuresTheDuplicatesOfEachDistinctSetOfNames) {
    // Her sire the stallion's sire ("2x2 ECHO"), or her sire also her sire's sire: the rows'
    // duplicates name the mares' own ancestors, the same set twice.
    const RankedMares mares({{"1", "A", "5", "ECHO", "X", "Y"},
                             {"2", "C", "5", "III", "III", "Y"},
                             {"3", "B", "5", "WWWW", "WWWW", "Y"},
                             {"4", "D", "5", "ECHO", "X", "Y"}});
    const RankingSource& source = *mares.ranking.source;
    const RankingRows& rows = mares.ranking.rows;
    const std::size_t at = mares.columns.size() - 1;
    ASSERT_EQ(mares.columns[at], RankColumn::Duplicates);
    // The expected width is taken straight from the cell texts, row by row, so the test does not
    // depend on how the duplicates are worded.
    int widest = 0;
    for (const RankingRow& row : rows)
        widest = std::max(widest,
                          textWidth(cellText(source, row, RankColumn::Duplicates), someWidths()));
    // Without this, the test would also pass if no row had duplicates and both widths were 0.
    EXPECT_GT(widest, 0);
    EXPECT_EQ(widestCells(source, rows, mares.columns, someWidths())[at], widest);
    const auto [fast, everyRow] = bothWidest(source, rows, mares.columns, unevenWidths());
    EXPECT_EQ(fast, everyRow);
}

// Mare 2's note gives 2 * 14 = 28 px. The wider note, 70 px, is on ID 5, which the book lacks, and
// must not count. The Note column was added last, so back() reads it.
TEST(WidestCells, AsksTheNoteOfEveryMareWhenTheMarksCannotTellWhichHaveOne) {
    const RankedMares mares({{"1", "A"}, {"2", "B"}},
                            {{2, QStringLiteral("WW")}, {5, QStringLiteral("WWWWW")}}, false);
    const std::vector<int> widest =
        widestCells(*mares.ranking.source, mares.ranking.rows, mares.columns, someWidths());
    EXPECT_EQ(widest.back(), 28);
}

TEST(WidestCells, GivesTheWidthsOfMeasuringEveryCellForTextRows) {
    // Not a book's rows: the figures of each distinct profile, points too large to key among
    // them, and every name.
    TextRows rows;
    // This row and the third have the same points but different names, ages and IDs, so what is
    // measured once for a profile must not be reused for the other columns.
    rows.add({QStringLiteral("IVY"),
              QStringLiteral("3"),
              QStringLiteral("Mare"),
              {QStringLiteral("ALPHA"), QStringLiteral("BRAVO")}},
             {16, 0, 4, 0, 0}, 12);
    rows.add({QStringLiteral("WIND"),
              QStringLiteral("12"),
              QStringLiteral("Filly"),
              {QStringLiteral("WWW"), QStringLiteral("ALPHA")}},
             {5000, 1, 20000, 0, 3}, 7);
    rows.add({QStringLiteral("AB"),
              QStringLiteral(""),
              QStringLiteral("Mare"),
              {QStringLiteral("I"), QStringLiteral("CHARLIE")}},
             {16, 0, 4, 0, 0}, 123456);
    // A row with no points and no ancestors: its figures have to be worked out from zeros, and its
    // ancestor cells are empty.
    rows.add({QStringLiteral("ABC"), QStringLiteral("4"), QStringLiteral("Mare"), {}},
             {0, 0, 0, 0, 0}, 0);
    std::vector<RankColumn> columns = rankingColumns(CandidateKind::Mare);
    // Added at the end so that the positions 0 and 12 checked below stay those of rankingColumns.
    // A change in the order of that list would move them.
    columns.insert(columns.end(), {RankColumn::DiExact, RankColumn::CdExact});
    for (const CharWidths& widths : {someWidths(), unevenWidths()}) {
        const auto [widest, everyRow] = bothWidest(*rows.source, rows.rows, columns, widths);
        EXPECT_EQ(widest, everyRow);
    }
    const std::vector<int> widest = widestCells(*rows.source, rows.rows, columns, someWidths());
    EXPECT_EQ(widest[0], 60);                                                 // 123456
    EXPECT_EQ(widest[12], textWidth(QStringLiteral("20000"), someWidths()));  // C
}

// The whole of a generated demo file, with notes on some of its mares: the same widths as
// measuring every cell.
TEST(WidestCells, GivesTheWidthsOfMeasuringEveryCellOnADemoFile) {
    DemoFolder demo;
    // A fatal failure inside a helper ends only the helper. This wrapper ends the test as well, so
    // it does not go on with a half-made folder.
    ASSERT_NO_FATAL_FAILURE(makeDemoFolder(demo));
    const auto book = std::make_shared<const StudBook>(StudBook::fromChunks(demo.paths));
    std::vector<RankColumn> columns = rankingColumns(CandidateKind::Mare);
    columns.push_back(RankColumn::Note);
    auto marks = std::make_shared<CandidateMarks>();
    std::map<qint32, QString> notes;
    // The map is captured by reference, unlike in RankedMares: the marks are made once, and the
    // loop below refills the map for each stallion.
    marks->note = [&notes](qint32 id, const QString&) {
        const auto it = notes.find(id);
        return it == notes.end() ? QString() : it->second;
    };
    marks->noteIds = [&notes] {
        std::vector<qint32> ids;
        for (const auto& [id, note] : notes) ids.push_back(id);
        return ids;
    };
    for (const SireListRecord& stallion : {demo.list.front(), demo.list.back()}) {
        const Ranking ranking = rankMares(demo.table, stallion, book);
        ASSERT_GT(ranking.rows.size(), 5000u);
        // The IDs noted for the previous stallion must go, or they would mix with the ones chosen
        // from this ranking's rows.
        notes.clear();
        // Notes go on every 97th row, with lengths from 0 to 22. Row 0 gets an empty note though
        // its ID is listed, row 97 gets five W and row 194 ten i, so the longest note need not be
        // the widest.
        for (std::size_t i = 0; i < ranking.rows.size(); i += 97)
            notes[ranking.rows[i].id] = QString(int(i % 23), QLatin1Char(i % 2 ? 'W' : 'i'));
        ranking.source->setMarks(marks);
        int duplicated = 0;
        // Counts the rows with a duplicated ancestor. The check after it makes sure that the
        // Duplicates column has something to measure.
        for (const RankingRow& row : ranking.rows) duplicated += row.duplicates != 0;
        EXPECT_GT(duplicated, 0);
        for (const CharWidths& widths : {someWidths(), unevenWidths()}) {
            const auto [widest, everyRow] =
                bothWidest(*ranking.source, ranking.rows, columns, widths);
            EXPECT_EQ(widest, everyRow) << stallion.name.toStdString();
        }
    }
}
