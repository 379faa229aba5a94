#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "breeding/stud_book.h"
#include "dosage/band.h"
#include "dosage/chef_table.h"
#include "mating/sire_list.h"
#include "plan/plan.h"
#include "ranking/daughters.h"
#include "ranking/ranking.h"
#include "ranking/ranking_table.h"
#include "shared/csv.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

// A sire list in which daughters differ: ECHO's daughters bring C1 P1, ALPHA's B2, and a
// daughter by DELTA out of a mare by DELTA has DELTA 2x3.
void writeSires(const CliData& data) {
    writeFile(data.paths.sireListFile(),
              "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
              "DELTA,ECHO,ALPHA,FOXTROT\r\n"
              "ECHO,ALPHA,BRAVO,CHARLIE\r\n"
              "CHARLIE,DELTA,ECHO,BRAVO\r\n"
              "BRAVO,YANKEE,XRAY,WHISKEY\r\n");
}

struct Data {
    CliData cli;
    ChefTable table;
    std::shared_ptr<const std::vector<SireListRecord>> sires;
    BreedingRecord mare;  // "RAIN, OR SHINE", ID 3

    Data() {
        writeSires(cli);
        table = readChefTable(cli.paths.chefFile());
        sires = std::make_shared<const std::vector<SireListRecord>>(
            distinctStallions(readSireList(cli.paths.sireListFile())));
        mare = *StudBook::fromBreedingFile(cli.paths.breedingFile()).lookUp(3);
    }
};

QStringList lines(const QString& out) {
    return out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// What the best-mates window shows for the daughter of sire and the mare in band: the number of
// rows it keeps, and the first of them best first with the foal's CD and DI as its cells give
// them.
QStringList windowDaughterCells(const Data& d, const SireListRecord& sire, const Band& band) {
    const Ranking mates = rankStallions(d.table, d.sires, daughterRecord(sire, d.mare));
    RankingFilter filter;
    filter.band = band;
    const std::vector<int> shown =
        arrangeBestFirst(*mates.source, mates.rows, filter, bestFirstCd(band));
    QStringList cells{QString::number(shown.size())};
    if (shown.empty()) return cells << QString() << QString() << QString();
    const RankingRow& best = mates.rows[size_t(shown.front())];
    return cells << cellText(*mates.source, best, RankColumn::Sire)
                 << cellText(*mates.source, best, RankColumn::CD)
                 << cellText(*mates.source, best, RankColumn::DI);
}

TEST(DaughtersOption, AddsTheDaughtersColumnsAsTheWindowWouldShowThem) {
    const Data d;
    for (const char* band : {"", "classic", "CD:0-", "DI:-1"}) {
        QStringList args = {"best-mates", "3", "--daughters", "--csv"};
        if (*band) args << "--band" << band;
        const CliRun run = runQuorvane(d.cli.args(args), CliStart{});
        const Band kept = *band ? parseBand(QString::fromLatin1(band)).band : Band{};
        ASSERT_TRUE(run.status == 0 || run.status == 1) << band << run.err.toStdString();
        const QStringList out = lines(run.out);
        if (run.status == 1) {
            EXPECT_TRUE(out.isEmpty()) << band;
            continue;
        }
        ASSERT_FALSE(out.isEmpty()) << band;
        EXPECT_TRUE(out.front().endsWith(
            QStringLiteral(",duplicates,daughterMatesInBand,daughterBest,daughterBestCd,"
                           "daughterBestDi")))
            << out.front().toStdString();
        // Each row: the foal's columns as without --daughters, then the daughter's four.
        const Ranking mates = rankStallions(d.table, d.sires, d.mare);
        RankingFilter filter;
        filter.band = kept;
        const std::vector<int> kept_rows = filter.passing(*mates.source, mates.rows);
        ASSERT_EQ(out.size(), qsizetype(kept_rows.size()) + 1) << band;
        std::vector<RankColumn> foal = {RankColumn::Name};
        for (RankColumn c : foalCsvColumns()) foal.push_back(c);
        for (std::size_t i = 0; i < kept_rows.size(); ++i) {
            const RankingRow& row = mates.rows[size_t(kept_rows[i])];
            const SireListRecord& sire = (*d.sires)[size_t(row.index)];
            const QString expected =
                csvLine(cellTexts(*mates.source, row, foal) + windowDaughterCells(d, sire, kept));
            EXPECT_EQ(out[qsizetype(i) + 1] + QStringLiteral("\r\n"), expected)
                << band << " " << sire.name.toStdString();
        }
    }
}

// In DI 1.50 or less her daughters by ALPHA, DELTA, ECHO, CHARLIE and BRAVO have 1, 5, 4, 3
// and 3 mates: most first, equal counts in list order.
TEST(DaughtersOption, SortsByTheDaughtersCount) {
    const Data d;
    const CliRun run =
        runQuorvane(d.cli.args({"best-mates", "3", "--daughters", "--band", "DI:-1.5", "--sort",
                                "daughterMatesInBand:desc", "--csv"}),
                    CliStart{});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QStringList out = lines(run.out);
    out.removeFirst();
    QStringList rows;
    for (const QString& line : out)
        rows << line.section(u',', 0, 0) + QLatin1Char(' ') + line.section(u',', -4, -4);
    EXPECT_EQ(rows, (QStringList{"DELTA 5", "ECHO 4", "CHARLIE 3", "BRAVO 3", "ALPHA 1"}));
}

TEST(DaughterByOption, RanksTheMatesOfHerDaughterByTheStallion) {
    const Data d;
    const SireListRecord& echo = *findStallion(*d.sires, QStringLiteral("ECHO"));
    // The stallion is named as best-mares names him: any case, blanks around.
    const CliRun run =
        runQuorvane(d.cli.args({"best-mates", "3", "--daughter-by", " echo", "--csv"}), CliStart{});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const Ranking mates = rankStallions(d.table, d.sires, daughterRecord(echo, d.mare));
    std::vector<RankColumn> columns = {RankColumn::Name};
    for (RankColumn c : foalCsvColumns()) columns.push_back(c);
    const QStringList out = lines(run.out);
    ASSERT_EQ(out.size(), qsizetype(mates.rows.size()) + 1);
    for (std::size_t i = 0; i < mates.rows.size(); ++i) {
        EXPECT_EQ(out[qsizetype(i) + 1] + QStringLiteral("\r\n"),
                  csvLine(cellTexts(*mates.source, mates.rows[i], columns)));
        // Her foal's dam-sire is ECHO, his sire ALPHA the dam-sire's sire, the mare's sire DELTA
        // (IRE) the dam's dam-sire.
        EXPECT_EQ(mates.source->ancestor(mates.rows[i], 2), QStringLiteral("ECHO"));
        EXPECT_EQ(mates.source->ancestor(mates.rows[i], 5), QStringLiteral("ALPHA"));
        EXPECT_EQ(mates.source->ancestor(mates.rows[i], 6), d.mare.sire);
    }

    const CliRun missing = runQuorvane(
        d.cli.args({"best-mates", "3", "--daughter-by", "NOBODY", "--csv"}), CliStart{});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(missing.err, QStringLiteral("quorvane: no stallion NOBODY in %1\n")
                               .arg(shown(d.cli.paths.sireListFile())));
}

// MARE ONE by ALPHA has the same foal by STAYER (by DELTA, out of a mare by DELTA, DELTA his
// sire's sire) as by DELTA (IRE); her daughter by DELTA (IRE) has DELTA twice, and ALPHA (IRE) by
// ALPHA gives only her a foal inside the classic band: --prefer-daughters takes DELTA (IRE).
TEST(PreferDaughtersOption, BreaksATieOfCostsAsTheWindowsBoxDoes) {
    CliData cli;
    writeFile(cli.paths.sireListFile(),
              "STAYER,DELTA,DELTA,DELTA\r\nDELTA (IRE),,,\r\nALPHA (IRE),ALPHA,,\r\n");
    cli.writeBreeding(
        horse(1, "MARE ONE", 5, "Mare", {"ALPHA", "N2", "N3", "N4", "N5", "N6", "N7"}));
    const QStringList args = {"plan", "--mares", "1", "--ignore-notes", "--csv"};
    const CliRun without = runQuorvane(cli.args(args), CliStart{});
    const CliRun with = runQuorvane(cli.args(args + QStringList{"--prefer-daughters"}), CliStart{});
    ASSERT_EQ(without.status, 0) << without.err.toStdString();
    ASSERT_EQ(with.status, 0) << with.err.toStdString();
    const QStringList before = lines(without.out), after = lines(with.out);
    ASSERT_EQ(before.size(), 2);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[1].section(u',', 2, 2), QStringLiteral("DELTA (IRE)"));
    // The same figures and cost either way (the duplicates are the stallions' own).
    EXPECT_EQ(after[1].section(u',', 10, 21), before[1].section(u',', 10, 21));
    EXPECT_EQ(after[1].section(u',', -1), before[1].section(u',', -1));
    EXPECT_NE(before[1].section(u',', 2, 2), QStringLiteral("DELTA (IRE)"));

    // The plan the window makes with its box ticked.
    const ChefTable table = readChefTable(cli.paths.chefFile());
    PlanRequest request;
    request.preferDaughters = true;
    const Plan plan =
        makePlan(table, readSireList(cli.paths.sireListFile()),
                 {*StudBook::fromBreedingFile(cli.paths.breedingFile()).lookUp(1)}, request);
    ASSERT_EQ(plan.rows.size(), 1u);
    EXPECT_EQ(plan.rows[0].stallion(), QStringLiteral("DELTA (IRE)"));
}

}  // namespace
