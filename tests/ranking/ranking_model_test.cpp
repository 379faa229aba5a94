/*
 * One mare model is taken through a sort, a filter and a change of rows, and the shown texts, row
 * numbers and exports are checked after each step. The steps share that model, so each expectation
 * rests on the order, filter and rows set before it.
 */
#include "ranking/ranking_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/ranking/ranking_fixture.h"

namespace {

void setRows(RankingModel& model, TextRows rows) {
    model.setRows(std::move(rows.source), std::move(rows.rows));
}

QString column(const RankingModel& model, int c) {
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r) texts << model.data(model.index(r, c)).toString();
    return texts.join(u'|');
}

TEST(RankingModel, SortsFiltersAndMapsRowsBothWays) {
    RankingModel model(CandidateKind::Mare);
    setRows(model, rowsWithDi({2.5, std::nullopt, 0.5, 1.5}));
    const int di = 3 + 7 + 7;  // ID, Mare, Age, seven ancestors, B..CD
    ASSERT_EQ(model.headerData(di, Qt::Horizontal).toString(), QStringLiteral("DI"));
    EXPECT_EQ(column(model, 0), QStringLiteral("1|2|3|4"));  // the file's order at first

    model.sort(di, Qt::DescendingOrder);
    EXPECT_EQ(column(model, 0), QStringLiteral("1|4|3|2"));
    EXPECT_EQ(column(model, di), QStringLiteral("2.50|1.50|0.50|--"));
    // Index 1 is the given row with ID 2; its DI is "--", so it is shown last, at view row 3.
    EXPECT_EQ(model.viewRowOf(1), 3);
    EXPECT_EQ(model.shownRow(1).id, 4);

    RankingFilter filter;
    filter.band.di.lo = 1.0;
    model.setFilter(filter);  // the order stays
    EXPECT_EQ(column(model, 0), QStringLiteral("1|4"));
    EXPECT_EQ(model.viewRowOf(2), -1);
    setRows(model, rowsWithDi({0.5, 9.0, 1.0}));  // the filter and order stay for new rows
    EXPECT_EQ(column(model, 0), QStringLiteral("2|3"));

    EXPECT_EQ(model.data(model.index(0, di), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::TextAlignmentRole).isValid());
    // tsvOf takes view rows: 1 is the second shown row, ID 3. The CSV below has three line ends,
    // for the heading and the two rows that pass.
    EXPECT_EQ(model.tsvOf({1}).section(u'\n', 1, 1).section(u'\t', 0, 1),
              QStringLiteral("3\tMARE 3"));
    EXPECT_EQ(model.csv().count(QStringLiteral("\r\n")), 3);
}

}  // namespace
