#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "breeding/stud_book.h"
#include "dosage/band.h"
#include "dosage/chef_table.h"
#include "mating/sire_list.h"
#include "ranking/ranking.h"
#include "ranking/ranking_table.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

// The fixture's sire list with ZULU, whose side has no chef-de-race: his foals with CAFÉ NOIR
// (no ancestor in the table either) have no CD and no DI ("--").
void addZulu(const CliData& data) {
    writeFile(data.paths.sireListFile(),
              "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
              "DELTA,ECHO,ALPHA,FOXTROT\r\n"
              "ZULU,YANKEE,XRAY,WHISKEY\r\n"
              "ECHO,ALPHA,BRAVO,CHARLIE\r\n");
}

// The first field of each CSV line after the heading: the stallion of best-mates, the mare's ID
// of best-mares (neither holds a comma here).
QStringList firstFields(const QString& csv) {
    QStringList fields;
    QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst();
    for (const QString& line : lines) fields << line.section(u',', 0, 0);
    return fields;
}

// What the window's table shows for the band and a click on a heading (none: the rows' order),
// cut after top rows: the candidate's cell of each row.
QStringList windowRows(const Ranking& ranking, const QString& band,
                       std::optional<RankColumn> column, Qt::SortOrder order, int top,
                       RankColumn candidate) {
    RankingFilter filter;
    if (!band.isEmpty()) filter.band = parseBand(band).band;
    std::vector<int> shown =
        column ? arrangeRows(*ranking.source, ranking.rows, filter, *column, order)
               : filter.passing(*ranking.source, ranking.rows);
    if (top > 0 && shown.size() > size_t(top)) shown.resize(size_t(top));
    QStringList cells;
    for (const int i : shown)
        cells << cellText(*ranking.source, ranking.rows[size_t(i)], candidate);
    return cells;
}

}  // namespace

// --band, --sort and --top keep the rows, in the order, that the ranking window shows for the
// band and a click on the column's heading: figures as numbers, "--" last in both orders.
TEST(RankingOptions, TheRowsTheWindowShows) {
    CliData data;
    addZulu(data);
    const ChefTable table = readChefTable(data.paths.chefFile());
    const StudBook book = StudBook::fromBreedingFile(data.paths.breedingFile());
    const auto sires = std::make_shared<const std::vector<SireListRecord>>(
        distinctStallions(readSireList(data.paths.sireListFile())));
    const Ranking mates2 = rankStallions(table, sires, *book.lookUp(2));
    const Ranking mates3 = rankStallions(table, sires, *book.lookUp(3));
    const Ranking maresOfEcho =
        rankMares(table, *findStallion(*sires, QStringLiteral("ECHO")),
                  std::shared_ptr<const StudBook>(std::shared_ptr<void>(), &book));
    const auto D = Qt::DescendingOrder;
    const auto A = Qt::AscendingOrder;
    const struct {
        QStringList args;
        const Ranking& ranking;
        QString band;
        std::optional<RankColumn> column;
        Qt::SortOrder order;
        int top;
        QStringList expected;  // the candidates, as a check of the case itself
    } cases[] = {
        {{"best-mates", "2", "--sort", "cd"},
         mates2,
         "",
         RankColumn::CD,
         A,
         0,
         {"DELTA", "ECHO", "ALPHA", "ZULU"}},
        {{"best-mates", "2", "--sort", "CD:desc"},
         mates2,
         "",
         RankColumn::CD,
         D,
         0,
         {"ALPHA", "ECHO", "DELTA", "ZULU"}},
        {{"best-mates", "2", "--sort", "diExact:desc"},
         mates2,
         "",
         RankColumn::DI,
         D,
         0,
         {"ALPHA", "ECHO", "DELTA", "ZULU"}},
        // Names without regard to case; equal totals keep the list's order.
        {{"best-mates", "2", "--sort", "stallion:desc"},
         mates2,
         "",
         RankColumn::Sire,
         D,
         0,
         {"ZULU", "ECHO", "DELTA", "ALPHA"}},
        {{"best-mates", "2", "--sort", "total:desc"},
         mates2,
         "",
         RankColumn::Total,
         D,
         0,
         {"ALPHA", "ECHO", "DELTA", "ZULU"}},
        // A foal without figures is outside every band but an open one.
        {{"best-mates", "2", "--band", "dual"},
         mates2,
         "dual",
         std::nullopt,
         A,
         0,
         {"DELTA", "ECHO"}},
        {{"best-mates", "2", "--band", "DI:-"},
         mates2,
         "DI:-",
         std::nullopt,
         A,
         0,
         {"ALPHA", "DELTA", "ZULU", "ECHO"}},
        // A DI of 4.33 is outside classic's 4.00.
        {{"best-mates", "2", "--band", "classic", "--sort", "speed:desc", "--top", "1"},
         mates2,
         "classic",
         RankColumn::Speed,
         D,
         1,
         {"ECHO"}},
        // By the closest duplicate: 1x2, 1x3, 3x2, then ZULU's 2x3 after ALPHA's equal 3x2.
        {{"best-mates", "3", "--sort", "duplicates"},
         mates3,
         "",
         RankColumn::Duplicates,
         A,
         0,
         {"DELTA", "ECHO", "ALPHA", "ZULU"}},
        {{"best-mates", "3", "--top", "2"}, mates3, "", std::nullopt, A, 2, {"ALPHA", "DELTA"}},
        {{"best-mates", "3", "--top", "9"},
         mates3,
         "",
         std::nullopt,
         A,
         9,
         {"ALPHA", "DELTA", "ZULU", "ECHO"}},
        {{"best-mares", "echo", "--sort", "cd:desc"},
         maresOfEcho,
         "",
         RankColumn::CD,
         D,
         0,
         {"2", "3"}},
        {{"best-mares", "echo", "--sort", "name:desc", "--top", "1"},
         maresOfEcho,
         "",
         RankColumn::Name,
         D,
         1,
         {"3"}},
        {{"best-mares", "echo", "--band", "CD:-0", "--sort", "age"},
         maresOfEcho,
         "CD:-0",
         RankColumn::Age,
         A,
         0,
         {"3"}},
    };
    for (const auto& c : cases) {
        const std::string what = c.args.join(u' ').toStdString();
        const bool mares = c.args.constFirst() == QLatin1String("best-mares");
        const RankColumn candidate = mares ? RankColumn::Id : RankColumn::Sire;
        const QStringList window =
            windowRows(c.ranking, c.band, c.column, c.order, c.top, candidate);
        EXPECT_EQ(window, c.expected) << what;
        const CliRun run = runQuorvane(data.args(c.args + QStringList{"--csv"}));
        EXPECT_EQ(run.status, 0) << what << "\n" << run.err.toStdString();
        EXPECT_EQ(firstFields(run.out), window) << what;
        EXPECT_EQ(run.err, "") << what;
    }
}

// The chosen rows are written exactly as the rows without options are, for CSV and for people.
TEST(RankingOptions, ExactText) {
    CliData data;
    addZulu(data);
    const QString heading =
        "stallion,sire,siresSire,damSire,siresSiresSire,siresDamSire,damSiresSire,damsDamSire,"
        "B,I,C,S,P,total,cd,di,speed,stamina,diExact,cdExact,duplicates\r\n";
    const struct {
        QStringList args;
        QString out;
    } cases[] = {
        {{"best-mates", "2", "--sort", "cd:desc", "--top", "2", "--csv"},
         heading +
             "ALPHA,ALPHA,BRAVO,N1,DELTA,CHARLIE,N2,N3,9,3,2,2,0,16,1.19,4.33,13.0,3.0,4.3333,"
             "1.1875,\r\n"
             "ECHO,ECHO,ALPHA,N1,CHARLIE,BRAVO,N2,N3,5,2,5,0,4,16,0.25,1.46,9.5,6.5,1.4615,"
             "0.2500,\r\n"},
        {{"best-mates", "2", "--sort", "di", "--csv"},
         heading +
             "DELTA,DELTA,ECHO,N1,FOXTROT,ALPHA,N2,N3,2,0,2,8,2,14,-0.57,0.27,3.0,11.0,0.2727,"
             "-0.5714,\r\n"
             "ECHO,ECHO,ALPHA,N1,CHARLIE,BRAVO,N2,N3,5,2,5,0,4,16,0.25,1.46,9.5,6.5,1.4615,"
             "0.2500,\r\n"
             "ALPHA,ALPHA,BRAVO,N1,DELTA,CHARLIE,N2,N3,9,3,2,2,0,16,1.19,4.33,13.0,3.0,4.3333,"
             "1.1875,\r\n"
             "ZULU,ZULU,YANKEE,N1,WHISKEY,XRAY,N2,N3,0,0,0,0,0,0,--,--,0.0,0.0,,,\r\n"},
        {{"best-mares", "zulu", "--band", "DI:-1", "--csv"},
         "id,name,age,sire,siresSire,damSire,siresSiresSire,siresDamSire,damSiresSire,"
         "damsDamSire,B,I,C,S,P,total,cd,di,speed,stamina,diExact,cdExact,duplicates\r\n"
         "3,\"RAIN, OR SHINE\",5,ZULU,YANKEE,DELTA (IRE),WHISKEY,XRAY,ECHO,DELTA,0,0,1,6,1,8,"
         "-1.00,0.06,0.5,7.5,0.0667,-1.0000,2x3 DELTA\r\n"},
        {{"best-mates", "2", "--band", "dual", "--sort", "cd:desc"},
         "Sire   Sire's Sire  Dam-Sire  Sire's Sire's Sire  Sire's Dam-Sire  Dam-Sire's Sire  "
         "Dam's Dam-Sire  B  I  C  S  P  Total  CD     DI    Speed  Stamina  Duplicates\n"
         "ECHO   ALPHA        N1        CHARLIE             BRAVO            N2               "
         "N3              5  2  5  0  4  16     0.25   1.46  9.5    6.5\n"
         "DELTA  ECHO         N1        FOXTROT             ALPHA            N2               "
         "N3              2  0  2  8  2  14     -0.57  0.27  3.0    11.0\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = runQuorvane(data.args(c.args));
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(run.status, 0) << what << "\n" << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << what;
        EXPECT_EQ(run.err, "") << what;
    }
}

// A bad value is a usage error naming its option, told before any file is read (also for a
// mare that does not exist); a band that leaves no row is nothing found.
TEST(RankingOptions, BadValuesAndAnEmptyBand) {
    CliData data;
    const QString columns =
        "sire, siresSire, damSire, siresSiresSire, siresDamSire, damSiresSire, damsDamSire, B, I, "
        "C, S, P, total, cd, di, speed, stamina, diExact, cdExact, duplicates\n";
    const struct {
        QStringList args;
        int status;
        QString err;
    } cases[] = {
        {{"best-mates", "3", "--sort", "xx"},
         2,
         "quorvane: --sort: no column \"xx\"; one of stallion, " + columns},
        {{"best-mares", "echo", "--sort", "stallion"},
         2,
         "quorvane: --sort: no column \"stallion\"; one of id, name, age, " + columns},
        {{"best-mates", "3", "--sort", "cd:up"},
         2,
         "quorvane: --sort: \"cd:up\" is no order: COLUMN or COLUMN:desc\n"},
        {{"best-mates", "3", "--sort", ""},
         2,
         "quorvane: --sort: no column \"\"; one of stallion, " + columns},
        {{"best-mates", "3", "--top", "0"},
         2,
         "quorvane: --top is a whole number from 1 up: \"0\"\n"},
        {{"best-mates", "3", "--top", "-2"},
         2,
         "quorvane: --top is a whole number from 1 up: \"-2\"\n"},
        {{"best-mares", "echo", "--top", "3x"},
         2,
         "quorvane: --top is a whole number from 1 up: \"3x\"\n"},
        {{"best-mates", "99", "--top", "x"},
         2,
         "quorvane: --top is a whole number from 1 up: \"x\"\n"},
        {{"best-mates", "3", "--band", "DI:4-1"},
         2,
         "quorvane: --band: band \"DI:4-1\": DI: the lower end 4 is above the upper end 1\n"},
        {{"best-mares", "echo", "--band", "fast"},
         2,
         "quorvane: --band: band \"fast\": expected classic, dual or DI:lo-hi,CD:lo-hi (\"fast\" "
         "is not a range such as DI:1-4, DI:-4 or CD:0.5-)\n"},
        {{"best-mates", "3", "--top"}, 2, "quorvane: Missing value after '--top'.\n"},
        {{"best-mates", "3", "--band", "DI:5-"},
         1,
         "quorvane: no foal inside the band DI 5.00 or more\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = runQuorvane(data.args(c.args));
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(run.status, c.status) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(run.err, c.err) << what;
    }
}

// best-mares says that nothing is left on each of its paths: the rows streamed as the mares are
// read (--csv), the rows of the whole book (--csv with --sort, or a table for people).
TEST(RankingOptions, NoMareOrNoFoalInsideTheBandIsSaidOnEveryPath) {
    const QStringList paths[] = {{}, {"--csv"}, {"--csv", "--sort", "cd"}, {"--sort", "cd"}};
    CliData data;
    for (const QStringList& path : paths) {
        const QStringList args = QStringList{"best-mares", "echo", "--band", "DI:90-91"} + path;
        const CliRun run = runQuorvane(data.args(args));
        const std::string what = args.join(u' ').toStdString();
        EXPECT_EQ(run.status, 1) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(run.err, "quorvane: no foal inside the band DI 90.00 to 91.00\n") << what;
    }
    CliData colts;
    colts.writeBreeding(horse(1, "ZARIDOR", 3, "Colt", {"A", "B", "C", "D", "E", "F", "G"}) +
                        horse(2, "OLD HAND", 9, "Horse", {"A", "B", "C", "D", "E", "F", "G"}));
    for (const QStringList& path : paths) {
        const QStringList args = QStringList{"best-mares", "echo"} + path;
        const CliRun run = runQuorvane(colts.args(args));
        const std::string what = args.join(u' ').toStdString();
        EXPECT_EQ(run.status, 1) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(run.err, "quorvane: no mare or filly in " + colts.paths.breedingFile() + "\n")
            << what;
    }
}
