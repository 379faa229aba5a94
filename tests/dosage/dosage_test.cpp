/*
 * Checks the path from seven ancestor names to the figures of a dosage chart. A name is cut to its
 * search form and looked up in the 200-row table; a matching row's positive points are weighted by
 * generation into a grid of 35 text cells, and the figures are computed from the text of those
 * cells. The tests take these steps one at a time, then run two worked examples through the whole
 * path. Results are compared as text, because padding and decimals are part of what is expected.
 */
#include "dosage/dosage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

// The quotes make leading blanks and empty text visible in a failure message. Compared this way, a
// null QString equals an empty one.
std::string show(const QString& text) { return '"' + text.toStdString() + '"'; }

struct NamedRow {
    int index;
    const char* name;
    std::array<qint16, 5> points;
};

// A full 200-row table of filler names with the given rows placed at their indices.
ChefTable tableWith(std::initializer_list<NamedRow> rows) {
    ChefTable table(kChefRows);
    // Filler points are 1 rather than 0, so a wrong match on a filler row would put text into the
    // grid and be noticed.
    for (int i = 0; i < kChefRows; ++i) {
        table[i].name = QStringLiteral("FILLER %1").arg(i);
        table[i].points = {1, 1, 1, 1, 1};
    }
    // The indices are not checked here, so they must lie from 0 to kChefRows - 1. A placed row
    // replaces its filler: FILLER 3 cannot be found once ALPHA sits at index 3.
    for (const NamedRow& row : rows) {
        table[row.index].name = QString::fromLatin1(row.name);
        table[row.index].points = row.points;
    }
    return table;
}

// Cells not listed stay null strings and count as blank. The index is 5 times the ancestor's
// position plus the column, both from 0: cell 23 is ancestor 4, column S (3).
DosageGrid gridOf(std::initializer_list<std::pair<int, const char*>> cells) {
    DosageGrid grid;
    for (const auto& [index, text] : cells) grid[index] = QString::fromLatin1(text);
    return grid;
}

// The order is sire, sire's sire, dam-sire, sire's sire's sire, sire's dam-sire, dam-sire's sire,
// dam's dam-sire. There is no bounds check, so callers must not give more than seven texts.
AncestorNames namesOf(std::initializer_list<const char*> texts) {
    AncestorNames names;
    int k = 0;
    for (const char* text : texts) names[k++] = QString::fromLatin1(text);
    return names;
}

void expectGrid(const DosageGrid& actual, const DosageGrid& expected, const std::string& what) {
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(show(actual[i]), show(expected[i])) << what << ", PT(" << i << ")";
}

void expectFigures(const DosageFigures& actual, const DosageFigures& expected,
                   const std::string& what) {
    static const char* const cells[10] = {"B",     "I",  "C",  "S",     "P",
                                          "total", "CD", "DI", "Speed", "Stamina"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(show(actual[i]), show(expected[i]))
            << what << ", PT(" << 35 + i << ") " << cells[i];
}

// The cut comes at the first opening parenthesis, and the blanks before it go too. Without one
// nothing is trimmed, so ALPHA with a trailing blank stays as it is and later fails to match
// ALPHA.
TEST(SearchName, CutsBeforeTheFirstParenthesisAndDropsTrailingSpaces) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"ALPHA (GB)", "ALPHA"},
        {"ALPHA   (GB)", "ALPHA"},
        {"ALPHA(GB)", "ALPHA"},
        {"ALPHA (GB) (USA)", "ALPHA"},
        {"ALPHA ", "ALPHA "},  // no "(": unchanged, trailing space and all
        {"  ALPHA", "  ALPHA"},
        {"Alpha", "Alpha"},
        {"(GB)", ""},
        {"   (GB)", ""},
        {"", ""},
        {"ALPHA\t(GB)", "ALPHA\t"},  // only the blank is dropped, not a tab
        {"ALPHA \t (GB)", "ALPHA \t"},
        {"ALPHA) X", "ALPHA) X"},
        {"O'BRIEN (IRE)", "O'BRIEN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(searchName(QString::fromLatin1(c.text))), show(QString::fromLatin1(c.name)))
            << "chart text " << show(QString::fromLatin1(c.text));
}

TEST(FindChef, MatchesExactlyAndTheFirstEqualRowWins) {
    // Row 42 ends in a tab because searchName leaves a tab in place, so ALPHA, tab, (GB) finds
    // that row and not row 3. Row 150 has an empty name, which is what (GB) is cut to.
    const ChefTable table = tableWith({
        {3, "ALPHA", {2, 0, 0, 0, 0}},
        {10, "DUP", {0, 0, 0, 0, 0}},
        {20, "DUP", {5, 5, 5, 5, 5}},
        {42, "ALPHA\t", {0, 1, 0, 0, 0}},
        {150, "", {0, 1, 0, 0, 0}},
        {199, "LAST", {0, 0, 0, 0, 1}},
    });
    const struct {
        const char* chartText;
        int row;
    } cases[] = {
        {"ALPHA (GB)", 3}, {"ALPHA   (GB)", 3}, {"ALPHA", 3},     {"ALPHA ", -1},
        {"Alpha", -1},     {"ALPH", -1},        {"ALPHAS", -1},   {"(GB)", 150},
        {"", 150},         {"ALPHA\t(GB)", 42}, {"DUP", 10},      {"DUP (FR)", 10},
        {"LAST", 199},     {"FILLER 0", 0},     {"FILLER 3", -1},  // replaced by ALPHA
    };
    for (const auto& c : cases)
        EXPECT_EQ(findChef(table, searchName(QString::fromLatin1(c.chartText))), c.row)
            << "chart text " << show(QString::fromLatin1(c.chartText));

    // Without an empty-named row the empty search name matches nothing.
    const ChefTable noEmpty = tableWith({{3, "ALPHA", {2, 0, 0, 0, 0}}});
    EXPECT_EQ(findChef(noEmpty, searchName(QStringLiteral("(GB)"))), -1);
    EXPECT_EQ(findChef(noEmpty, QString()), -1);
}

// The weights are 4 for the sire, 2 for the second generation and 1 for the third, so ALPHA with B
// 2 gives 8, 4 and 2. Points of 0 or less leave their cell blank: MIXED as dam-sire writes only C,
// 1 x 2 = 2, at cell 10 + 2 = 12.
TEST(DosageGrid, WritesWeightedPositivePointsOnlyForMatchedNames) {
    const ChefTable table = tableWith({
        {0, "ALPHA", {2, 0, 0, 0, 0}},
        {1, "MIXED", {0, -1, 1, 0, 0}},
        {2, "DUP", {0, 0, 0, 0, 0}},
        {3, "DUP", {3, 3, 3, 3, 3}},
        {4, "", {0, 0, 0, 0, 7}},
    });
    // The second DUP row has points of 3, so a lookup that went on past the first row and its
    // zeros would fill cells. An empty box is looked up like other names: as sire's sire it finds
    // P 7 and writes 7 x 2 = 14.
    const struct {
        const char* what;
        AncestorNames names;
        DosageGrid grid;
    } cases[] = {
        {"sire ALPHA (GB)", namesOf({"ALPHA (GB)", "x", "x", "x", "x", "x", "x"}),
         gridOf({{0, "8"}})},
        {"sire ALPHA   (GB)", namesOf({"ALPHA   (GB)", "x", "x", "x", "x", "x", "x"}),
         gridOf({{0, "8"}})},
        {"sire with trailing space", namesOf({"ALPHA ", "x", "x", "x", "x", "x", "x"}), gridOf({})},
        {"sire in lower case", namesOf({"Alpha", "x", "x", "x", "x", "x", "x"}), gridOf({})},
        {"ALPHA in every generation",
         namesOf({"ALPHA", "ALPHA", "ALPHA", "ALPHA", "ALPHA", "ALPHA", "ALPHA"}),
         gridOf({{0, "8"}, {5, "4"}, {10, "4"}, {15, "2"}, {20, "2"}, {25, "2"}, {30, "2"}})},
        {"dam-sire with B 0, I -1, C 1", namesOf({"x", "x", "MIXED (USA)", "x", "x", "x", "x"}),
         gridOf({{12, "2"}})},
        {"first DUP has no positive points", namesOf({"DUP", "DUP", "x", "x", "x", "x", "x"}),
         gridOf({})},
        {"empty boxes match the empty-named row", namesOf({"x", "", "x", "x", "x", "x", "(GB)"}),
         gridOf({{9, "14"}, {34, "7"}})},
    };
    for (const auto& c : cases) expectGrid(dosageGrid(table, c.names), c.grid, c.what);
}

// 32767 x 4 = 131068 and 32767 x 2 = 65534 do not fit in a qint16, so the product has to be held
// in a wider type. MIN leaves blanks because its points are negative.
TEST(DosageGrid, ProductsOfTheLargestPointsDoNotOverflow) {
    const ChefTable table = tableWith({
        {0, "MAX", {32767, 32767, 32767, 32767, 32767}},
        {1, "MIN", {-32768, -32768, -32768, -32768, -32768}},
    });
    const DosageGrid grid =
        dosageGrid(table, namesOf({"MAX", "MIN", "MAX", "MIN", "x", "x", "MAX"}));
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(show(grid[c]), show(QStringLiteral("131068"))) << c;
        EXPECT_EQ(show(grid[5 + c]), show(QString())) << c;
        EXPECT_EQ(show(grid[10 + c]), show(QStringLiteral("65534"))) << c;
        EXPECT_EQ(show(grid[15 + c]), show(QString())) << c;
        EXPECT_EQ(show(grid[30 + c]), show(QStringLiteral("32767"))) << c;
    }
    // Each column adds up to 131068 + 65534 + 32767 = 229369. With five equal columns CD is 0, DI
    // is 1, and Speed and Stamina are each 2.5 columns, 573422.5.
    const DosageFigures figures = dosageFigures(grid);
    expectFigures(figures,
                  {"229369", "229369", "229369", "229369", "229369", " 1146845", " 0.00", " 1.00",
                   " 573422.5", " 573422.5"},
                  "largest points");
}

// Rows of the worked examples: ALPHA B 2; BRAVO I 1, C 1; CHARLIE B 1, I 1; DELTA S 2;
// ECHO C 1, P 1.
ChefTable exampleTable() {
    return tableWith({
        {17, "ALPHA", {2, 0, 0, 0, 0}},
        {40, "BRAVO", {0, 1, 1, 0, 0}},
        {41, "CHARLIE", {1, 1, 0, 0, 0}},
        {120, "DELTA", {0, 0, 0, 2, 0}},
        {199, "ECHO", {0, 0, 1, 0, 1}},
    });
}

TEST(DosageExamples, FirstWorkedExample) {
    // GOLF has no row and Echo differs in case, so neither fills a cell, while CHARLIE matches
    // despite the two blanks before its suffix.
    const DosageGrid grid =
        dosageGrid(exampleTable(), namesOf({"ALPHA (GB)", "BRAVO", "GOLF (IRE)", "CHARLIE  (USA)",
                                            "DELTA", "Echo", "ECHO (FR)"}));
    expectGrid(
        grid,
        gridOf(
            {{0, "8"}, {6, "2"}, {7, "2"}, {15, "1"}, {16, "1"}, {23, "2"}, {32, "1"}, {34, "1"}}),
        "example 1");
    // The columns add up to 9, 3, 3, 2 and 1. CD is (18 + 3 - 2 - 2) / 18 = 0.94, Speed is 9 + 3 +
    // 1.5 = 13.5, Stamina is 1.5 + 2 + 1 = 4.5, and DI is their quotient, 3.00.
    expectFigures(dosageFigures(grid),
                  {"9", "3", "3", "2", "1", " 18", " 0.94", " 3.00", " 13.5", "  4.5"},
                  "example 1");
}

TEST(DosageExamples, SecondWorkedExample) {
    const DosageGrid grid =
        dosageGrid(exampleTable(),
                   namesOf({"DELTA", "ECHO", "DELTA (GB)", "ECHO", "ALPHA", "DELTA", "BRAVO"}));
    expectGrid(grid,
               gridOf({{3, "8"},
                       {7, "2"},
                       {9, "2"},
                       {13, "4"},
                       {17, "1"},
                       {19, "1"},
                       {20, "2"},
                       {28, "2"},
                       {31, "1"},
                       {32, "1"}}),
               "example 2");
    // CD is -15 / 24 = -0.625 and shows as -0.62, because half a hundredth goes up, here towards
    // zero. DI is 5 / 19 = 0.263.
    expectFigures(dosageFigures(grid),
                  {"2", "1", "4", "14", "3", " 24", "-0.62", " 0.26", "  5.0", " 19.0"},
                  "example 2");
}

// CD is rounded to hundredths, but DI is cut: 4.5 / 3.5 = 1.2857 shows as 1.28, not 1.29. In these
// cases a DI below 10 has two decimals, while 12 is written without any. A Stamina of 0 over a
// nonzero total gives INF; an empty grid gives dashes for both ratios.
TEST(DosageFigures, TextFormsOfTheFigures) {
    // Grid cells: sire 0-4, sire's sire 5-9, dam-sire 10-14, sire's sire's sire 15-19,
    // sire's dam-sire 20-24, dam-sire's sire 25-29, dam's dam-sire 30-34; columns B I C S P.
    const struct {
        const char* what;
        DosageGrid grid;
        DosageFigures figures;
    } cases[] = {
        {"empty grid",
         gridOf({}),
         {"0", "0", "0", "0", "0", " 0", "   -- ", "   -- ", "  0.0", "  0.0"}},
        {"sire only, B 2",
         gridOf({{0, "8"}}),
         {"8", "0", "0", "0", "0", " 8", " 2.00", "  INF", "  8.0", "  0.0"}},
        {"dam's dam-sire only, S 2",
         gridOf({{33, "2"}}),
         {"0", "0", "0", "2", "0", " 2", "-1.00", " 0.00", "  0.0", "  2.0"}},
        {"profile B 8, I 6, C 3, S 0, P 1",
         gridOf({{0, "8"}, {1, "4"}, {6, "2"}, {7, "2"}, {17, "1"}, {34, "1"}}),
         {"8", "6", "3", "0", "1", " 18", " 1.11", " 6.20", " 15.5", "  2.5"}},
        {"DI 12 has two characters",
         gridOf({{0, "8"}, {5, "4"}, {34, "1"}}),
         {"12", "0", "0", "0", "1", " 13", " 1.69", " 12", " 12.0", "  1.0"}},
        {"DI 10.5 has four characters",
         gridOf({{0, "8"}, {5, "4"}, {10, "4"}, {15, "2"}, {20, "1"}, {27, "2"}, {32, "2"}}),
         {"19", "0", "4", "0", "0", " 23", " 1.65", " 10.5", " 21.0", "  2.0"}},
        {"Speed exactly 10",
         gridOf({{0, "8"}, {5, "2"}}),
         {"10", "0", "0", "0", "0", " 10", " 2.00", "  INF", " 10.0", "  0.0"}},
        {"Speed 9.5",
         gridOf({{0, "8"}, {15, "1"}, {22, "1"}}),
         {"9", "0", "1", "0", "0", " 10", " 1.80", " 19", "  9.5", "  0.5"}},
        {"CD 1",
         gridOf({{21, "1"}}),
         {"0", "1", "0", "0", "0", " 1", " 1.00", "  INF", "  1.0", "  0.0"}},
        {"CD -1",
         gridOf({{28, "1"}}),
         {"0", "0", "0", "1", "0", " 1", "-1.00", " 0.00", "  0.0", "  1.0"}},
        {"CD 0",
         gridOf({{15, "1"}, {34, "1"}}),
         {"1", "0", "0", "0", "1", " 2", " 0.00", " 1.00", "  1.0", "  1.0"}},
        {"CD 0.1",
         gridOf({{21, "1"}, {2, "8"}, {17, "1"}}),
         {"0", "1", "9", "0", "0", " 10", " 0.10", " 1.22", "  5.5", "  4.5"}},
        {"CD -1.5",
         gridOf({{28, "1"}, {34, "1"}}),
         {"0", "0", "0", "1", "1", " 2", "-1.50", " 0.00", "  0.0", "  2.0"}},
        {"DI below 0.1 keeps its leading 0.",
         gridOf({{32, "1"}, {3, "4"}, {8, "2"}}),
         {"0", "0", "1", "6", "0", " 7", "-0.86", " 0.07", "  0.5", "  6.5"}},
        {"12.5 hundredths round up",
         gridOf({{21, "1"}, {2, "4"}, {7, "2"}, {17, "1"}}),
         {"0", "1", "7", "0", "0", " 8", " 0.13", " 1.28", "  4.5", "  3.5"}},
        {"-12.5 hundredths round up",
         gridOf({{28, "1"}, {2, "4"}, {7, "2"}, {17, "1"}}),
         {"0", "0", "7", "1", "0", " 8", "-0.12", " 0.77", "  3.5", "  4.5"}},
        // 1249 / 10000 * 100 + 0.01 is exactly 12.5 in double: the half goes to the even 12.
        {"a sum exactly on a half rounds to even",
         gridOf({{1, "1249"}, {2, "8751"}}),
         {"0", "1249", "8751", "0", "0", " 10000", " 0.12", " 1.28", " 5624.5", " 4375.5"}},
    };
    for (const auto& c : cases) expectFigures(dosageFigures(c.grid), c.figures, c.what);
}

// These grids hold texts that dosageGrid does not write, since it leaves out points of 0 or less.
// The number at the start of a cell is what counts: " 12 units" reads as 12, ".5" as 0.5 and "abc"
// as 0, so CD is 12 / 12.5 = 0.96. Columns of -8 and 8 cancel to a total of 0, which gives dashes
// as an empty grid does.
TEST(DosageFigures, FiguresOutsideTheDesignRangeStillGetTexts) {
    const struct {
        const char* what;
        DosageGrid grid;
        DosageFigures figures;
    } cases[] = {
        {"negative points",
         gridOf({{0, "-8"}}),
         {"-8", "0", "0", "0", "0", " -8", " 2.00", "  INF", "  -8", "  0.0"}},
        {"negative Speed over positive Stamina",
         gridOf({{0, "-8"}, {33, "2"}}),
         {"-8", "0", "0", "2", "0", " -6", " 3.00", " -4", "  -8", "  2.0"}},
        {"total cancelling to zero",
         gridOf({{0, "-8"}, {1, "8"}}),
         {"-8", "8", "0", "0", "0", " 0", "   -- ", "   -- ", "  0.0", "  0.0"}},
        {"unreadable cells read 0",
         gridOf({{0, "abc"}, {1, " 12 units"}, {2, ".5"}}),
         {"0", "12", "0.5", "0", "0", " 12.5", " 0.96", " 49", " 12.25", "  0.25"}},
        {"DI of three digits is not padded",
         gridOf({{0, "900"}, {34, "1"}}),
         {"900", "0", "0", "0", "1", " 901", " 2.00", " 900", " 900", "  1.0"}},
        {"DI of five digits is not cut",
         gridOf({{0, "12345"}, {34, "1"}}),
         {"12345", "0", "0", "0", "1", " 12346", " 2.00", " 12345", " 12345", "  1.0"}},
        {"negative DI of two digits",
         gridOf({{0, "-24"}, {33, "2"}}),
         {"-24", "0", "0", "2", "0", " -22", " 2.27", " -12", "  -24", "  2.0"}},
        {"CD of three digits is not padded",
         gridOf({{0, "62"}, {1, "-1"}, {2, "-60"}}),
         {"62", "-1", "-60", "0", "0", " 1", " 123", " -1.0", " 31.0", "  -30"}},
    };
    for (const auto& c : cases) expectFigures(dosageFigures(c.grid), c.figures, c.what);

    // A number too long for a double: no exception, and every figure has a text.
    DosageGrid huge;
    // A 1 with 400 zeros is beyond the largest double, about 1.8e308. The test asks only that each
    // figure has some text, not a certain value.
    huge.fill(QStringLiteral("1") + QString(400, u'0'));
    DosageFigures figures;
    EXPECT_NO_THROW(figures = dosageFigures(huge));
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(figures[i].isEmpty()) << "PT(" << 35 + i << ")";
}

}  // namespace
