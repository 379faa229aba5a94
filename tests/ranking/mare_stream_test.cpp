/*
 * Compares two ways of ranking mares for a stallion: rankMares, which works from a whole StudBook,
 * and MareStream, which is given one record at a time. A generated folder supplies the chef table,
 * sire list and breeding file that both use. For each stallion the file is read again from the
 * start, and the streamed rows are matched with the ranking's rows by position. This needs
 * rankMares to leave its rows in file order.
 */
#include "ranking/mare_stream.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "breeding/record_reader.h"
#include "breeding/stud_book.h"
#include "mating/sire_list.h"
#include "ranking/ranking.h"
#include "ranking/ranking_table.h"
#include "shared/data_paths.h"

namespace {

// Every column a ranking of mares can show.
std::vector<RankColumn> everyColumn() {
    std::vector<RankColumn> columns = rankingColumns(CandidateKind::Mare);
    columns.push_back(RankColumn::DiExact);
    columns.push_back(RankColumn::CdExact);
    return columns;
}

}  // namespace

// A generated demo file read record by record: each mare's streamed row has the numbers and the
// cell texts of her row among rankMares' rows of the whole book, for the first and last stallion
// of the list and for a stallion of the file with no chef-de-race ancestor.
TEST(MareStream, EqualsRankMaresOnADemoFile) {
    const QString generator = QStringLiteral(QUORVANE_DEMO_DATA);
    ASSERT_TRUE(QFileInfo::exists(generator)) << "build quorvane_demo_data first";
    QTemporaryDir dir;
    const DataPaths paths{dir.path(), dir.path()};
    // QProcess::execute returns a negative number when the program cannot start or crashes, so
    // comparing with 0 catches that as well as a failing exit code.
    ASSERT_EQ(QProcess::execute(generator, {dir.path(), QStringLiteral("5000")}), 0);
    const ChefTable table = readChefTable(paths.chefFile());
    const std::vector<SireListRecord> list = readSireList(paths.sireListFile());
    // front() and back() need a list that is not empty, and two records make them different
    // entries.
    ASSERT_GE(list.size(), 2u);
    const auto book =
        std::make_shared<const StudBook>(StudBook::fromBreedingFile(paths.breedingFile()));
    ASSERT_TRUE(book->problems().empty());
    const SireListRecord unknown{QStringLiteral("NOBODY"), QStringLiteral("NONE"),
                                 QStringLiteral("NEITHER"), QStringLiteral("NOR")};
    const std::vector<RankColumn> columns = everyColumn();
    for (const SireListRecord& stallion : {list.front(), list.back(), unknown}) {
        // The IDs in the messages below recur for each stallion, so the trace tells which of the
        // three runs failed.
        SCOPED_TRACE(stallion.name.toStdString());
        const Ranking ranking = rankMares(table, stallion, book);
        MareStream stream(table, stallion);
        BreedingRecordReader reader(paths.breedingFile());
        BreedingRecord record;
        std::size_t at = 0;
        while (reader.next(record)) {
            // Only females advance at, which is the index of the next ranking row.
            if (!isFemale(record.sex)) continue;
            ASSERT_LT(at, ranking.rows.size());
            // The views passed to rank do not own their bytes, so these arrays must outlive the
            // call; a view of a temporary toLatin1() result would dangle.
            const QByteArray name = record.name.toLatin1(), age = record.age.toLatin1(),
                             sex = record.sex.toLatin1(), sire = record.sire.toLatin1(),
                             siresSire = record.siresSire.toLatin1(),
                             damSire = record.damSire.toLatin1();
            const RankingRow& row = stream.rank(
                record.id, name, age, sex,
                {QByteArrayView(sire), QByteArrayView(siresSire), QByteArrayView(damSire)});
            const RankingRow& expected = ranking.rows[at++];
            EXPECT_EQ(row.id, expected.id);
            EXPECT_EQ(row.points, expected.points) << record.id;
            EXPECT_EQ(row.duplicates, expected.duplicates) << record.id;
            EXPECT_EQ(row.closeness, expected.closeness) << record.id;
            EXPECT_EQ(cellTexts(stream, row, columns),
                      cellTexts(*ranking.source, expected, columns))
                << record.id;
            EXPECT_EQ(stream.sex(row), ranking.source->sex(expected));
        }
        // Catches rows that the ranking has beyond the last mare read, which the loop alone would
        // miss.
        EXPECT_EQ(at, ranking.rows.size());
        // Without this, a file with no mares would pass, as 0 equals 0.
        EXPECT_GT(at, 1000u);
    }
}
