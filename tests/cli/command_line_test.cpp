/*
 * Runs the built program in a process of its own for each request and compares its exit status,
 * standard output and standard error with literal expectations. CliData writes the folder, a test
 * may then replace files in it, and runQuorvane starts the program on what lies there, so files
 * have to be in place before the run. The expected figures follow from the fixture's chef-de-race
 * points and sire list: a change to either changes the texts here. The last test also reads the
 * program's own list of modes, to see that each one has a case.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/mode.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

// Each place multiplies the table's points for its name: by 4 for the sire, by 2 for the sire's
// sire and the dam-sire, by 1 for the other four. ALPHA (B2) gives 8 as sire and 2 as dam-sire's
// sire; with CHARLIE's 1 that makes B 11. Speed is B + I + C/2 = 11 + 4 + 2.5 = 17.5 and stamina
// is C/2 + S + P = 2.5 + 2 + 2 = 6.5. DI is 17.5 / 6.5 = 2.69, and CD is (2x11 + 4 - 2 - 2x2) / 24
// = 0.83.
const char kShow1[] =
    "1 ZARIDOR, 3yo Colt\n"
    "                    Name        B   I   C   S   P\n"
    "Sire                ALPHA       8\n"
    "Sire's Sire         BRAVO           2   2\n"
    "Dam-Sire            ECHO                2       2\n"
    "Sire's Sire's Sire  DELTA                   2\n"
    "Sire's Dam-Sire     CHARLIE     1   1\n"
    "Dam-Sire's Sire     ALPHA       2\n"
    "Dam's Dam-Sire      BRAVO           1   1\n"
    "Quorvane Profile    11-4-5-2-2\n"
    "Total pts (max24)   24\n"
    "CD                  0.83\n"
    "DI                  2.69\n"
    "Speed               17.5\n"
    "Stamina             6.5\n"
    "Duplicates          1x3 ALPHA; 2x3 BRAVO\n";

// DELTA (IRE) is searched as DELTA, also among the duplicates.
const char kShow3[] =
    "3 RAIN, OR SHINE, 5yo Mare\n"
    "                    Name            B   I   C   S   P\n"
    "Sire                DELTA (IRE)                 8\n"
    "Sire's Sire         ECHO                    2       2\n"
    "Dam-Sire            DELTA                       4\n"
    "Sire's Sire's Sire  ALPHA           2\n"
    "Sire's Dam-Sire     BRAVO               1   1\n"
    "Dam-Sire's Sire     CHARLIE         1   1\n"
    "Dam's Dam-Sire      ECHO                    1       1\n"
    "Quorvane Profile    3-2-4-12-3\n"
    "Total pts (max24)   24\n"
    "CD                  -0.42\n"
    "DI                  0.41\n"
    "Speed               7.0\n"
    "Stamina             17.0\n"
    "Duplicates          1x2 DELTA; 2x3 ECHO\n";

// The sire list completes ALPHA's side (BRAVO, DELTA, CHARLIE) and DELTA's sire (ECHO).
const char kMate[] =
    "New Foal\n"
    "                    Name        B   I   C   S   P\n"
    "Sire                ALPHA       8\n"
    "Sire's Sire         BRAVO           2   2\n"
    "Dam-Sire            DELTA                   4\n"
    "Sire's Sire's Sire  DELTA                   2\n"
    "Sire's Dam-Sire     CHARLIE     1   1\n"
    "Dam-Sire's Sire     ECHO                1       1\n"
    "Dam's Dam-Sire      ECHO                1       1\n"
    "Quorvane Profile    9-3-4-6-2\n"
    "Total pts (max24)   24\n"
    "CD                  0.46\n"
    "DI                  1.40\n"
    "Speed               14.0\n"
    "Stamina             10.0\n"
    "Duplicates          3x2 DELTA; 3x3 ECHO\n";

}  // namespace

// Each case: the arguments after --data, the exit status, standard output and standard error
// exactly ("%DATA%" stands for the data folder).
TEST(CommandLine, ATableOfCases) {
    // One folder serves all the cases, which is sound only while no run changes it; the two
    // listings around the loop check that.
    CliData data;
    // In these cases status 0 comes with a result and an empty standard error, 1 means that the
    // request was well formed but nothing matched it, and 2 that the arguments were refused. With
    // 1 and 2 standard output stays empty and the error is a single line.
    const struct {
        QStringList args;
        int status;
        // Spacing counts, as the whole text is compared: a table row ends at its last filled cell,
        // without trailing spaces, and table lines end in LF but CSV lines in CRLF. CD is rounded
        // to two decimals while DI is cut: for DELTA under best-mates, 3.5 / 18.5 = 0.1892 is
        // shown as 0.18, but a CD of -0.7273 as -0.73. A name that the table lacks adds no points,
        // so ECHO with mare 2, whose names are N1 to N3, totals 16 instead of 24.
        QString out;
        QString err;
    } cases[] = {
        {{"show", "1"}, 0, kShow1, ""},
        // The first of two records with ID 3; the horse of ID 10005 lies in lines that the cut
        // puts in chunk 0, where a lookup of 10005 never looks.
        {{"show", "3"}, 0, kShow3, ""},
        {{"show", "10005"}, 1, "", "quorvane: no horse with ID 10005 in %DATA%/breeding.txt\n"},
        {{"show", "4"}, 1, "", "quorvane: no horse with ID 4 in %DATA%/breeding.txt\n"},
        {{"show", "x1"}, 2, "", "quorvane: an ID is a whole number from 1 up: \"x1\"\n"},
        {{"show", "0"}, 2, "", "quorvane: an ID is a whole number from 1 up: \"0\"\n"},
        {{"show"}, 2, "", "quorvane: show takes ID; see quorvane --help\n"},
        {{"show", "1", "2"}, 2, "", "quorvane: show takes ID; see quorvane --help\n"},
        {{"show", "1", "--csv"}, 2, "", "quorvane: Unknown option 'csv'.\n"},
        {{"mate", "alpha", " delta ", "Echo"}, 0, kMate, ""},
        {{"mate", "alpha", "d3lta!", "echo"},
         2,
         "",
         "quorvane: a name holds only A-Z, spaces and ' ( ) - . : \"d3lta!\" has \"3!\"\n"},
        {{"mate", "alpha"},
         2,
         "",
         "quorvane: mate takes SIRE DAM-SIRE DAMS-DAM-SIRE; see quorvane --help\n"},
        {{"find", "a"},
         0,
         "ID  Name            Age  Sex    Sire         Dam-Sire\n"
         "1   ZARIDOR         3    Colt   ALPHA        ECHO\n"
         "2   CAF\u00c9 NOIR       4    Filly  N1           N3\n"
         "3   RAIN, OR SHINE  5    Mare   DELTA (IRE)  DELTA\n",
         ""},
        // Every record of the file, also those a lookup cannot reach.
        {{"find", "HORSE", "--csv"},
         0,
         "id,name,age,sex,sire,damSire\r\n10005,LOST HORSE,2,Colt,BRAVO,B\r\n",
         ""},
        {{"find", "caf\u00e9", "--csv"},
         0,
         "id,name,age,sex,sire,damSire\r\n2,CAF\u00c9 NOIR,4,Filly,N1,N3\r\n",
         ""},
        {{"find", "or s", "--csv"},
         0,
         "id,name,age,sex,sire,damSire\r\n3,\"RAIN, OR SHINE\",5,Mare,DELTA (IRE),DELTA\r\n",
         ""},
        {{"find", "zz"}, 1, "", "quorvane: no horse's name contains \"zz\"\n"},
        // The mare's side from her record, each stallion's from the sire list.
        {{"best-mates", "3", "--csv"},
         0,
         "stallion,sire,siresSire,damSire,siresSiresSire,siresDamSire,damSiresSire,damsDamSire,"
         "B,I,C,S,P,total,cd,di,speed,stamina,diExact,cdExact,duplicates\r\n"
         "ALPHA,ALPHA,BRAVO,DELTA (IRE),DELTA,CHARLIE,ECHO,DELTA,9,3,3,8,1,24,0.46,1.28,13.5,10.5,"
         "1.2857,0.4583,3x2x3 DELTA\r\n"
         "DELTA,DELTA,ECHO,DELTA (IRE),FOXTROT,ALPHA,ECHO,DELTA,2,0,3,14,3,22,-0.73,0.18,3.5,18.5,"
         "0.1892,-0.7273,1x2x3 DELTA; 2x3 ECHO\r\n"
         "ECHO,ECHO,ALPHA,DELTA (IRE),CHARLIE,BRAVO,ECHO,DELTA,5,2,6,6,5,24,-0.17,0.71,10.0,14.0,"
         "0.7143,-0.1667,1x3 ECHO; 2x3 DELTA\r\n",
         ""},
        {{"best-mates", "1"},
         1,
         "",
         "quorvane: no mare or filly with ID 1 in %DATA%/breeding.txt\n"},
        {{"best-mares", "echo"},
         0,
         "ID  Mare            Age  Sire  Sire's Sire  Dam-Sire     Sire's Sire's Sire  "
         "Sire's Dam-Sire  Dam-Sire's Sire  Dam's Dam-Sire  B  I  C  S  P  Total  CD     DI    "
         "Speed  Stamina  Duplicates\n"
         "2   CAF\u00c9 NOIR       4    ECHO  ALPHA        N1           CHARLIE             "
         "BRAVO            N2               N3              5  2  5  0  4  16     0.25   1.46  "
         "9.5    6.5\n"
         "3   RAIN, OR SHINE  5    ECHO  ALPHA        DELTA (IRE)  CHARLIE             "
         "BRAVO            ECHO             DELTA           5  2  6  6  5  24     -0.17  0.71  "
         "10.0   14.0     1x3 ECHO; 2x3 DELTA\n",
         ""},
        // A stallion by ID takes his side from his record: ZARIDOR by ALPHA out of an ECHO mare.
        {{"best-mares", "1", "--csv"},
         0,
         "id,name,age,sire,siresSire,damSire,siresSiresSire,siresDamSire,damSiresSire,damsDamSire,"
         "B,I,C,S,P,total,cd,di,speed,stamina,diExact,cdExact,duplicates\r\n"
         "2,CAF\u00c9 "
         "NOIR,4,ZARIDOR,ALPHA,N1,BRAVO,ECHO,N2,N3,4,1,2,0,1,8,0.88,3.00,6.0,2.0,3.0000,"
         "0.8750,\r\n"
         "3,\"RAIN, OR SHINE\",5,ZARIDOR,ALPHA,DELTA "
         "(IRE),BRAVO,ECHO,ECHO,DELTA,4,1,3,6,2,16,-0.06,"
         "0.68,6.5,9.5,0.6842,-0.0625,2x3 DELTA; 3x3 ECHO\r\n",
         ""},
        {{"best-mares", "zulu"}, 1, "", "quorvane: no stallion ZULU in %DATA%/QV_SireList\n"},
        {{"best-mares", "3"}, 1, "", "quorvane: no stallion with ID 3 in %DATA%/breeding.txt\n"},
        {{"best-mares", "zulu9"},
         2,
         "",
         "quorvane: a name holds only A-Z, spaces and ' ( ) - . : \"zulu9\" has \"9\"\n"},
        {{"best-guess"}, 2, "", "quorvane: unknown mode \"best-guess\"; see quorvane --help\n"},
        {{"--version"}, 0, "quorvane 0.94\n", ""},
    };
    // Taken from the temporary folder, one level above the data folder, so that something written
    // beside the data would show too.
    const QStringList before = filesUnder(data.dir.path());
    for (const auto& c : cases) {
        const CliRun run = runQuorvane(data.args(c.args));
        const QString what = c.args.join(u' ');
        EXPECT_EQ(run.status, c.status) << what.toStdString();
        EXPECT_EQ(run.out, c.out) << what.toStdString();
        // The temporary folder has another path in each run of the test, so the table holds a
        // placeholder that is filled in only here.
        EXPECT_EQ(run.err, withFolder(c.err, "%DATA%", data.paths.dataDir)) << what.toStdString();
    }
    // No stamp, no chunk folder, nothing else.
    EXPECT_EQ(filesUnder(data.dir.path()), before);
}

// Checks the types as well as the values: the ID is a JSON number, but the age and all the figures
// are strings. QJsonValue's toString gives an empty string for a number and toInt gives 0 for a
// string, so a value that changes its type fails here.
TEST(CommandLine, JsonOfAHorseAndOfAMating) {
    CliData data;
    const CliRun show = runQuorvane(data.args({"show", "3", "--json"}));
    // An assertion that ends the test, since without a good run there is no object to read and
    // each line below would fail as well.
    ASSERT_EQ(show.status, 0) << show.err.toStdString();
    const QJsonObject horse = QJsonDocument::fromJson(show.out.toUtf8()).object();
    EXPECT_EQ(horse["id"].toInt(), 3);
    EXPECT_EQ(horse["name"].toString(), "RAIN, OR SHINE");
    EXPECT_EQ(horse["age"].toString(), "5");
    EXPECT_EQ(horse["sex"].toString(), "Mare");
    const char* ancestors[][2] = {{"sire", "DELTA (IRE)"},   {"siresSire", "ECHO"},
                                  {"damSire", "DELTA"},      {"siresSiresSire", "ALPHA"},
                                  {"siresDamSire", "BRAVO"}, {"damSiresSire", "CHARLIE"},
                                  {"damsDamSire", "ECHO"}};
    for (const auto& a : ancestors) EXPECT_EQ(horse[a[0]].toString(), a[1]) << a[0];
    // Seven rows in chart order, with the columns B, I, C, S, P. A place without points in a
    // column is an empty string, not "0". The first row is DELTA (S2) as sire, 2x4 = 8 under S;
    // the third is DELTA again as dam-sire, 2x2 = 4.
    EXPECT_EQ(QJsonDocument(horse["grid"].toArray()).toJson(QJsonDocument::Compact),
              R"([["","","","8",""],["","","2","","2"],["","","","4",""],["2","","","",""],)"
              R"(["","1","1","",""],["1","1","","",""],["","","1","","1"]])");
    // The column sums of the grid: S is 8 + 4 = 12, and B is ALPHA's 2 + CHARLIE's 1 = 3.
    EXPECT_EQ(QJsonDocument(horse["profile"].toArray()).toJson(QJsonDocument::Compact),
              R"(["3","2","4","12","3"])");
    // Figures without padding; exact values to four decimals; the duplicates by search name.
    const char* figures[][2] = {{"total", "24"},       {"cd", "-0.42"},
                                {"di", "0.41"},        {"speed", "7.0"},
                                {"stamina", "17.0"},   {"cdExact", "-0.4167"},
                                {"diExact", "0.4118"}, {"duplicates", "1x2 DELTA; 2x3 ECHO"}};
    // The exact values come from the unrounded quotients: CD is (2x3 + 2 - 12 - 2x3) / 24 =
    // -0.4167 and DI is 7 / 17 = 0.4118. A duplicate is written with the generations it stands in:
    // DELTA is the sire (1) and the dam-sire (2), hence 1x2, and ECHO is the sire's sire (2) and
    // the dam's dam-sire (3), hence 2x3.
    for (const auto& f : figures) EXPECT_EQ(horse[f[0]].toString(), f[1]) << f[0];

    // A foal has no ID, name, age or sex; no points give "--" and no exact figures; no stamina
    // gives an infinite DI.
    const CliRun mate = runQuorvane(data.args({"mate", "nobody", "", "alpha"}));
    // The same mating is run without --json first, so that the plain form is also known to accept
    // an empty name and a sire that neither list holds.
    ASSERT_EQ(mate.status, 0) << mate.err.toStdString();
    const CliRun mateJson = runQuorvane(data.args({"mate", "nobody", "", "alpha", "--json"}));
    const QJsonObject foal = QJsonDocument::fromJson(mateJson.out.toUtf8()).object();
    // Asked with contains, because a missing key and an empty string read the same through
    // toString.
    for (const char* key : {"id", "name", "age", "sex"}) EXPECT_FALSE(foal.contains(key)) << key;
    EXPECT_EQ(foal["sire"].toString(), "NOBODY");
    EXPECT_EQ(foal["damsDamSire"].toString(), "ALPHA");
    // Only ALPHA, as dam's dam-sire, scores: B is 2 and the rest 0. Speed is then 2 and stamina 0,
    // so DI has no finite value; it is "INF" among the shown figures and "inf" among the exact
    // ones. CD is 2x2 / 2 = 2.
    EXPECT_EQ(foal["di"].toString(), "INF");
    EXPECT_EQ(foal["diExact"].toString(), "inf");
    EXPECT_EQ(foal["cdExact"].toString(), "2.0000");

    const CliRun none = runQuorvane(data.args({"mate", "nobody", "", "", "--json"}));
    const QJsonObject empty = QJsonDocument::fromJson(none.out.toUtf8()).object();
    // With no points at all both quotients would be 0 / 0. The shown figures are then "--" and the
    // exact ones empty, which keeps this case apart from the infinite DI above.
    EXPECT_EQ(empty["cd"].toString(), "--");
    EXPECT_EQ(empty["di"].toString(), "--");
    EXPECT_EQ(empty["cdExact"].toString(), "");
    EXPECT_EQ(empty["diExact"].toString(), "");
}

// The command line finds a horse where a lookup does: in the lines of the chunk that its ID
// names, the first match there, whatever comes earlier or later in the file.
TEST(CommandLine, FindsAHorseOnlyInTheLinesOfItsChunk) {
    CliData data;
    QByteArray bytes;
    const QList<QByteArray> names = {"A", "B", "C", "D", "E", "F", "G"};
    for (qint32 r = 1; r <= 9999; ++r)
        bytes += horse(r == 3 ? 10000 : r,
                       r == 3 ? "EARLY TEN THOUSAND" : "HORSE " + QByteArray::number(r), 3, "Colt",
                       names);
    // Record 10,000 begins on line 39,997: the first line of chunk 1.
    bytes += horse(10000, "TEN THOUSAND", 3, "Colt", names);
    // ID 5 belongs to chunk 0 but this record lies in the lines of chunk 1, so a lookup of 5 must
    // give HORSE 5 from the earlier lines.
    bytes += horse(5, "LATE FIVE", 3, "Colt", names);
    data.writeBreeding(bytes);
    const struct {
        const char* id;
        int status;
        const char* name;
    } cases[] = {
        {"10000", 0, "TEN THOUSAND"}, {"5", 0, "HORSE 5"}, {"3", 1, ""}, {"9999", 0, "HORSE 9999"}};
    // IDs 9999 and 10000 stand on either side of the border between the chunks. ID 3 is not found,
    // as its place was given to the early 10000. The name is compared only where a horse is
    // expected, since a failed lookup prints no JSON.
    for (const auto& c : cases) {
        const CliRun run = runQuorvane(data.args({"show", c.id, "--json"}));
        EXPECT_EQ(run.status, c.status) << c.id;
        if (c.status == 0)
            EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()).object()["name"].toString(), c.name)
                << c.id;
    }
    // A search by name reads every record whatever its chunk, so it gives both horses with ID
    // 10000, in the order of the file.
    const CliRun found = runQuorvane(data.args({"find", "ten thousand", "--csv"}));
    EXPECT_EQ(found.out,
              "id,name,age,sex,sire,damSire\r\n10000,EARLY TEN THOUSAND,3,Colt,A,C\r\n"
              "10000,TEN THOUSAND,3,Colt,A,C\r\n");
}

TEST(CommandLine, AMissingOrMalformedFileIsOneLineNamingIt) {
    CliData data;
    // The second record breaks off after its second line. The first is whole, and its name ONE
    // matches the search for "o", so the empty output expected below means that no match is
    // printed before the fault is met.
    data.writeBreeding(horse(1, "ONE", 3, "Colt", {"A", "B", "C", "D", "E", "F", "G"}) +
                       "2,\"TWO\",3,Colt\r\n2,A,B\r\n");
    const CliRun bad = runQuorvane(data.args({"find", "o"}));
    EXPECT_EQ(bad.status, 2);
    // Only the start of the message is fixed: the file and that a line is named, not which line or
    // the wording after it.
    EXPECT_TRUE(bad.err.startsWith("quorvane: " + shown(data.paths.breedingFile()) + ", line "))
        << bad.err.toStdString();
    EXPECT_EQ(bad.err.count(u'\n'), 1) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());

    // Does not go through data.args, which would name the fixture's folder. With the whole folder
    // absent the chef-de-race table is the file reported, and it alone: the single line break
    // checked below rules out a second complaint about another file.
    const CliRun missing = runQuorvane({"--data", data.dir.path() + "/nowhere", "show", "1"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(
        missing.err.startsWith("quorvane: " + shown(data.dir.path() + "/nowhere/ChefTable") + ": "))
        << missing.err.toStdString();
    EXPECT_EQ(missing.err.count(u'\n'), 1);
}

// A record whose fields do not end where its line ends shifts the records after it: the run goes
// on as the grammar reads, but says which record, once, on standard error.
TEST(CommandLine, ARecordOutOfShapeIsNamedOnStandardError) {
    // Shared by both sire list cases, whose messages differ only in the line number in front.
    const QString shifted = QStringLiteral(
        "the fields of this record do not end where its line ends (four fields a line are "
        "expected), so the records after it may be read shifted\n");
    const struct {
        const char* what;
        QByteArray sireList;  // empty: the fixture's
        QByteArray breeding;  // empty: the fixture's
        QByteArray chef;      // empty: the fixture's
        QStringList args;
        QString err;  // "%DATA%" for the data folder
    } cases[] = {
        {"a sire list line of three fields",
         "ALPHA,BRAVO,CHARLIE,DELTA\r\nDELTA,ECHO,ALPHA\r\n"
         "ECHO,ALPHA,BRAVO,CHARLIE\r\n",
         {},
         {},
         {"mate", "alpha", "delta", "echo"},
         "quorvane: %DATA%/QV_SireList, line 2: " + shifted},
        {"a sire list line of five fields",
         "ALPHA,BRAVO,CHARLIE,DELTA,X\r\nDELTA,ECHO,ALPHA,F\r\n",
         {},
         {},
         {"best-mates", "3", "--csv"},
         "quorvane: %DATA%/QV_SireList, line 1: " + shifted},
        {"a breeding record whose sex is on a line of its own",
         {},
         horse(1, "ONE", 3, "Colt", {"A", "B", "C", "D", "E", "F", "G"}) +
             "2,\"TWO\",3\r\nColt\r\n2,A,B,C,D\r\n2,E,F,0,0\r\n2,G,0,0,Bay\r\n" +
             horse(3, "THREE", 3, "Mare", {"A", "B", "C", "D", "E", "F", "G"}),
         {},
         {"find", "o", "--csv"},
         "quorvane: %DATA%/breeding.txt, line 5: the fields of this record do not end where its "
         "lines end (4, 5, 5 and 5 fields on its four lines are expected), so the records after "
         "it may be read shifted\n"},
        {"a chef-de-race record over two lines",
         {},
         {},
         "ALPHA,2,0,0\r\n0,0\r\nBRAVO,0,1,1,0,0\r\n",
         {"show", "1"},
         "quorvane: %DATA%/ChefTable, line 1: record 1: its fields do not end where its line "
         "ends (six fields a line are expected), so the records after it may be read shifted\n"},
        {"records in shape", {}, {}, {}, {"best-mates", "3", "--csv"}, ""},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that a file replaced by one case is not still there for
        // the next. The constructor has already written all the files, and the ones given are put
        // over them.
        CliData data;
        if (!c.sireList.isEmpty()) writeFile(data.paths.sireListFile(), c.sireList);
        if (!c.breeding.isEmpty()) data.writeBreeding(c.breeding);
        if (!c.chef.isEmpty()) {
            QByteArray chef = c.chef;
            // Fillers that follow the case's own records, as in the fixture's table, so that the
            // only thing out of the ordinary is the record split over two lines.
            for (int i = 2; i < 201; ++i)
                chef += "UNUSED " + QByteArray::number(i) + ",0,0,1,1,0\r\n";
            writeFile(data.paths.chefFile(), chef);
        }
        const CliRun run = runQuorvane(data.args(c.args));
        // Comparing the whole of standard error is what proves that the record is named once and
        // nothing else is said; for the case in shape it proves that there is no warning at all.
        EXPECT_EQ(run.err.toStdString(),
                  withFolder(c.err, "%DATA%", data.paths.dataDir).toStdString())
            << c.what;
        // The warning must not stop the run: the result is still printed, though its figures are
        // not compared here.
        EXPECT_FALSE(run.out.isEmpty()) << c.what;
    }
}

// A mode given too few or too many arguments names what it takes, "no arguments" for a mode that
// takes none; one row for each mode and each wrong count, and every mode of the list has rows.
TEST(CommandLine, AWrongCountOfArgumentsNamesWhatTheModeTakes) {
    CliData data;
    // A value that belongs to an option does not count as an argument. In "plan --mares 3 2" the 3
    // goes to --mares and only the 2 is left over, and in "changes --export 1 1 2" the first 1
    // goes to --export. --csv takes no value, so a 2 after it is left over too.
    const struct {
        QStringList args;
        const char* err;
    } cases[] = {
        {{"show"}, "show takes ID"},
        {{"show", "1", "3"}, "show takes ID"},
        {{"mate"}, "mate takes SIRE DAM-SIRE DAMS-DAM-SIRE"},
        {{"mate", "alpha"}, "mate takes SIRE DAM-SIRE DAMS-DAM-SIRE"},
        {{"mate", "alpha", "delta"}, "mate takes SIRE DAM-SIRE DAMS-DAM-SIRE"},
        {{"mate", "alpha", "delta", "echo", "bravo"}, "mate takes SIRE DAM-SIRE DAMS-DAM-SIRE"},
        {{"best-mates"}, "best-mates takes MARE-ID"},
        {{"best-mates", "3", "2"}, "best-mates takes MARE-ID"},
        {{"best-mares"}, "best-mares takes STALLION"},
        {{"best-mares", "alpha", "delta"}, "best-mares takes STALLION"},
        {{"find"}, "find takes TEXT"},
        {{"find", "a", "b"}, "find takes TEXT"},
        {{"plan", "--mares", "3", "2"}, "plan takes no arguments"},
        {{"plan", "--mares", "3", "2", "1"}, "plan takes no arguments"},
        {{"grid", "--mares", "3", "--csv", "2"}, "grid takes no arguments"},
        {{"grid", "--mares", "3", "--csv", "2", "1"}, "grid takes no arguments"},
        {{"changes", "1"}, "changes takes no arguments"},
        {{"changes", "--export", "1", "1", "2"}, "changes takes no arguments"},
        {{"notes", "3"}, "notes takes no arguments"},
        {{"notes", "3", "--csv", "2"}, "notes takes no arguments"},
    };
    // The first word of each case, gathered for the check against the program's list of modes
    // after the loop.
    QStringList covered;
    for (const auto& c : cases) {
        const CliRun run = runQuorvane(data.args(c.args));
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(run.err, QStringLiteral("quorvane: %1; see quorvane --help\n").arg(c.err))
            << what;
        covered << c.args.constFirst();
    }
    // A mode added to the program fails here until the table has a row for it. Only the presence
    // of a row is checked, so rows for each wrong count remain a matter for whoever adds the mode.
    for (const CommandLineMode& mode : commandLineModes())
        EXPECT_TRUE(covered.contains(mode.name)) << "no case for " << mode.name.toStdString();
}
