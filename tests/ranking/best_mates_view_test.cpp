/*
 * Tests the functions that supply a ranking's hint line, count line and plot points, without
 * opening a window. The two texts are checked against tables of inputs. The points are taken from
 * a RankingModel filled with rows of chosen DI, after sorting, filtering or attaching daughters'
 * figures, so the tests show which rows get a point, in what order and with whose CD and DI.
 */
#include "ranking/best_mates_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ranking/daughters.h"
#include "ranking/ranking_model.h"
#include "tests/ranking/ranking_fixture.h"

namespace {

// Here best is the place of the daughter's best mate, with -1 for none.
DaughterFigures daughterWithBest(qint32 best, double cd, double di) {
    DaughterFigures figures;
    figures.best = best;
    figures.bestCd = cd;
    figures.bestDi = di;
    return figures;
}

// Reduces points to their row indices, which shows both the order and which rows were passed over.
std::vector<int> indices(const std::vector<PlotPoint>& points) {
    std::vector<int> result;
    for (const PlotPoint& p : points) result.push_back(p.index);
    return result;
}

TEST(BestMatesView, HintSaysTheOrderFirst) {
    const struct {
        const char* order;
        const char* hint;
    } cases[] = {
        {"", "Enter or a double-click opens a row; Ctrl+C copies the selected rows."},
        {"Sorted by DI, descending",
         "Sorted by DI, descending. Enter or a double-click opens a row; Ctrl+C copies the "
         "selected rows."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(candidatesHint(QString::fromLatin1(c.order)), QString::fromLatin1(c.hint))
            << c.order;
}

// The band's problem follows in brackets when there is one; an empty text adds nothing, and an
// empty list still reads "0 of 0".
TEST(BestMatesView, CountNamesTheCandidatesAndTheBandsProblem) {
    const struct {
        CandidateKind kind;
        int shown;
        std::size_t total;
        const char* bandError;
        const char* count;
    } cases[] = {
        {CandidateKind::Stallion, 3, 10, "", "3 of 10 stallions"},
        {CandidateKind::Mare, 0, 0, "", "0 of 0 mares"},
        {CandidateKind::Mare, 2, 5, "DI from is above DI to",
         "2 of 5 mares (DI from is above DI to)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(candidatesCount(c.kind, c.shown, c.total, QString::fromLatin1(c.bandError)),
                  QString::fromLatin1(c.count))
            << c.count;
}

TEST(BestMatesView, PointsFollowTheOrderShownAndSkipRowsWithoutFigures) {
    RankingModel model(CandidateKind::Mare);
    TextRows rows = rowsWithDi({2.5, std::nullopt, 0.5, 1.5});
    model.setRows(std::move(rows.source), std::move(rows.rows));
    // Sections 0 to 2 are ID, Mare and Age, 3 to 9 the ancestors and 10 to 16 B to CD, so DI is
    // 17. The assertion below catches a changed layout.
    const int di = 3 + 7 + 7;  // ID, Mare, Age, seven ancestors, B..CD
    ASSERT_EQ(model.headerData(di, Qt::Horizontal).toString(), QStringLiteral("DI"));
    model.sort(di, Qt::DescendingOrder);

    std::vector<PlotPoint> points = candidatePoints(model, false);
    EXPECT_EQ(indices(points), (std::vector<int>{0, 3, 2}));  // the second mare has no figures
    for (const PlotPoint& p : points) {
        // A point's index is a place in the unsorted rows, not in the order shown: the second
        // point here has index 3.
        const RankingRow& row = model.rows()[std::size_t(p.index)];
        EXPECT_EQ(p.cd, row.cd) << p.index;
        EXPECT_EQ(p.di, row.di) << p.index;
    }
    EXPECT_EQ(points[0].di, 2.5);

    RankingFilter filter;
    // Drops the row with DI 0.5 and keeps the sort, leaving 2.5 and then 1.5.
    filter.band.di.lo = 1.0;
    model.setFilter(filter);
    EXPECT_EQ(indices(candidatePoints(model, false)), (std::vector<int>{0, 3}));
}

TEST(BestMatesView, DaughtersPointsAreTheirBestFoals) {
    RankingModel model(CandidateKind::Stallion);
    TextRows rows = rowsWithDi({2.5, 0.5, 1.5, 1.0});
    const double inf = std::numeric_limits<double>::infinity();
    rows.source->setDaughters(
        std::make_shared<const std::vector<DaughterFigures>>(std::vector<DaughterFigures>{
            daughterWithBest(2, 0.4, 1.2), daughterWithBest(-1, 0.1, 0.1),
            daughterWithBest(0, 0.9, inf), daughterWithBest(1, DaughterFigures::kNone, 3.0)}),
        nullptr);
    // The daughters had to be attached before this, as the source is moved into the model here.
    model.setRows(std::move(rows.source), std::move(rows.rows));

    // No daughters asked for: the foals themselves.
    EXPECT_EQ(indices(candidatePoints(model, false)), (std::vector<int>{0, 1, 2, 3}));
    // A daughter with no best mate, or whose best foal has no CD, has no point.
    const std::vector<PlotPoint> points = candidatePoints(model, true);
    // Row 1 has no best mate and row 3 no CD. Row 2 stays, since an infinite DI still makes a
    // point.
    ASSERT_EQ(indices(points), (std::vector<int>{0, 2}));
    // The daughter's best foal supplies the figures: DI 1.2, not the 2.5 of the row itself.
    EXPECT_EQ(points[0].cd, 0.4);
    EXPECT_EQ(points[0].di, 1.2);
    EXPECT_EQ(points[1].cd, 0.9);
    EXPECT_EQ(points[1].di, inf);
}

// Asked for daughters that were never attached, the function gives no points rather than falling
// back on the foals, which are still there when asked for.
TEST(BestMatesView, NoDaughtersCountedGiveNoDaughtersPoints) {
    RankingModel model(CandidateKind::Stallion);
    TextRows rows = rowsWithDi({2.5, 1.5});
    model.setRows(std::move(rows.source), std::move(rows.rows));
    EXPECT_TRUE(candidatePoints(model, true).empty());
    EXPECT_EQ(candidatePoints(model, false).size(), 2u);
}

}  // namespace
