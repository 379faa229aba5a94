#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

// The small breeding file: 3 RAIN, OR SHINE (a Mare) fits ALPHA best (CD 0.4583 against the
// target 0.5), 2 CAFÉ NOIR (a Filly) is outside the classic band with ALPHA (DI 4.33) and fits
// ECHO (CD 0.25) and DELTA (CD -0.57); 1 ZARIDOR is a Colt.
class PlanModeTest : public ::testing::Test {
protected:
    void SetUp() override { data.writeBreeding(smallBreedingFile()); }
    CliRun run(const QStringList& arguments) { return runQuorvane(data.args(arguments)); }
    QString withData(const char* text) const {
        return withFolder(QString::fromUtf8(text), "%DATA%", data.paths.dataDir);
    }
    CliData data;
};

const char kHeading[] =
    "mareId,mare,stallion,sire,siresSire,damSire,siresSiresSire,siresDamSire,damSiresSire,"
    "damsDamSire,B,I,C,S,P,total,cd,di,speed,stamina,diExact,cdExact,duplicates,cost\r\n";
const char kRain[] =
    "3,\"RAIN, OR SHINE\",ALPHA,ALPHA,BRAVO,DELTA (IRE),DELTA,CHARLIE,ECHO,DELTA,9,3,3,8,1,24,"
    "0.46,1.28,13.5,10.5,1.2857,0.4583,3x2x3 DELTA,0.0417\r\n";
const char kCafe[] =
    "2,CAF\u00c9 NOIR,ECHO,ECHO,ALPHA,N1,CHARLIE,BRAVO,N2,N3,5,2,5,0,4,16,0.25,1.46,9.5,6.5,"
    "1.4615,0.2500,,0.2500\r\n";

TEST_F(PlanModeTest, PlansAndNamesWhatItCannot) {
    struct Case {
        QStringList arguments;
        int status;
        QString out;
        const char* err;
    };
    const Case cases[] = {
        {{"plan", "--mares", "3,2", "--csv"}, 0, QString(kHeading) + kRain + kCafe, ""},
        // Other IDs are named; the rest are planned.
        {{"plan", "--mares", "1,99,3", "--csv", "--band", "classic", "--book", "2"},
         0,
         QString(kHeading) + kRain,
         "quorvane: ID 1 (ZARIDOR): sex \"Colt\" is not Mare or Filly\n"
         "quorvane: ID 99: no horse has this ID\n"},
        // Every mating of RAIN, OR SHINE has a close duplicate: her stallion columns are empty.
        {{"plan", "--mares", "3,2", "--csv", "--no-close-duplicates"},
         0,
         QString(kHeading) + "3,\"RAIN, OR SHINE\",,,,,,,,,,,,,,,,,,,,,,\r\n" + kCafe,
         "quorvane: ID 3 (RAIN, OR SHINE): no stallion: each of the 3 matings inside the band has "
         "a duplicate closer than 3x3\n"},
        // The dual band (CD 1.25 or less) and a target of -0.6: CAFÉ NOIR takes DELTA.
        {{"plan", "--mares", "2", "--csv", "--band", "dual", "--cd-target", "-0.6"},
         0,
         QString(kHeading) +
             "2,CAF\u00c9 NOIR,DELTA,DELTA,ECHO,N1,FOXTROT,ALPHA,N2,N3,2,0,2,8,2,14,-0.57,0.27,"
             "3.0,11.0,0.2727,-0.5714,,0.0286\r\n",
         ""},
        {{"plan", "--mares", "3", "--band", "DI:4-1"},
         2,
         "",
         "quorvane: --band: band \"DI:4-1\": DI: the lower end 4 is above the upper end 1\n"},
        {{"plan", "--mares", "3", "--book", "-1"},
         2,
         "",
         "quorvane: the book limit -1 is below 0: nothing planned\n"},
        {{"plan", "--mares", "3,x"}, 2, "", "quorvane: --mares: \"x\" is not a horse ID\n"},
        {{"plan"}, 2, "", "quorvane: give the mares with --mares ID,ID,...\n"},
        {{"plan", "--mares", "1"},
         1,
         "",
         "quorvane: ID 1 (ZARIDOR): sex \"Colt\" is not Mare or Filly\n"},
        {{"grid", "--mares", "3"}, 2, "", "quorvane: grid writes CSV only: add --csv\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << what;
        EXPECT_EQ(r.err, withData(c.err)) << what;
    }
}

TEST_F(PlanModeTest, PlanForPeopleAndTheGrid) {
    const CliRun table = run({"plan", "--mares", "3,2"});
    ASSERT_EQ(table.status, 0) << table.err.toStdString();
    const QStringList lines = table.out.split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("ID  Mare            Stallion  CD    DI    Duplicates"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("3   RAIN, OR SHINE  ALPHA     0.46  1.28  3x2x3 DELTA"))
        << lines[1].toStdString();

    // The grid: best-mates rows of each mare with her ID in front, the mares in the order given.
    const CliRun grid = run({"grid", "--mares", "2,3", "--csv"});
    ASSERT_EQ(grid.status, 0) << grid.err.toStdString();
    QString expected;
    for (const char* id : {"2", "3"}) {
        const CliRun mates = run({"best-mates", id, "--csv"});
        ASSERT_EQ(mates.status, 0);
        QStringList rows = mates.out.split("\r\n", Qt::SkipEmptyParts);
        if (expected.isEmpty()) expected = "mareId," + rows.front() + "\r\n";
        for (qsizetype i = 1; i < rows.size(); ++i)
            expected += QString(id) + "," + rows[i] + "\r\n";
    }
    EXPECT_EQ(grid.out, expected);
    EXPECT_EQ(grid.out.count("\r\n"), 7);
}

}  // namespace
