/*
 * Checks the plain text made from a pedigree view: its figures, heading line and full table, and
 * the title, file name and footer of its picture. One test takes ancestor names through the chef
 * table to the finished text, so a change in weighting, layout or rounding shows up there. The
 * others fill in views or figures by hand and need no table. Expected texts are compared exactly,
 * spaces and line ends included.
 */
#include "dosage/pedigree_text.h"

#include <gtest/gtest.h>

namespace {

// Points here are unweighted: in the whole text below, ALPHA's 2 becomes 8 as sire, while DELTA's
// 2 becomes 4 as dam-sire but stays 2 as the dam's dam-sire.
ChefTable table() {
    ChefTable t;
    t.push_back({QStringLiteral("ALPHA"), {2, 0, 0, 0, 0}});
    t.push_back({QStringLiteral("BRAVO"), {0, 1, 1, 0, 0}});
    t.push_back({QStringLiteral("DELTA"), {0, 0, 0, 2, 0}});
    return t;
}

}  // namespace

TEST(PedigreeText, FiguresWithoutTheirPadding) {
    const struct {
        const char* shown;
        const char* text;
    } cases[] = {{" 2.36", "2.36"}, {"   --", "--"},   {"  INF", "INF"}, {"-0.42", "-0.42"},
                 {"  6.5", "6.5"},  {" 17.5", "17.5"}, {" 24", "24"},    {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(figureText(c.shown), c.text) << c.shown;
}

TEST(PedigreeText, TheCellsKeepFiveCharactersOfCdAndDi) {
    DosageFigures f;
    // Leading spaces count towards the five characters, and the rest is cut off without rounding.
    f[6] = QStringLiteral("   -- ");
    f[7] = QStringLiteral(" 12.345");
    f[8] = QStringLiteral(" 17.5 ");
    const DosageFigures shown = shownFigures(f);
    EXPECT_EQ(shown[6], "   --");
    EXPECT_EQ(shown[7], " 12.3");
    EXPECT_EQ(shown[8], " 17.5 ");  // the other cells keep what they are given
}

TEST(PedigreeText, HorseLines) {
    PedigreeView horse;
    horse.id = "100000";
    horse.name = "ZARIDOR";
    // The age and sex text carries its own leading space: it follows the comma after a name, but
    // must not appear when this text starts the line, as for a foal.
    horse.ageSex = " 3yo Colt";
    EXPECT_EQ(horseLine(horse), "100000 ZARIDOR, 3yo Colt");
    PedigreeView foal;
    foal.ageSex = " New Foal";
    EXPECT_EQ(horseLine(foal), "New Foal");
    EXPECT_EQ(horseLine(PedigreeView{}), "");
}

// A mating with a long name widens the name column; empty cells leave no trailing spaces; the
// profile is written B-I-C-S-P.
TEST(PedigreeText, TheWholeText) {
    PedigreeView view =
        pedigreeOf(table(), {"ALPHA", "A VERY LONG NAME (GB)", "DELTA", "", "", "BRAVO", "DELTA"});
    view.ageSex = " New Foal";
    // The profile adds up to 16 points, so CD is (16 + 1 - 6) / 16 = 0.6875. The one C point is
    // halved between Speed, 8 + 1 + 0.5, and Stamina, 0.5 + 6, and DI is 9.5 / 6.5 = 1.4615. DELTA
    // stands in generations 2 and 3, hence 2x3.
    EXPECT_EQ(pedigreeText(view),
              "New Foal\n"
              "                    Name                      B   I   C   S   P\n"
              "Sire                ALPHA                     8\n"
              "Sire's Sire         A VERY LONG NAME (GB)\n"
              "Dam-Sire            DELTA                                 4\n"
              "Sire's Sire's Sire\n"
              "Sire's Dam-Sire\n"
              "Dam-Sire's Sire     BRAVO                         1   1\n"
              "Dam's Dam-Sire      DELTA                                 2\n"
              "Quorvane Profile    8-1-1-6-0\n"
              "Total pts (max24)   16\n"
              "CD                  0.69\n"
              "DI                  1.46\n"
              "Speed               9.5\n"
              "Stamina             6.5\n"
              "Duplicates          2x3 DELTA\n");
}

namespace {

PedigreeView shownHorse(const char* id, const char* name) {
    PedigreeView view;
    view.id = id;
    view.name = name;
    view.ageSex = view.name.isEmpty() ? QString() : QStringLiteral(" 9yo Mare");
    return view;
}

PedigreeView shownFoal(const char* sire, const char* damSire) {
    PedigreeView view;
    view.ageSex = QStringLiteral(" New Foal");
    // Ancestors keep the order of the table's rows, so 0 is the sire and 2 the dam-sire; 1 is the
    // sire's sire.
    view.ancestors[0] = sire;
    view.ancestors[2] = damSire;
    return view;
}

}  // namespace

TEST(PedigreeText, PictureTitlesAndFileNames) {
    // A file name leaves out the age and sex. Characters that Windows forbids in file names become
    // underscores, and the second horse's final dot goes, so the extension follows a single dot. A
    // foal's colon is dropped rather than replaced.
    const struct {
        PedigreeView view;
        const char* title;
        const char* fileName;
    } cases[] = {
        {shownHorse("4242", "Harbour Parade"), "4242 Harbour Parade, 9yo Mare",
         "4242 Harbour Parade.png"},
        {shownHorse("7", "WHAT? A/B: \"C\" <D> | E*."), "7 WHAT? A/B: \"C\" <D> | E*., 9yo Mare",
         "7 WHAT_ A_B_ _C_ _D_ _ E_.png"},
        {shownHorse("", ""), "Pedigree", "Pedigree.png"},
        {shownFoal("TALENDRA", "HARORIN"), "New Foal: TALENDRA x HARORIN",
         "New Foal TALENDRA x HARORIN.png"},
        {shownFoal("TALENDRA", ""), "New Foal: TALENDRA", "New Foal TALENDRA.png"},
        {shownFoal("", ""), "New Foal", "New Foal.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictureTitle(c.view), c.title) << c.title;
        EXPECT_EQ(pictureFileName(c.view, ".png"), c.fileName) << c.title;
    }
}

TEST(PedigreeText, PictureFooters) {
    EXPECT_EQ(pictureFooter("2024-05-01 14:03:22"),
              "Quorvane " QUORVANE_VERSION ", breeding.txt of 2024-05-01 14:03:22");
    // Without a date the whole breeding.txt part goes, its comma included.
    EXPECT_EQ(pictureFooter(""), "Quorvane " QUORVANE_VERSION);
}
