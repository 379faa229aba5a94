/*
 * The tests check the functions behind the ranking table: cell texts, sorting, filters, the
 * best-first order, left-out marks and the exports. Many of them build rows with addRow or
 * sampleRows, have them arranged, and compare the names found at the indices that come back. An
 * arrangement is a vector of indices into the rows, so the rows themselves stay where they are.
 * The last three tests write files and check both the FileError thrown and what is left on disk.
 */
#include "ranking/ranking_table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "tests/file_size_limit.h"
#include "tests/ranking/ranking_fixture.h"
#include "tests/refused_targets.h"
#include "tests/test_support.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Adds a row named name whose foal has the given profile, its figures as the main window
// computes them from a grid with the profile in the sire's row; the sire is the candidate.
void addRow(TextRows& rows, const char* name, Profile profile) {
    // The name is also the first name of the line, so the Name and Sire columns show the same
    // text. No ID is given, so the ID cell stays empty.
    TextCandidate candidate;
    candidate.name = QString::fromLatin1(name);
    candidate.line[0] = candidate.name;
    rows.add(candidate, profile);
}

// The figures follow from the five counts B, I, C, S and P: DI is (B + I + C/2) / (C/2 + S + P)
// and CD is (2B + I - S - 2P) / Total. QUICK gives 5 / 2 = 2.5 and 5 / 7 = 0.71. A row with points
// but none in C, S or P has an infinite DI; a row with no points has neither figure. The pairs of
// equal rows show what happens to ties.
TextRows sampleRows() {
    TextRows rows;
    addRow(rows, "NONE A", {0, 0, 0, 0, 0});    // CD and DI "--"
    addRow(rows, "SPEEDY", {4, 2, 0, 0, 0});    // DI INF, CD 1.67
    addRow(rows, "EVEN", {1, 1, 1, 1, 1});      // DI 1, CD 0
    addRow(rows, "STAYER", {0, 0, 2, 4, 2});    // DI 0.14, CD -1
    addRow(rows, "NONE B", {0, 0, 0, 0, 0});    // "--" again
    addRow(rows, "QUICK", {2, 2, 2, 1, 0});     // DI 2.5, CD 0.71
    addRow(rows, "EVEN TOO", {1, 1, 1, 1, 1});  // equal to EVEN
    return rows;
}

// Reads the indices in the order given, so one list of names shows both which rows passed and how
// they were sorted.
QStringList namesIn(const TextRows& rows, const std::vector<int>& indices) {
    QStringList names;
    for (int i : indices) names << cellText(*rows.source, rows.rows[i], RankColumn::Name);
    return names;
}

std::vector<int> arranged(const TextRows& rows, const RankingFilter& filter, RankColumn column,
                          Qt::SortOrder order) {
    return arrangeRows(*rows.source, rows.rows, filter, column, order);
}

TEST(RankingTable, CellTextsAreTheFiguresWithoutPadding) {
    const TextRows rows = sampleRows();
    // Speed and Stamina are the two sides of the DI division: QUICK has 2 + 2 + 2/2 = 5.0 and 2/2
    // + 1 + 0 = 2.0. What a missing value looks like depends on the column: CD and DI show dashes
    // without points, Total shows 0, and an unset ancestor or ID shows an empty text.
    const struct {
        int row;
        RankColumn column;
        const char* text;
    } cases[] = {
        {0, RankColumn::CD, "--"},   {0, RankColumn::DI, "--"},     {0, RankColumn::Total, "0"},
        {1, RankColumn::DI, "INF"},  {1, RankColumn::CD, "1.67"},   {3, RankColumn::CD, "-1.00"},
        {3, RankColumn::DI, "0.14"}, {5, RankColumn::Speed, "5.0"}, {5, RankColumn::Stamina, "2.0"},
        {5, RankColumn::B, "2"},     {2, RankColumn::Sire, "EVEN"}, {2, RankColumn::DamSire, ""},
        {2, RankColumn::Id, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellText(*rows.source, rows.rows[c.row], c.column), QString::fromLatin1(c.text))
            << "row " << c.row << ", column " << columnHeading(c.column).toStdString();
}

TEST(RankingTable, ColumnsAndHeadingsForEachKind) {
    QStringList stallions, mares;
    for (RankColumn c : rankingColumns(CandidateKind::Stallion)) stallions << columnHeading(c);
    for (RankColumn c : rankingColumns(CandidateKind::Mare)) mares << columnHeading(c);
    EXPECT_EQ(stallions.join(u'|'),
              QStringLiteral("Sire|Sire's Sire|Dam-Sire|Sire's Sire's Sire|Sire's Dam-Sire|"
                             "Dam-Sire's Sire|Dam's Dam-Sire|B|I|C|S|P|Total|CD|DI|Speed|Stamina|"
                             "Duplicates"));
    // The mares' columns are the stallions' columns behind three more, so a column added for one
    // kind alone fails here.
    EXPECT_EQ(mares.join(u'|'), QStringLiteral("ID|Mare|Age|") + stallions.join(u'|'));
}

TEST(RankingTable, SortsFiguresAsNumbersWithDashesLastInBothOrders) {
    const TextRows rows = sampleRows();
    // A descending list is not the ascending one reversed. Rows without a DI or CD end both, and
    // equal keys keep the rows' order in both, so EVEN stays before EVEN TOO. A Stamina of 0 is a
    // real value: NONE A, SPEEDY and NONE B tie on it and stay in row order. Sire compares texts,
    // so there the two NONE rows do change places.
    const struct {
        RankColumn column;
        Qt::SortOrder order;
        const char* names;
    } cases[] = {
        {RankColumn::DI, Qt::AscendingOrder, "STAYER|EVEN|EVEN TOO|QUICK|SPEEDY|NONE A|NONE B"},
        {RankColumn::DI, Qt::DescendingOrder, "SPEEDY|QUICK|EVEN|EVEN TOO|STAYER|NONE A|NONE B"},
        {RankColumn::CD, Qt::AscendingOrder, "STAYER|EVEN|EVEN TOO|QUICK|SPEEDY|NONE A|NONE B"},
        {RankColumn::CD, Qt::DescendingOrder, "SPEEDY|QUICK|EVEN|EVEN TOO|STAYER|NONE A|NONE B"},
        {RankColumn::Total, Qt::AscendingOrder, "NONE A|NONE B|EVEN|EVEN TOO|SPEEDY|QUICK|STAYER"},
        {RankColumn::Stamina, Qt::DescendingOrder,
         "STAYER|EVEN|EVEN TOO|QUICK|NONE A|SPEEDY|NONE B"},
        {RankColumn::Sire, Qt::AscendingOrder, "EVEN|EVEN TOO|NONE A|NONE B|QUICK|SPEEDY|STAYER"},
        {RankColumn::Sire, Qt::DescendingOrder, "STAYER|SPEEDY|QUICK|NONE B|NONE A|EVEN TOO|EVEN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesIn(rows, arranged(rows, {}, c.column, c.order)).join(u'|'),
                  QString::fromLatin1(c.names))
            << columnHeading(c.column).toStdString()
            << (c.order == Qt::AscendingOrder ? " up" : " down");
}

TEST(RankingTable, BestFirstMeasuresFromTheTargetOrTheMiddleOfTheBandsCd) {
    // The middle is taken between the two CD ends, with -2 or 2 in place of an open one: the dual
    // qualifier gives (-2 + 1.25) / 2 = -0.375. A target is used as it stands.
    const struct {
        Band band;
        std::optional<double> target;
        double cd;
    } cases[] = {
        {Band{}, std::nullopt, 0.0},                          // no CD range: -2 to 2
        {Band{{}, {0.35, 1.25}}, std::nullopt, 0.80},         // both ends
        {dualQualifierBand(), std::nullopt, -0.375},          // up to 1.25, from -2
        {Band{{}, {0.5, std::nullopt}}, std::nullopt, 1.25},  // from 0.5, up to 2
        {Band{{}, {0.35, 1.25}}, 0.5, 0.5},                   // a target wins
        {classicBand(), -1.5, -1.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(bestFirstCd(c.band, c.target), c.cd) << bandCaption(c.band).toStdString();
}

TEST(RankingTable, BestFirstPutsTheBandFirstThenTheNearestCdAndDashesLast) {
    TextRows rows = sampleRows();
    addRow(rows, "MILER", {3, 0, 0, 0, 1});  // DI 3, CD 1: as far from 0 as STAYER
    // Being inside the band outweighs any distance. In the third case DI up to 2 admits EVEN, EVEN
    // TOO and STAYER, so STAYER, whose CD is 2.5 away from the target, still comes before SPEEDY,
    // which is only 0.17 away but has an infinite DI. Within each group the smaller distance goes
    // first.
    const struct {
        const char* what;
        Band band;
        std::optional<double> target;
        const char* names;
    } cases[] = {
        {"open band, its middle 0: equal distances in the rows' order", Band{}, std::nullopt,
         "EVEN|EVEN TOO|QUICK|STAYER|MILER|SPEEDY|NONE A|NONE B"},
        {"CD 0.35 to 1.25, its middle 0.80: inside first", Band{{}, {0.35, 1.25}}, std::nullopt,
         "QUICK|MILER|EVEN|EVEN TOO|SPEEDY|STAYER|NONE A|NONE B"},
        {"DI up to 2 and a target CD of 1.5", Band{{std::nullopt, 2.0}, {}}, 1.5,
         "EVEN|EVEN TOO|STAYER|SPEEDY|MILER|QUICK|NONE A|NONE B"},
        {"dual qualifier, its middle -0.375: SPEEDY's infinite DI outside", dualQualifierBand(),
         std::nullopt, "EVEN|EVEN TOO|STAYER|QUICK|MILER|SPEEDY|NONE A|NONE B"},
    };
    for (const auto& c : cases) {
        // orderBestFirst rearranges the indices it is given, so they must be filled first. Their
        // starting order, here the rows' own, also settles ties: STAYER comes before MILER at the
        // same distance of 1.
        std::vector<int> indices(rows.rows.size());
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = int(i);
        orderBestFirst(indices, rows.rows, c.band, bestFirstCd(c.band, c.target));
        EXPECT_EQ(namesIn(rows, indices).join(u'|'), QString::fromLatin1(c.names)) << c.what;
    }
    // The table shows only the rows that pass its filter, in that order.
    RankingFilter classic;
    // SPEEDY's infinite DI and the two rows without figures fail the classic band, so they are
    // dropped here and not merely placed last.
    classic.band = classicBand();
    EXPECT_EQ(namesIn(rows, arrangeBestFirst(*rows.source, rows.rows, classic, 0)).join(u'|'),
              QStringLiteral("EVEN|EVEN TOO|QUICK|STAYER|MILER"));
}

// Many rows over a few hundred profiles, every key repeated: best first gives the order of a
// stable sort on bestFirstKey, for any order of the indices and for each band.
TEST(RankingTable, BestFirstOfManyRowsIsAStableSortOfTheirKeys) {
    RankingRows rows(30000);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // 7919 and 360 share no factor, so k takes all 360 values. The next line splits k into
        // digits of base 5, 4, 3, 3 and 2, whose product is 360, so each k makes a different
        // profile: 7 gives {2, 1, 0, 0, 0}, and 0 gives a row without figures.
        const qint64 k = qint64(i * 7919 % 360);
        rows[i].setProfile({k % 5, k / 5 % 4, k / 20 % 3, k / 60 % 3, k / 180 % 2});
    }
    const struct {
        const char* what;
        Band band;
        std::optional<double> target;
    } cases[] = {
        {"open band", Band{}, std::nullopt},
        {"classic", classicBand(), std::nullopt},
        {"dual qualifier, target 0.3", dualQualifierBand(), 0.3},
        {"DI 1 to 3, CD -0.5 to 0.5", Band{{1.0, 3.0}, {-0.5, 0.5}}, std::nullopt},
        {"CD from 0.2, target -2", Band{{}, {0.2, std::nullopt}}, -2.0},
    };
    for (const auto& c : cases) {
        // Every third row, in an order of their own.
        std::vector<int> indices;
        // 6007 and 10000 share no factor, so the remainders visit each number from 0 to 9999 once.
        // Times 3 they are distinct rows, beginning 0, 18021, 6042. As they do not ascend, a sort
        // that broke ties by row number and not by position would be found out.
        for (int i = 0; i < 10000; ++i) indices.push_back(int(i * 6007 % 10000) * 3);
        const double reference = bestFirstCd(c.band, c.target);
        // The copy is taken before orderBestFirst changes indices: both sorts must start from the
        // same order, because ties depend on it.
        std::vector<int> expected = indices;
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return bestFirstKey(rows[std::size_t(a)], c.band, reference) <
                   bestFirstKey(rows[std::size_t(b)], c.band, reference);
        });
        orderBestFirst(indices, rows, c.band, reference);
        EXPECT_EQ(indices, expected) << c.what;
    }
    // No indices with many rows: the call must cope with an empty list and leave it empty.
    std::vector<int> none;
    orderBestFirst(none, rows, Band{}, 0);
    EXPECT_TRUE(none.empty());
}

// The marks are asked for the name of a mare only when her ID may be left out; a sire-list
// stallion (ID 0) is always asked. Without the list of IDs every row is asked.
TEST(RankingTable, LeftOutRowsAskTheMarksOnlyForMaresTheyMayLeaveOut) {
    TextRows rows;
    const struct {
        const char* name;
        qint32 id;
    } candidates[] = {{"ANNA", 1}, {"BELLA", 3}, {"CARA", 5},
                      {"DORA", 7}, {"STAR", 0},  {"MOON", 0}};
    for (const auto& c : candidates) {
        TextCandidate candidate;
        candidate.name = QString::fromLatin1(c.name);
        rows.add(candidate, {1, 1, 1, 1, 1}, c.id);
    }
    QStringList asked;
    auto marks = std::make_shared<CandidateMarks>();
    // BELLA is left out; DORA's note was made under another name; STAR is left out.
    marks->leftOut = [&](qint32 id, const QString& name) {
        asked << QStringLiteral("%1 %2").arg(id).arg(name);
        return (id == 3 && name == QStringLiteral("BELLA")) ||
               (id == 0 && name == QStringLiteral("STAR"));
    };
    // The source shares this object with the test, so a function set on marks later takes effect
    // at the next call without another setMarks.
    rows.source->setMarks(marks);
    const std::vector<bool> all = rows.source->leftOutRows(rows.rows);
    EXPECT_EQ(all, std::vector<bool>({false, true, false, false, true, false}));
    EXPECT_EQ(asked.join(u'|'), QStringLiteral("1 ANNA|3 BELLA|5 CARA|7 DORA|0 STAR|0 MOON"));
    // Emptied so that the next comparison holds only the questions of the second pass.
    asked.clear();
    // The list spares questions but decides nothing. ID 7 is in it, so DORA is asked about, and
    // the answer for her name keeps her. ANNA and CARA are not in it and are kept without a
    // question. The two stallions share ID 0, so only their names can tell them apart.
    marks->leftOutIds = [] { return std::vector<qint32>{3, 7}; };
    EXPECT_EQ(rows.source->leftOutRows(rows.rows), all);
    EXPECT_EQ(asked.join(u'|'), QStringLiteral("3 BELLA|7 DORA|0 STAR|0 MOON"));
    // The question for a single row must agree with the answer for all rows at once.
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        EXPECT_EQ(rows.source->leftOut(rows.rows[i]), all[i]) << i;
    // The filter hides the same rows.
    RankingFilter filter;
    filter.showLeftOut = false;
    EXPECT_EQ(namesIn(rows, filter.passing(*rows.source, rows.rows)).join(u'|'),
              QStringLiteral("ANNA|CARA|DORA|MOON"));
    // No marks: nothing is left out.
    rows.source->setMarks(nullptr);
    EXPECT_EQ(rows.source->leftOutRows(rows.rows), std::vector<bool>(6, false));
}

TEST(RankingTable, TheOrderHintNamesBestFirstOrTheColumn) {
    // Without a column the hint describes best first and prints the CD with two decimals; with a
    // column the CD does not appear. The words for the direction follow the kind of column:
    // numbers go lowest or highest first, names A to Z or Z to A, and duplicates closest first.
    const struct {
        std::optional<RankColumn> column;
        Qt::SortOrder order;
        double cd;
        const char* hint;
    } cases[] = {
        {std::nullopt, Qt::AscendingOrder, 0.8,
         "Best first: inside the band, then nearest CD to 0.80"},
        {std::nullopt, Qt::AscendingOrder, -1.5,
         "Best first: inside the band, then nearest CD to -1.50"},
        {RankColumn::DI, Qt::AscendingOrder, 0, "Sorted by DI, lowest first"},
        {RankColumn::Stamina, Qt::DescendingOrder, 0, "Sorted by Stamina, highest first"},
        {RankColumn::Duplicates, Qt::AscendingOrder, 0, "Sorted by Duplicates, closest first"},
        {RankColumn::DamSire, Qt::AscendingOrder, 0, "Sorted by Dam-Sire, A to Z"},
        {RankColumn::Name, Qt::DescendingOrder, 0, "Sorted by Mare, Z to A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderHint(c.column, c.order, c.cd), QString::fromLatin1(c.hint)) << c.hint;
}

TEST(RankingTable, SortsByTheExactValueNotTheCutText) {
    // Both DIs show "0.66" (the window cuts the text), but two thirds is above 0.661.
    TextRows rows;
    addRow(rows, "TWO THIRDS", {2, 0, 0, 3, 0});
    addRow(rows, "BELOW", {2, 0, 0, 3, 0});
    ASSERT_EQ(cellText(*rows.source, rows.rows[0], RankColumn::DI), QStringLiteral("0.66"));
    // Only the number changes; the profile stays. 0.661 is also cut to 0.66, so a sort on the
    // texts would see a tie and leave TWO THIRDS in front.
    rows.rows[1].di = 0.661;
    const auto up = namesIn(rows, arranged(rows, {}, RankColumn::DI, Qt::AscendingOrder));
    EXPECT_EQ(up.join(u'|'), QStringLiteral("BELOW|TWO THIRDS"));
}

TEST(RankingTable, SortsMaresByIdAndAgeAsNumbers) {
    TextRows rows;
    // Compared as texts, the IDs would come out as 100, 20000, 35, 9, and the ages downwards as 3,
    // 20, 12. The mare without an age stays last even in descending order. Each name repeats the
    // ID, so the expected lists can be read as IDs.
    const int ids[] = {100, 9, 20000, 35};
    const char* ages[] = {"12", "3", "", "20"};
    for (int i = 0; i < 4; ++i) {
        TextCandidate candidate;
        candidate.age = QString::fromLatin1(ages[i]);
        candidate.name = QString::number(ids[i]);
        rows.add(candidate, {}, ids[i]);
    }
    EXPECT_EQ(namesIn(rows, arranged(rows, {}, RankColumn::Id, Qt::AscendingOrder)).join(u'|'),
              QStringLiteral("9|35|100|20000"));
    EXPECT_EQ(namesIn(rows, arranged(rows, {}, RankColumn::Age, Qt::DescendingOrder)).join(u'|'),
              QStringLiteral("35|100|9|20000"));
}

TEST(RankingTable, FiltersByDiCdAndText) {
    const TextRows rows = sampleRows();
    // Both ends of a range belong to it: EVEN passes with DI exactly 1, and with CD 0 when both
    // ends are 0. A missing figure is not 0, so NONE A and NONE B fail each case that limits DI or
    // CD.
    RankingFilter diBand;
    diBand.band.di = {1.0, 4.0};
    RankingFilter diAbove;
    diAbove.band.di.lo = 2.0;
    RankingFilter cdBelow;
    cdBelow.band.cd.hi = 0.0;
    RankingFilter cdExact;
    cdExact.band.cd = {0.0, 0.0};
    RankingFilter text;
    text.text = QStringLiteral("even");
    // Starts as a copy of diBand, so a row has to pass the band and the text. The text alone would
    // also admit only QUICK, written here in capitals as the row has it.
    RankingFilter both = diBand;
    both.text = QStringLiteral("QUI");
    const struct {
        const char* what;
        RankingFilter filter;
        const char* names;
    } cases[] = {
        {"none", {}, "NONE A|SPEEDY|EVEN|STAYER|NONE B|QUICK|EVEN TOO"},
        {"DI 1 to 4", diBand, "EVEN|QUICK|EVEN TOO"},
        {"DI from 2 (INF passes)", diAbove, "SPEEDY|QUICK"},
        {"CD up to 0", cdBelow, "EVEN|STAYER|EVEN TOO"},
        {"CD exactly 0", cdExact, "EVEN|EVEN TOO"},
        {"text, any case", text, "EVEN|EVEN TOO"},
        {"DI band and text", both, "QUICK"},
    };
    // These rows have no IDs, so sorting by Id leaves them in their own order and the lists test
    // the filter alone.
    for (const auto& c : cases)
        EXPECT_EQ(
            namesIn(rows, arranged(rows, c.filter, RankColumn::Id, Qt::AscendingOrder)).join(u'|'),
            QString::fromLatin1(c.names))
            << c.what;
}

TEST(RankingTable, PresetBandsKeepTheirEdges) {
    // DI exactly 4 with CD 0.6, 1.4 and 1.25 (DI 3); DI 5; CD exactly 1.25 with DI 3.8.
    TextRows rows;
    addRow(rows, "DI4 CD0.6", {0, 4, 0, 1, 0});
    addRow(rows, "DI4 CD1.4", {4, 0, 0, 1, 0});
    addRow(rows, "DI3 CD1.25", {3, 0, 0, 1, 0});
    addRow(rows, "DI5", {4, 1, 0, 1, 0});
    // DI is (8 + 1.5) / (1.5 + 1) = 3.8 and CD is (16 - 1) / 12 = 1.25. Both this CD and the 5 / 4
    // of the DI 3 row are exact in a double, so they lie on the edge itself and not just beside
    // it.
    addRow(rows, "DI3.8 CD1.25", {8, 0, 3, 1, 0});
    addRow(rows, "NONE", {0, 0, 0, 0, 0});
    RankingFilter classic;
    classic.band = classicBand();
    RankingFilter dual;
    dual.band = dualQualifierBand();
    // DI 4 still passes both bands and DI 5 passes neither. The dual qualifier also limits the CD
    // to 1.25, which drops the row with 1.4. The row without figures fails both.
    EXPECT_EQ(namesIn(rows, arranged(rows, classic, RankColumn::Id, Qt::AscendingOrder)),
              QStringList({"DI4 CD0.6", "DI4 CD1.4", "DI3 CD1.25", "DI3.8 CD1.25"}));
    EXPECT_EQ(namesIn(rows, arranged(rows, dual, RankColumn::Id, Qt::AscendingOrder)),
              QStringList({"DI4 CD0.6", "DI3 CD1.25", "DI3.8 CD1.25"}));
}

TEST(RankingTable, DuplicatesColumnSortAndFilter) {
    TextRows rows;
    addRow(rows, "NO DUPLICATE", {1, 0, 0, 0, 0});
    addRow(rows, "THREE BY THREE", {1, 0, 0, 0, 0});
    addRow(rows, "TWO BY THREE", {1, 0, 0, 0, 0});
    // Place 0 of a line is the sire, 1 and 2 are two generations back, and 3 to 6 are three. X at
    // 3 and 6 therefore reads 3x3, and Y at 1 and 6 reads 2x3. The names still match with a
    // country suffix on one of them, and the text shows the name without it. setLine leaves the
    // candidate's own name alone, so namesIn still finds the names given above.
    rows.setLine(0, {"A", "B", "C", "D", "E", "F", "G"});
    rows.setLine(1, {"A", "B", "C", "X (IRE)", "E", "F", "X"});  // the search names meet
    rows.setLine(2, {"A", "Y", "C", "D", "E", "F", "Y"});
    const struct {
        int row;
        const char* text;
    } cases[] = {{0, ""}, {1, "3x3 X"}, {2, "2x3 Y"}};
    for (const auto& c : cases)
        EXPECT_EQ(cellText(*rows.source, rows.rows[c.row], RankColumn::Duplicates),
                  QString::fromLatin1(c.text))
            << c.row;
    // Ascending puts the closest duplicate first, 2x3 before 3x3. A row without one has nothing to
    // sort by and comes last in both directions.
    EXPECT_EQ(namesIn(rows, arranged(rows, {}, RankColumn::Duplicates, Qt::AscendingOrder)),
              QStringList({"TWO BY THREE", "THREE BY THREE", "NO DUPLICATE"}));
    EXPECT_EQ(namesIn(rows, arranged(rows, {}, RankColumn::Duplicates, Qt::DescendingOrder)),
              QStringList({"THREE BY THREE", "TWO BY THREE", "NO DUPLICATE"}));
    RankingFilter filter;
    // Close means closer than 3x3: the 2x3 row is hidden and the 3x3 row stays.
    filter.noCloseDuplicates = true;
    EXPECT_EQ(namesIn(rows, arranged(rows, filter, RankColumn::Id, Qt::AscendingOrder)),
              QStringList({"NO DUPLICATE", "THREE BY THREE"}));
    EXPECT_EQ(rankingColumns(CandidateKind::Stallion).back(), RankColumn::Duplicates);
    EXPECT_FALSE(isNumericColumn(RankColumn::Duplicates));
}

TEST(RankingTable, TextFilterLooksAtEveryAncestor) {
    TextRows rows = sampleRows();
    // Place 6 is the last name of the line, so a search that stopped early would miss it. The text
    // also spans a space and differs in case.
    rows.setAncestor(3, 6, QStringLiteral("Dam Side Name"));
    RankingFilter filter;
    filter.text = QStringLiteral("side n");
    EXPECT_EQ(namesIn(rows, arranged(rows, filter, RankColumn::Id, Qt::AscendingOrder)),
              QStringList{QStringLiteral("STAYER")});
}

TEST(RankingTable, CsvQuotesCommasQuotesAndLineBreaks) {
    TextRows rows;
    addRow(rows, "PLAIN", {1, 0, 0, 0, 0});
    addRow(rows, "X", {0, 0, 0, 0, 0});
    rows.rows[1].id = 7;
    rows.source->candidates[1].name = QStringLiteral("Smith, \"Red\" Lady");
    rows.source->candidates[1].age = QStringLiteral("5");
    rows.setAncestor(1, 1, QStringLiteral("TWO\nLINES"));
    const std::vector<RankColumn> columns = {RankColumn::Id,  RankColumn::Name,
                                             RankColumn::Age, RankColumn::SiresSire,
                                             RankColumn::CD,  RankColumn::DI};
    // The lines follow the indices, so {1, 0} writes the second row first. A cell with a comma, a
    // quote or a line break is put in quotes and its own quotes are doubled, which lets the line
    // break stay inside the cell.
    EXPECT_EQ(csvText(*rows.source, rows.rows, {1, 0}, columns),
              QStringLiteral("ID,Mare,Age,Sire's Sire,CD,DI\r\n"
                             "7,\"Smith, \"\"Red\"\" Lady\",5,\"TWO\nLINES\",--,--\r\n"
                             ",PLAIN,,,2.00,INF\r\n"));
    // Here nothing is quoted: quotes stay as they are, and a line break in a cell becomes a space,
    // since it would otherwise begin a new row.
    EXPECT_EQ(tsvText(*rows.source, rows.rows, {1}, columns),
              QStringLiteral("ID\tMare\tAge\tSire's Sire\tCD\tDI\n"
                             "7\tSmith, \"Red\" Lady\t5\tTWO LINES\t--\t--\n"));
}

TEST(RankingTable, WritesUtf8AndReportsAFolderThatCannotBeWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // The accented letter is one QChar but two bytes in UTF-8, C3 89. The line end must reach the
    // file unchanged; text mode on Windows would add a second carriage return.
    writeTextFile(path, QStringLiteral("CAF\u00C9,1\r\n"));
    EXPECT_EQ(readFile(path), QByteArray("CAF\xC3\x89,1\r\n"));
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/out.csv"));
    const FileError e = thrownFileError([&] { writeTextFile(bad, QStringLiteral("x")); });
    EXPECT_EQ(e.path(), shown(bad));
}

// An export goes only to a regular file: a folder, a FIFO or a device where it is to go is
// refused, named, and left as it was, with no file beside it.
TEST(RankingTable, WritesOnlyARegularFile) {
    QTemporaryDir dir;
    const RefusedTargets refused = refusedTargets(dir);
    for (const RefusedTarget& target : refused.targets) {
        const std::string what = target.path.toStdString();
        // The error must leave writeTextFile as a FileError whose path, problem and whole message
        // can each be compared.
        const FileError e =
            thrownFileError([&] { writeTextFile(target.path, QStringLiteral("ID,Mare\r\n")); });
        EXPECT_EQ(e.path(), shown(target.path)) << what;
        EXPECT_EQ(e.problem(), target.problem) << what;
        EXPECT_EQ(e.message(), QString(shown(target.path) + ":\n" + target.problem)) << what;
        // Replacing the target by renaming a finished file over it would change its kind, which
        // this would show.
        EXPECT_EQ(kindAt(target.path), target.kind) << what;
    }
    // madeIn is the folder's expected content, so a temporary file left beside a target would be
    // listed as an extra entry. The target folder is looked into as well, as a file could have
    // been put inside it.
    EXPECT_EQ(entriesOf(dir.path()), refused.madeIn);
    EXPECT_EQ(entriesOf(dir.filePath(QStringLiteral("folder"))), QStringList{});
}

// An export that cannot be written whole (a file-size limit) says why and leaves the file as it
// was, or no file where there was none.
TEST(RankingTable, AShortWriteKeepsTheFileAsItWas) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    // The text takes 9 + 65536 bytes, four times the limit of 16384 set below, so the write cannot
    // be completed.
    const QString rows = QStringLiteral("ID,Mare\r\n") + QString(64 * 1024, u'x');
    for (const bool before : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("best-mates.csv"));
        if (before) writeFile(path, "ID,Mare\r\n1,BEFORE\r\n");
        const FileError e = thrownFileError([&] {
            // The limit belongs to the lambda and is destroyed as the error leaves it, before the
            // checks below look at the folder.
            FileSizeLimit limit(16 * 1024);
            writeTextFile(path, rows);
        });
        const char* what = before ? "over an export" : "new";
        EXPECT_EQ(e.path(), shown(path)) << what;
        EXPECT_EQ(e.problem(), QStringLiteral("cannot be written: File too large")) << what;
        // Only the old export, or nothing, may be there: a partly written temporary file would
        // appear in this list.
        EXPECT_EQ(entriesOf(dir.path()),
                  before ? QStringList{QStringLiteral("best-mates.csv")} : QStringList{})
            << what;
        if (before) {
            EXPECT_EQ(readFile(path), QByteArray("ID,Mare\r\n1,BEFORE\r\n")) << what;
        }
    }
}

}  // namespace
