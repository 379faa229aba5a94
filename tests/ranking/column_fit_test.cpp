#include "ranking/column_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ranking/ranking_fixture.h"

namespace {

std::string show(const std::vector<int>& widths) {
    std::string text;
    for (int w : widths) text += (text.empty() ? "" : " ") + std::to_string(w);
    return text;
}

// Every Latin-1 character 10 px but 'I' 4 and 'W' 14 and '.' 2.5; others 20.
CharWidths someWidths() {
    CharWidths widths;
    widths.latin1.fill(640);
    widths.latin1['I'] = 4 * 64;
    widths.latin1['W'] = 14 * 64;
    widths.latin1['.'] = 160;
    widths.beyond = 20 * 64;
    return widths;
}

}  // namespace

TEST(FitColumnWidths, FixedColumnsGetWhatTheyWantAndNamesShareTheRest) {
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
