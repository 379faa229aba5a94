/*
 * Checks how a plan becomes text and how its table model takes edits. Single fields go through the
 * CSV and TSV writers first; then one planned row and one without a stallion are built by hand and
 * read as CSV fields, as cells and through the model. The same two rows serve all these checks, so
 * a changed value in either shows up in several expected strings.
 */
#include "plan/plan_table.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(PlanTableTest, CsvAndTsvFields) {
    struct Case {
        QString field;
        const char* csv;
        const char* tsv;
    };
    // CSV quotes a field holding a comma, a quote or a line feed and doubles inner quotes; a tab
    // stays bare. TSV never quotes: tab and line feed each become a space.
    const Case cases[] = {
        {"PLAIN", "PLAIN", "PLAIN"},
        {"RAIN, OR SHINE", "\"RAIN, OR SHINE\"", "RAIN, OR SHINE"},
        {"SAY \"WHEN\"", "\"SAY \"\"WHEN\"\"\"", "SAY \"WHEN\""},
        {"TWO\nLINES", "\"TWO\nLINES\"", "TWO LINES"},
        {"TAB\tBED", "TAB\tBED", "TAB BED"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // The second field X makes the separator visible even when the tested field is empty: ""
        // gives ",X".
        EXPECT_EQ(csvLines({{c.field, "X"}}), QString::fromUtf8(c.csv) + ",X\r\n") << c.csv;
        EXPECT_EQ(tsvLines({{c.field, "X"}}), QString::fromUtf8(c.tsv) + "\tX\n") << c.tsv;
    }
}

TEST(PlanTableTest, RowsOfAPlan) {
    PlanRow none;
    none.mareId = 7;
    none.mare = "RAIN, OR SHINE";
    none.reason = "the sire list holds no stallions";
    const QStringList fields = planCsvFields(none);
    ASSERT_EQ(fields.size(), planCsvHeadings().size());
    EXPECT_EQ(fields[0], "7");
    EXPECT_EQ(fields[1], "RAIN, OR SHINE");
    // Without a stallion the figures are blank, not 0.
    for (qsizetype i = 2; i < fields.size(); ++i) EXPECT_EQ(fields[i], "") << i;

    PlanRow planned;
    planned.mareId = 3;
    planned.mare = "SECOND";
    // The line STAY, MID, QUICK, SPEED, "", SS 3, DS 3: the stallion STAY of the sire list (his
    // sire MID, his sire's sire SPEED) and her side.
    planned.source = std::make_shared<const SireListSource>(
        std::make_shared<const std::vector<SireListRecord>>(
            std::vector<SireListRecord>{{"STAY", "MID", "", "SPEED"}}),
        DamSide{"QUICK", "SS 3", "DS 3"});
    planned.foal.index = 0;
    planned.foal.setProfile({8, 6, 4, 4, 0});
    // CD is (2*8 + 6 - 4 - 2*0) / 22 = 18/22, about 0.8182; against a target of 0.5 the cost is
    // 0.3182.
    planned.cost = std::abs(18.0 / 22.0 - 0.5);
    // CD and DI as the window's cells show them: their first five characters.
    EXPECT_EQ(csvLines({planCsvFields(planned)}),
              "3,SECOND,STAY,STAY,MID,QUICK,SPEED,,SS 3,DS 3,8,6,4,4,0,22,0.82,2.66,16.0,6.0,"
              "2.6667,0.8182,,0.3182\r\n");
    BookLimits books;
    books.byStallion.insert("STAY", 3);
    EXPECT_EQ(planCell(planned, PlanColumn::Book, books), "3");
    EXPECT_EQ(planCell(planned, PlanColumn::Cost, books), "0.3182");
    EXPECT_EQ(planCell(none, PlanColumn::Book, books), "");
    EXPECT_EQ(planCell(none, PlanColumn::Note, books), "the sire list holds no stallions");

    // The model's CSV adds the reason last; its book cells take a whole number from 0 up.
    PlanModel model;
    Plan plan;
    plan.rows = {planned, none};
    model.setPlan(plan, books);
    const QStringList lines = model.csv().split("\r\n");
    // Heading, two rows and the empty piece after the last line end.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(",duplicates,cost,reason"));
    EXPECT_EQ(lines[2],
              "7,\"RAIN, OR SHINE\",,,,,,,,,,,,,,,,,,,,,,,the sire list holds no stallions");
    std::vector<std::pair<QString, int>> changes;
    QObject::connect(&model, &PlanModel::bookChanged, [&](const QString& s, int limit) {
        changes.push_back({s, limit});
    });
    const QModelIndex book = model.index(0, static_cast<int>(PlanColumn::Book));
    EXPECT_FALSE(model.setData(book, "-1"));
    EXPECT_FALSE(model.setData(book, "two"));
    // Row 1 has no stallion whose book could be set.
    EXPECT_FALSE(model.setData(model.index(1, static_cast<int>(PlanColumn::Book)), "2"));
    EXPECT_TRUE(model.setData(book, " 0 "));
    // The three refused edits emitted nothing; only " 0 " did, with its spaces ignored.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(QString("STAY"), 0));
}

}  // namespace
