#include "ranking/plot_layout.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <limits>

#include "ranking/distinct_keys.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Text 20 px wide and 13 px high: the frame starts 43 px from the left (label, line height,
// 10), 12.5 px from the top (half a line and 6) and ends 34 px above the bottom (two lines and
// 8) and 12 px before the right.
constexpr PlotText kText{20, 13};

TEST(PlotFrameTest, PlacesTheFrameByTheTextSizes) {
    const struct {
        QSizeF size;
        PlotText text;
        QRectF area;
    } cases[] = {
        {{400, 300}, kText, {43, 12.5, 345, 253.5}},
        {{360, 360}, {28, 16}, {54, 14, 294, 306}},
        {{220, 200}, {0, 0}, {10, 6, 198, 186}},
        // Smaller than its texts: a frame of negative size, never a crash.
        {{30, 20}, kText, {43, 12.5, -25, -26.5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlotFrame(c.size, c.text, 4).area(), c.area)
            << c.size.width() << "x" << c.size.height();
}

TEST(PlotFrameTest, PositionsOfPoints) {
    // Area (43, 12.5, 345, 253.5): CD -2 at x 43, 2 at 388; DI 0 at y 266, the top at 12.5.
    const struct {
        double diTop, cd, di;
        QPointF at;
    } cases[] = {
        {4, -2, 0, {43, 266}},
        {4, 2, 4, {388, 12.5}},
        {4, 0, 1, {215.5, 202.625}},
        {4, 0.5, 2, {258.625, 139.25}},
        {4, -1.25, 3, {107.6875, 75.875}},
        {4, -3, -1, {43, 266}},      // beyond the scale on both axes: on the edges
        {4, 2.5, 4.5, {388, 12.5}},  // above the top
        {4, 1, kInf, {301.75, 12.5}},
        {10, 0, 5, {215.5, 139.25}},
        {1, 0, 0.5, {215.5, 139.25}},
    };
    for (const auto& c : cases) {
        const PlotFrame frame({400, 300}, kText, c.diTop);
        EXPECT_EQ(frame.position(c.cd, c.di), c.at)
            << "CD " << c.cd << " DI " << c.di << " top " << c.diTop;
    }
}

TEST(PlotFrameTest, TicksAndTheirLabels) {
    const PlotFrame four({400, 300}, kText, 4);
    ASSERT_EQ(four.cdTicks().size(), 9u);
    QStringList labels;
    for (const PlotTick& t : four.cdTicks()) labels << t.label;
    EXPECT_EQ(labels.join(u' '), QStringLiteral("-2.0 -1.5 -1.0 -0.5 0.0 0.5 1.0 1.5 2.0"));
    const PlotTick& zero = four.cdTicks()[4];
    EXPECT_TRUE(zero.solid);
    EXPECT_EQ(zero.line, QLineF(215.5, 12.5, 215.5, 266));
    EXPECT_EQ(zero.labelBox, QRectF(195.5, 268, 40, 13));
    EXPECT_FALSE(four.cdTicks()[3].solid);

    // Labels 24 px wide, which need 30 px: in plots 400 and 300 px wide (lines 43 and 30.6 px
    // apart) each 0.5 has one; in one 200 px wide (18 px apart) every 1 has one, and every line
    // stays.
    const struct {
        double width;
        const char* labels;
    } widths[] = {
        {400, "-2.0 -1.5 -1.0 -0.5 0.0 0.5 1.0 1.5 2.0"},
        {300, "-2.0 -1.5 -1.0 -0.5 0.0 0.5 1.0 1.5 2.0"},
        {200, "-2.0  -1.0  0.0  1.0  2.0"},
    };
    for (const auto& w : widths) {
        const PlotFrame frame({w.width, 300}, {20, 13, 24}, 4);
        ASSERT_EQ(frame.cdTicks().size(), 9u) << w.width;
        QStringList shown;
        for (const PlotTick& t : frame.cdTicks()) shown << t.label;
        EXPECT_EQ(shown.join(u' ').toStdString(), w.labels) << w.width;
    }

    const struct {
        double diTop;
        const char* labels;
        int solid;  // the tick drawn solid, or -1
    } cases[] = {
        {1, "0 1", 1},      {4, "0 1 2 3 4", 1},      {6, "0 1 2 3 4 5 6", 1},
        {7, "0 2 4 6", -1}, {10, "0 2 4 6 8 10", -1},
    };
    for (const auto& c : cases) {
        const PlotFrame frame({400, 300}, kText, c.diTop);
        QStringList di;
        int solid = -1;
        for (const PlotTick& t : frame.diTicks()) {
            if (t.solid) solid = t.label.toInt();
            di << t.label;
        }
        EXPECT_EQ(di.join(u' '), QString::fromLatin1(c.labels)) << c.diTop;
        EXPECT_EQ(solid, c.solid) << c.diTop;
    }
    // DI 1 of four: at y 202.625, its label right-aligned before the frame.
    const PlotTick& one = four.diTicks()[1];
    EXPECT_EQ(one.line, QLineF(43, 202.625, 388, 202.625));
    EXPECT_EQ(one.labelBox, QRectF(0, 196.125, 39, 13));
    EXPECT_EQ(four.cdTitleBox(), QRectF(43, 283, 345, 13));
    EXPECT_EQ(four.diTitleCentre(), QPointF(7.5, 139.25));
    EXPECT_EQ(four.diTitleBox(), QRectF(-40, -6.5, 80, 13));
}

TEST(PlotFrameTest, TheBandArea) {
    const PlotFrame frame({400, 300}, kText, 4);
    const struct {
        Band band;
        QRectF area;
    } cases[] = {
        {Band{}, {}},
        {classicBand(), {43, 12.5, 345, 253.5}},
        {dualQualifierBand(), {43, 12.5, 280.3125, 253.5}},
        {Band{{1.0, 2.0}, {-1.0, 0.5}}, {129.25, 139.25, 129.375, 63.375}},
        {Band{{3.0, 1.0}, {}}, {}},  // the ends cross
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame.bandArea(c.band), c.area) << qPrintable(bandSpec(c.band));
}

TEST(PlotFrameTest, TheTopOfTheDiScale) {
    const struct {
        std::vector<PlotPoint> points;
        double top;
    } cases[] = {
        {{}, 1},
        {{{0, 0, 0.3}}, 1},
        {{{0, 0, 3.2}, {1, 0, 1}}, 4},
        {{{0, 0, 3}}, 3},
        {{{0, 0, kInf}, {1, 0, 2.5}}, 3},
        {{{0, 0, kInf}}, 1},
        {{{0, 0, 40}}, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(diScaleTop(c.points), c.top) << c.points.size();
}

TEST(PointBinsTest, CountsThePointsOfEachPixel) {
    const PlotFrame frame({400, 300}, kText, 4);
    // CD 0 lies at x 215.5 and DI 1 at y 202.625; a CD step of 0.001 moves 0.08625 px.
    const std::vector<PlotPoint> points = {
        {10, 0, 1}, {11, 0.001, 1}, {12, -1, 2}, {13, 0, 1},     {14, 0, kInf},
        {15, 0, 5}, {16, 0.02, 1},  {17, -1, 2}, {18, 0.005, 1},
    };
    const auto at = [&](double cd, double di) { return frame.position(cd, di); };
    // 0.02 moves 1.725 px: the next pixel; 0.005 moves 0.43 px: still pixel 215. Infinite and 5
    // are both above the scale: one triangle. Bins in the order of their first points.
    const std::vector<PointBin> expected = {
        {at(0, 1), 4, false, 0},
        {at(-1, 2), 2, false, 2},
        {at(0, kInf), 2, true, 4},
        {at(0.02, 1), 1, false, 6},
    };
    EXPECT_EQ(binPoints(points, frame, 1), expected);
    // Twice the pixels: 0.005 (0.86 device px) and 0.001 (0.17) stay, 0.02 moves on; the
    // device pixel of CD 0 is 431.
    const std::vector<PointBin> fine = binPoints(points, frame, 2);
    ASSERT_EQ(fine.size(), 4u);
    EXPECT_EQ(fine[0].count, 4);
    // A dot at the top edge and a triangle in the same pixel stay apart.
    const std::vector<PointBin> edge = binPoints({{0, 0, 4}, {1, 0, 9}, {2, 0, 4}}, frame, 1);
    ASSERT_EQ(edge.size(), 2u);
    EXPECT_FALSE(edge[0].over);
    EXPECT_EQ(edge[0].count, 2);
    EXPECT_TRUE(edge[1].over);
    EXPECT_EQ(binPoints({}, frame, 1), std::vector<PointBin>());
    // A point without figures is in no bin; the counts of the others are as without it.
    const double nan = std::nan("");
    const std::vector<PointBin> some =
        binPoints({{0, nan, 1}, {1, 0, 1}, {2, 0, nan}, {3, 0, 1}}, frame, 1);
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0], (PointBin{at(0, 1), 2, false, 1}));
    EXPECT_EQ(pointAt({{0, nan, 1}, {1, 0, nan}}, frame, at(0, 1), 7), -1);
}

TEST(PointBinsTest, ManyRowsFewPixels) {
    // 200,000 rows over 40 distinct figures, as a ranking of a large book has: 40 bins, each
    // with its share of the rows, whatever their order.
    const PlotFrame frame({400, 300}, kText, 4);
    std::vector<PlotPoint> points;
    for (int i = 0; i < 200000; ++i) {
        const int k = (i * 7919) % 40;
        points.push_back({i, -2 + 0.1 * k, 0.1 * k});
    }
    const std::vector<PointBin> bins = binPoints(points, frame, 1);
    ASSERT_EQ(bins.size(), 40u);
    for (const PointBin& b : bins) {
        EXPECT_EQ(b.count, 5000);
        EXPECT_EQ(b.at,
                  frame.position(points[std::size_t(b.first)].cd, points[std::size_t(b.first)].di));
    }
}

TEST(PointAtTest, PicksTheNearestPointWithinTheRadius) {
    const PlotFrame frame({400, 300}, kText, 4);
    const QPointF centre = frame.position(0, 1);  // (215.5, 202.625)
    const std::vector<PlotPoint> points = {
        {5, 0, 1}, {6, 0.05, 1}, {7, 0, 1}, {8, -1, 2}, {9, 0, kInf},
    };
    const struct {
        QPointF pos;
        int index;
    } cases[] = {
        {centre, 7},                       // two at the same place: the later
        {centre + QPointF(3, 0), 6},       // 0.05 is 4.3125 px right
        {centre + QPointF(-6.9, 0), 7},    // within 7 px
        {centre + QPointF(-7, 0), 7},      // exactly 7 px still counts
        {centre + QPointF(-7.01, 0), -1},  // beyond
        {frame.position(-1, 2) + QPointF(2, 2), 8},
        {frame.position(0, 4) + QPointF(0, 1), 9},  // the triangle on the top edge
        {{0, 0}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pointAt(points, frame, c.pos, 7), c.index) << c.pos.x() << "," << c.pos.y();
    EXPECT_EQ(pointAt({}, frame, centre, 7), -1);
}

TEST(DistinctKeysTest, NumbersKeysInTheOrderFirstMet) {
    DistinctKeys keys;
    EXPECT_EQ(keys.numberOf(42), 0);
    EXPECT_EQ(keys.numberOf(0), 1);
    EXPECT_EQ(keys.numberOf(42), 0);
    EXPECT_EQ(keys.numberOf(~0ull), 2);
    EXPECT_EQ(keys.size(), 3);
    // Past the first table: every key keeps its number while the table grows.
    DistinctKeys many;
    for (std::uint64_t k = 0; k < 10000; ++k) ASSERT_EQ(many.numberOf(k << 20), int(k)) << k;
    for (std::uint64_t k = 0; k < 10000; ++k) ASSERT_EQ(many.numberOf(k << 20), int(k)) << k;
    EXPECT_EQ(many.size(), 10000);
}

}  // namespace
