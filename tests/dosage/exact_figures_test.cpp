#include "dosage/exact_figures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ExactFiguresTest, FromWholeNumbers) {
    struct Case {
        Profile profile;
        const char* cd;
        const char* di;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, "", ""},           // no points: neither figure
        {{4, 0, 0, 0, 0}, "2.0000", "inf"},  // no stamina
        {{0, 0, 0, 0, 4}, "-2.0000", "0.0000"},
        {{2, 2, 0, 0, 0}, "1.5000", "inf"},
        {{16, 6, 1, 9, 4}, "0.5833", "1.6667"},   // 21 / 36 and 45 / 27
        {{3, 3, 0, 1, 2}, "0.4444", "2.0000"},    // DI exactly 2 from 12 / 6
        {{10, 5, 10, 0, 6}, "0.4194", "1.8182"},  // 13 / 31 and 40 / 22
        {{1, 0, 1, 1, 0}, "0.3333", "1.0000"},
        {{0, 1, 0, 1, 0}, "0.0000", "1.0000"},
    };
    for (const Case& c : cases) {
        const ExactFigures f = exactFigures(c.profile);
        EXPECT_EQ(exactText(f.cd).toStdString(), c.cd) << c.profile[0] << "-" << c.profile[1];
        EXPECT_EQ(exactText(f.di).toStdString(), c.di) << c.profile[0] << "-" << c.profile[1];
    }
}

TEST(ExactFiguresTest, ProfileAddsTheGridColumns) {
    DosageGrid grid;
    grid[0] = "16";  // sire, B
    // A cell's index is 5 * ancestor + column: this 8 and the 1 below share column 3, so S adds up
    // to 9.
    grid[5 * 1 + 3] = "8";
    grid[5 * 6 + 3] = "1";
    grid[5 * 2 + 2] = "2";
    EXPECT_EQ(profileOf(grid), (Profile{16, 0, 2, 9, 0}));
    // 45 / 19 is shown cut to " 2.36"; the exact value rounds to 2.37.
    const ExactFigures f = exactFigures({10, 10, 5, 5, 2});
    ASSERT_TRUE(f.di);
    EXPECT_NEAR(*f.di, 45.0 / 19.0, 1e-12);
    EXPECT_EQ(exactText(f.di).toStdString(), "2.3684");
}

// The figures of a profile are those of every grid that adds up to it: pedigrees drawn from a
// table whose points run from none to the 16-bit largest, with names missing and repeated.
TEST(ExactFiguresTest, TheFiguresOfAProfileAreThoseOfItsGrids) {
    ChefTable table;
    const std::array<qint16, 5> points[] = {
        {32767, 32767, 32767, 32767, 32767},
        {0, 0, 0, 0, 0},
        {1, 0, 0, 0, 0},
        {0, 0, 0, 0, 3},
        {4, 2, 7, 1, 0},
        {0, 0, 9, 0, 0},
        {12, 0, 0, 5, 11},
        {0, 30000, 0, 0, 1},
        {-4, 6, 0, -1, 2},
        {2, 2, 2, 2, 2},
    };
    for (std::size_t r = 0; r < std::size(points); ++r)
        table.push_back(ChefRow{QStringLiteral("CHEF %1").arg(r), points[r]});
    quint32 seed = 7;
    const auto draw = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int n = 0; n < 300; ++n) {
        AncestorNames names;
        // One in eleven names is no chef.
        for (QString& name : names) name = QStringLiteral("CHEF %1").arg(draw(11));
        const DosageGrid grid = dosageGrid(table, names);
        const DosageFigures fromGrid = dosageFigures(grid);
        const DosageFigures fromProfile = dosageFiguresOf(profileOf(grid));
        for (std::size_t k = 0; k < fromGrid.size(); ++k)
            EXPECT_EQ(fromProfile[k], fromGrid[k])
                << n << " " << k << " " << names[0].toStdString();
    }
}

}  // namespace
