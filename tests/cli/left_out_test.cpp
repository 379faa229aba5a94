// best-mates, best-mares and grid leave out the mares and stallions the notes leave out, as the
// ranking windows and plan do; --ignore-notes keeps them.

#include <gtest/gtest.h>

#include <QDir>

#include "notes/breeder_notes.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

// CAFÉ NOIR (2) and DELTA left out; RAIN, OR SHINE (3) left out under a name she no longer has,
// which does not hold.
const QByteArray kNotes = R"({
  "version": 1,
  "horses": {
    "2": {"name": "CAF\u00c9 NOIR", "leftOut": true},
    "3": {"name": "OLD NAME", "leftOut": true}
  },
  "stallions": {"DELTA": {"leftOut": true}}
})";

// The same with RAIN, OR SHINE left out under her name.
const QByteArray kBothMaresOut = R"({
  "version": 1,
  "horses": {
    "2": {"name": "CAF\u00c9 NOIR", "leftOut": true},
    "3": {"name": "RAIN, OR SHINE", "leftOut": true}
  }
})";

// The expected text is the whole CSV, so column order, quoting and the CRLF ending all count. The
// two mare rows below must keep a field for each name here, an empty last one included.
const QString kMaresHeading =
    "id,name,age,sire,siresSire,damSire,siresSiresSire,siresDamSire,damSiresSire,damsDamSire,B,I,"
    "C,S,P,total,cd,di,speed,stamina,diExact,cdExact,duplicates\r\n";
// DI is (B + I + C/2) / (C/2 + S + P), here (9 + 3 + 1) / (1 + 2 + 0) = 4.3333; CD is (2B + I - S
// - 2P) / total, here 19 / 16 = 1.1875. The row ends in a comma because no ancestor is repeated.
const QString kAlphaWithCafe =
    "2,CAF\u00c9 NOIR,4,ALPHA,BRAVO,N1,DELTA,CHARLIE,N2,N3,9,3,2,2,0,16,1.19,4.33,13.0,3.0,4.3333,"
    "1.1875,\r\n";
// The name holds a comma, so it is quoted to stay one field. The short di is cut, not rounded
// (1.2857 gives 1.28), while cd is rounded (0.4583 gives 0.46). DELTA (IRE) counts as DELTA in the
// duplicates: third generation by the sire, then second and third by the dam, hence 3x2x3.
const QString kAlphaWithRain =
    "3,\"RAIN, OR SHINE\",5,ALPHA,BRAVO,DELTA (IRE),DELTA,CHARLIE,ECHO,DELTA,9,3,3,8,1,24,0.46,"
    "1.28,13.5,10.5,1.2857,0.4583,3x2x3 DELTA\r\n";

const QString kMatesHeading =
    "stallion,sire,siresSire,damSire,siresSiresSire,siresDamSire,damSiresSire,damsDamSire,B,I,C,"
    "S,P,total,cd,di,speed,stamina,diExact,cdExact,duplicates\r\n";
// The foals of mare 3 by ALPHA, DELTA and ECHO, in that order, since the cases pick them by index.
// Each starts at the sire column, so that one text serves best-mates, grid and best-mares once the
// case puts the mode's own leading fields before it.
const QString kRainFoals[] = {
    "ALPHA,BRAVO,DELTA (IRE),DELTA,CHARLIE,ECHO,DELTA,9,3,3,8,1,24,0.46,1.28,13.5,10.5,1.2857,"
    "0.4583,3x2x3 DELTA\r\n",
    "DELTA,ECHO,DELTA (IRE),FOXTROT,ALPHA,ECHO,DELTA,2,0,3,14,3,22,-0.73,0.18,3.5,18.5,0.1892,"
    "-0.7273,1x2x3 DELTA; 2x3 ECHO\r\n",
    "ECHO,ALPHA,DELTA (IRE),CHARLIE,BRAVO,ECHO,DELTA,5,2,6,6,5,24,-0.17,0.71,10.0,14.0,0.7143,"
    "-0.1667,1x3 ECHO; 2x3 DELTA\r\n",
};
// mid(9) drops "stallion," (eight letters and the comma), which the new prefix puts back after
// mareId. This must stay below kMatesHeading, as it is built from that string's value at start-up.
const QString kGridHeading = "mareId,stallion," + kMatesHeading.mid(9);

TEST(LeftOut, RankingModesHonourTheNotesAndIgnoreNotesKeepsEveryone) {
    const struct {
        const char* what;
        QByteArray notes;  // empty: no notes file
        QStringList arguments;
        // In these cases 0 goes with rows written and 1 with none left to write; a mare named to
        // grid but left out gives a message and still 0.
        int status;
        QString out;
        QString err;
    } cases[] = {
        {"best-mares without notes",
         {},
         {"best-mares", "ALPHA", "--csv"},
         0,
         kMaresHeading + kAlphaWithCafe + kAlphaWithRain,
         ""},
        {"best-mares, CAFÉ NOIR left out",
         kNotes,
         {"best-mares", "ALPHA", "--csv"},
         0,
         kMaresHeading + kAlphaWithRain,
         ""},
        {"best-mares --ignore-notes",
         kNotes,
         {"best-mares", "ALPHA", "--csv", "--ignore-notes"},
         0,
         kMaresHeading + kAlphaWithCafe + kAlphaWithRain,
         ""},
        {"best-mares, every mare left out",
         kBothMaresOut,
         {"best-mares", "ALPHA", "--csv"},
         1,
         "",
         "quorvane: the notes leave out every foal inside the band Any figures; "
         "--ignore-notes keeps them\n"},
        {"best-mares --sort (every row held), CAFÉ NOIR left out",
         kNotes,
         {"best-mares", "ALPHA", "--csv", "--sort", "cd"},
         0,
         kMaresHeading + kAlphaWithRain,
         ""},
        {"best-mares as a table, every mare left out",
         kBothMaresOut,
         {"best-mares", "ALPHA"},
         1,
         "",
         "quorvane: the notes leave out every foal inside the band Any figures; "
         "--ignore-notes keeps them\n"},
        {"best-mares, a stallion left out is still ranked",
         kNotes,
         {"best-mares", "DELTA", "--csv", "--top", "1"},
         0,
         kMaresHeading + "3,\"RAIN, OR SHINE\",5," + kRainFoals[1],
         ""},
        {"best-mates, DELTA left out",
         kNotes,
         {"best-mates", "3", "--csv"},
         0,
         kMatesHeading + "ALPHA," + kRainFoals[0] + "ECHO," + kRainFoals[2],
         ""},
        {"best-mates --ignore-notes",
         kNotes,
         {"best-mates", "3", "--csv", "--ignore-notes"},
         0,
         kMatesHeading + "ALPHA," + kRainFoals[0] + "DELTA," + kRainFoals[1] + "ECHO," +
             kRainFoals[2],
         ""},
        {"grid, CAFÉ NOIR and DELTA left out",
         kNotes,
         {"grid", "--mares", "2,3", "--csv"},
         0,
         kGridHeading + "3,ALPHA," + kRainFoals[0] + "3,ECHO," + kRainFoals[2],
         "quorvane: ID 2 (CAF\u00c9 NOIR): left out in the notes; --ignore-notes keeps her\n"},
        {"grid --ignore-notes",
         kNotes,
         {"grid", "--mares", "3", "--csv", "--ignore-notes"},
         0,
         kGridHeading + "3,ALPHA," + kRainFoals[0] + "3,DELTA," + kRainFoals[1] + "3,ECHO," +
             kRainFoals[2],
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new data folder for each case, so that one case's notes can't reach the next.
        CliData data;
        if (!c.notes.isEmpty()) writeFile(BreederNotes::fileIn(data.paths.dataDir), c.notes);
        // Taken once the notes are in place, so that a difference afterwards can only come from
        // the run.
        const QStringList before = filesUnder(data.dir.path());
        const CliRun run = runQuorvane(data.args(c.arguments));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out.toStdString(), c.out.toStdString());
        // Compared in full for successful runs too: an empty err means that the run must print no
        // message.
        EXPECT_EQ(run.err.toStdString(), c.err.toStdString());
        // The notes are read, never written.
        EXPECT_EQ(filesUnder(data.dir.path()), before);
    }
}

// Notes that can't be parsed give status 2, apart from the 1 of a run whose rows are all left out,
// and no rows are printed. All the runs share one folder, so the check at the end covers each of
// them.
TEST(LeftOut, UnreadableNotesEndTheRunUnlessIgnored) {
    CliData data;
    const QString notes = BreederNotes::fileIn(data.paths.dataDir);
    writeFile(notes, "{ not json");
    for (const QStringList& arguments :
         {QStringList{"best-mares", "ALPHA", "--csv"}, QStringList{"best-mates", "3", "--csv"},
          QStringList{"grid", "--mares", "3", "--csv"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliRun refused = runQuorvane(data.args(arguments));
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        // Only the start is compared, up to the path in the system's separators; the wording after
        // it is left open.
        EXPECT_TRUE(refused.err.startsWith("quorvane: " + QDir::toNativeSeparators(notes)))
            << refused.err.toStdString();
        // Success on the same broken file shows that the option also gets past notes that can't be
        // parsed, beyond keeping the horses they leave out.
        const CliRun ignored = runQuorvane(data.args(arguments + QStringList{"--ignore-notes"}));
        EXPECT_EQ(ignored.status, 0) << ignored.err.toStdString();
    }
    EXPECT_EQ(readFile(notes), "{ not json");
}

}  // namespace
