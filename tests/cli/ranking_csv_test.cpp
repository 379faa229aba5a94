#include "cli/ranking_csv.h"

#include <gtest/gtest.h>

#include <QTextStream>
#include <memory>

#include "breeding/stud_book.h"
#include "dosage/chef_table.h"
#include "mating/sire_list.h"
#include "tests/cli/cli_fixture.h"

namespace {

// Each mode's headings name its columns one to one, after the mare's ID where the mode writes
// one: a column added without its heading (or the other way round) shifts every field after it.
TEST(RankingCsv, HeadingsNameEveryColumn) {
    const QStringList daughterKeys = {
        QStringLiteral("daughterMatesInBand"), QStringLiteral("daughterBest"),
        QStringLiteral("daughterBestCd"), QStringLiteral("daughterBestDi")};
    struct Case {
        const char* mode;
        QStringList leadingKeys;
        std::vector<RankColumn> leading;
        QStringList trailingKeys;
        std::vector<RankColumn> trailing;
        int ids;  // fields written before the columns
    };
    const Case cases[] = {
        {"best-mates", {QStringLiteral("stallion")}, {RankColumn::Name}, {}, {}, 0},
        {"best-mates --daughters",
         {QStringLiteral("stallion")},
         {RankColumn::Name},
         daughterKeys,
         daughterCsvColumns(),
         0},
        {"best-mares",
         {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("age")},
         {RankColumn::Name, RankColumn::Age},
         {},
         {},
         1},
        {"grid",
         {QStringLiteral("mareId"), QStringLiteral("stallion")},
         {RankColumn::Name},
         {},
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QStringList headings = rankingCsvHeadings(c.leadingKeys, c.trailingKeys);
        const std::vector<RankColumn> columns = rankingCsvColumns(c.leading, c.trailing);
        EXPECT_EQ(headings.size(), qsizetype(columns.size()) + c.ids);
        EXPECT_EQ(headings.mid(0, c.leadingKeys.size()), c.leadingKeys);
        EXPECT_EQ(headings.mid(headings.size() - c.trailingKeys.size()), c.trailingKeys);
        // The foal's columns follow the leading ones and end before the trailing ones.
        EXPECT_EQ(columns.front(), c.leading.front());
        EXPECT_EQ(columns[c.leading.size()], RankColumn::Sire);
        if (!c.trailing.empty()) EXPECT_EQ(columns.back(), c.trailing.back());
    }
    EXPECT_EQ(csvLine(rankingCsvHeadings({QStringLiteral("stallion")})),
              QStringLiteral("stallion,sire,siresSire,damSire,siresSiresSire,siresDamSire,"
                             "damSiresSire,damsDamSire,B,I,C,S,P,total,cd,di,speed,stamina,"
                             "diExact,cdExact,duplicates\r\n"));
}

// A row is its cells as the table's cell texts give them, after the ID given as the record gives
// it (0 and below included), quoted where CSV needs it; without an ID its first field is the
// candidate's.
TEST(RankingCsv, WritesTheCellsOfARowAfterItsId) {
    const CliData data;
    const ChefTable table = readChefTable(data.paths.chefFile());
    const auto stallions = std::make_shared<const std::vector<SireListRecord>>(
        std::vector<SireListRecord>{{QStringLiteral("ALPHA, THE FIRST"), QStringLiteral("BRAVO"),
                                     QStringLiteral("CHARLIE"), QStringLiteral("DELTA")}});
    BreedingRecord mare;
    mare.name = QStringLiteral("RAIN");
    mare.sire = QStringLiteral("DELTA");
    mare.siresSire = QStringLiteral("ECHO");
    mare.damSire = QStringLiteral("ALPHA, THE FIRST");
    const Ranking ranking = rankStallions(table, stallions, mare);
    ASSERT_EQ(ranking.rows.size(), 1u);
    const RankingRow& row = ranking.rows.front();
    const std::vector<RankColumn> columns = rankingCsvColumns({RankColumn::Name});
    const QStringList cells = cellTexts(*ranking.source, row, columns);
    ASSERT_EQ(cells.front(), QStringLiteral("ALPHA, THE FIRST"));
    const struct {
        std::optional<qint32> id;
        QStringList fields;
    } cases[] = {
        {std::nullopt, cells},
        {12, QStringList{QStringLiteral("12")} + cells},
        {0, QStringList{QStringLiteral("0")} + cells},
        {-7, QStringList{QStringLiteral("-7")} + cells},
    };
    for (const auto& c : cases) {
        QString written;
        {
            QTextStream out(&written);
            CsvWriter csv(out);
            writeRankingCsvRow(csv, c.id, *ranking.source, row, columns);
        }
        EXPECT_EQ(written, csvLine(c.fields)) << c.id.value_or(1);
        EXPECT_TRUE(written.contains(QStringLiteral("\"ALPHA, THE FIRST\"")))
            << written.toStdString();
    }
}

}  // namespace
