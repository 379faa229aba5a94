#include "ranking/dosage_plot.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The plot drawn the plain way, point by point, each position worked out from the widget's
// font and size on its own: what the plot must still show, pixel for pixel, for a small set.
class PlainPlot {
public:
    PlainPlot(const DosagePlot& plot) : m_plot(plot), m_fm(plot.font()) {}

    QRectF plotArea() const {
        const double left = m_fm.horizontalAdvance(QStringLiteral("10.0")) + m_fm.height() + 10;
        const double bottom = 2 * m_fm.height() + 8;
        const double top = m_fm.height() / 2.0 + 6;
        return QRectF(left, top, m_plot.width() - left - 12, m_plot.height() - top - bottom);
    }

    QPointF position(double cd, double di) const {
        const QRectF area = plotArea();
        const double top = m_plot.diTop();
        const double x = area.left() + (std::clamp(cd, -2.0, 2.0) + 2) / 4 * area.width();
        const double y = area.bottom() - std::clamp(di, 0.0, top) / top * area.height();
        return {x, y};
    }

    QImage render(const Band& band) const {
        const QColor base = m_plot.palette().color(QPalette::Base);
        QPixmap picture(m_plot.size());
        picture.fill(base);
        {
            QPainter painter(&picture);
            paintPicture(painter, band);
        }
        QImage image(m_plot.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(base);
        QPainter painter(&image);
        painter.drawPixmap(0, 0, picture);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const DosagePlot::Point& p : m_plot.points()) {
            if (p.index != m_plot.selected()) continue;
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(210, 20, 20), 2));
            painter.drawEllipse(position(p.cd, p.di), 6.5, 6.5);
            break;
        }
        return image;
    }

private:
    QRectF bandArea(const Band& band) const {
        if ((band.di.isOpen() && band.cd.isOpen()) || !bandError(band).isEmpty()) return {};
        const QRectF area = plotArea();
        const double left = band.cd.lo ? position(*band.cd.lo, 0).x() : area.left();
        const double right = band.cd.hi ? position(*band.cd.hi, 0).x() : area.right();
        const double top = band.di.hi ? position(0, *band.di.hi).y() : area.top();
        const double bottom = band.di.lo ? position(0, *band.di.lo).y() : area.bottom();
        return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    }

    void paintPicture(QPainter& painter, const Band& band) const {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = plotArea();
        const QColor text = m_plot.palette().color(QPalette::Text);
        const QColor grid = m_plot.palette().color(QPalette::Mid);
        painter.fillRect(bandArea(band), QColor(60, 170, 90, 50));
        // Where the labels every 0.5 would touch, every 1 is labelled.
        const bool everyHalf =
            area.width() / 8 >= m_fm.horizontalAdvance(QStringLiteral("-2.0")) + 6;
        for (int k = 0; k <= 8; ++k) {
            const double cd = -2 + 0.5 * k;
            const double x = position(cd, 0).x();
            painter.setPen(QPen(grid, 0, cd == 0 ? Qt::SolidLine : Qt::DotLine));
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            if (!everyHalf && k % 2 != 0) continue;
            painter.setPen(text);
            painter.drawText(QRectF(x - 20, area.bottom() + 2, 40, m_fm.height()), Qt::AlignCenter,
                             QString::number(cd, 'f', 1));
        }
        const double diTop = m_plot.diTop();
        const int diStep = diTop > 6 ? 2 : 1;
        for (int di = 0; di <= diTop; di += diStep) {
            const double y = position(0, di).y();
            painter.setPen(QPen(grid, 0, di == 1 ? Qt::SolidLine : Qt::DotLine));
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            painter.setPen(text);
            painter.drawText(QRectF(0, y - m_fm.height() / 2.0, area.left() - 4, m_fm.height()),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(di));
        }
        painter.setPen(text);
        painter.drawRect(area);
        painter.drawText(
            QRectF(area.left(), area.bottom() + m_fm.height() + 4, area.width(), m_fm.height()),
            Qt::AlignCenter, QStringLiteral("CD"));
        painter.save();
        painter.translate(m_fm.height() / 2.0 + 1, area.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-40, -m_fm.height() / 2.0, 80, m_fm.height()), Qt::AlignCenter,
                         QStringLiteral("DI"));
        painter.restore();
        painter.setPen(Qt::NoPen);
        QPainterPath over;
        for (const DosagePlot::Point& p : m_plot.points()) {
            const QPointF at = position(p.cd, p.di);
            if (p.di > diTop) {
                over.moveTo(at + QPointF(0, -1));
                over.lineTo(at + QPointF(-3.5, 5));
                over.lineTo(at + QPointF(3.5, 5));
                over.closeSubpath();
                continue;
            }
            painter.setBrush(QColor(40, 90, 170, 150));
            painter.drawEllipse(at, 2.6, 2.6);
        }
        painter.setBrush(QColor(200, 110, 20, 200));
        painter.drawPath(over);
    }

    const DosagePlot& m_plot;
    QFontMetrics m_fm;
};

QImage rendered(DosagePlot& plot) {
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    plot.render(&image);
    return image;
}

// The pixels where two images differ, as "x,y" texts (at most ten).
QStringList differences(const QImage& a, const QImage& b) {
    QStringList found;
    if (a.size() != b.size()) return {QStringLiteral("sizes differ")};
    for (int y = 0; y < a.height() && found.size() < 10; ++y)
        for (int x = 0; x < a.width() && found.size() < 10; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) found << QStringLiteral("%1,%2").arg(x).arg(y);
    return found;
}

// A small set: points apart, points close but in pixels of their own, three on one spot one
// after another, a DI on the top edge, one above the scale and an infinite one, the edges of
// both scales. (Drawn by pixel, a spot's points are drawn together, and points sharing a pixel
// at the position of the first of them: a set where neither changes the order or the place.)
std::vector<DosagePlot::Point> smallSet() {
    return {{0, 0.45, 1.58},  {1, 0.45, 1.58}, {2, 0.45, 1.58}, {3, -0.3, 0.9},  {4, 1.1, 3.2},
            {5, -2.0, 0.0},   {6, 2.0, 0.2},   {7, 0.47, 1.6},  {8, -1.2, 4.0},  {9, 0.9, 9.5},
            {10, -0.6, kInf}, {11, 0.0, 1.0},  {12, 0.2, 2.05}, {13, 0.25, 2.05}};
}

TEST(DosagePlotTest, PositionsAreThoseOfThePlainComputation) {
    const struct {
        QSize size;
        std::vector<DosagePlot::Point> points;
    } cases[] = {
        {{360, 360}, smallSet()},
        {{400, 300}, {{0, -2.0, 0.0}, {1, 2.0, 3.2}, {2, 0.0, kInf}}},
        {{221, 203}, {{0, 0.137, 0.77}, {1, -1.999, 12.5}}},
        {{1000, 700}, {{0, 1.33333, 5.6667}, {1, -0.25, 7.01}}},
    };
    for (const auto& c : cases) {
        DosagePlot plot;
        plot.resize(c.size);
        plot.setPoints(c.points);
        const PlainPlot plain(plot);
        for (const DosagePlot::Point& p : plot.points()) {
            const QPointF expected = plain.position(p.cd, p.di);
            EXPECT_EQ(plot.position(p.cd, p.di), expected)
                << c.size.width() << "x" << c.size.height() << " point " << p.index;
            // So every point falls in the same pixel.
            EXPECT_EQ(plot.position(p.cd, p.di).toPoint(), expected.toPoint()) << p.index;
        }
    }
}

TEST(DosagePlotTest, ShowsThePixelsOfThePlainDrawing) {
    const struct {
        QSize size;
        Band band;
        int selected;
    } cases[] = {
        {{360, 360}, Band{}, 4},
        {{360, 300}, dualQualifierBand(), 0},  // the selected ring on a spot of three
        {{280, 420}, Band{{1.0, 2.0}, {-1.0, 0.5}}, -1},
        {{360, 360}, classicBand(), 10},  // the ring on the infinite DI's triangle
    };
    for (const auto& c : cases) {
        DosagePlot plot;
        plot.resize(c.size);
        plot.setPoints(smallSet());
        plot.setBand(c.band);
        plot.setSelected(c.selected);
        const QStringList differ = differences(rendered(plot), PlainPlot(plot).render(c.band));
        EXPECT_TRUE(differ.isEmpty())
            << c.size.width() << "x" << c.size.height() << " band " << qPrintable(bandSpec(c.band))
            << ": " << qPrintable(differ.join(u' '));
    }
}

TEST(DosagePlotTest, APixelOfManyPointsIsDrawnAsEightOfThem) {
    // Past eight translucent dots on one spot the centre has its full colour: more rows on the
    // spot draw what eight do.
    DosagePlot plot;
    plot.resize(360, 360);
    std::vector<DosagePlot::Point> eight(8, {0, 0.45, 1.58});
    std::vector<DosagePlot::Point> many(5000, {0, 0.45, 1.58});
    plot.setPoints(eight);
    const QImage expected = PlainPlot(plot).render({});
    plot.setPoints(many);
    EXPECT_TRUE(differences(rendered(plot), expected).isEmpty());
    // Fewer than eight are lighter.
    plot.setPoints(std::vector<DosagePlot::Point>(3, {0, 0.45, 1.58}));
    const QPoint centre = plot.position(0.45, 1.58).toPoint();
    EXPECT_GT(qRed(rendered(plot).pixel(centre)), qRed(expected.pixel(centre)));
}

TEST(DosagePlotTest, TheRingIsDrawnOverTheDotsAndFollowsTheSelection) {
    DosagePlot plot;
    plot.resize(360, 360);
    // A crowd of dots around point 1, whose ring passes over them.
    std::vector<DosagePlot::Point> points;
    for (int i = 0; i < 200; ++i) points.push_back({i + 10, 0.3 + 0.001 * (i % 20), 1.5});
    points.push_back({1, 0.31, 1.5});
    plot.setPoints(points);
    plot.setSelected(1);
    const QPointF centre = plot.position(0.31, 1.5);
    const auto isRed = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; };
    const QImage image = rendered(plot);
    EXPECT_TRUE(isRed(image.pixel((centre + QPointF(6.5, 0)).toPoint()))) << "ring over dots";
    EXPECT_TRUE(isRed(image.pixel((centre + QPointF(0, -6.5)).toPoint())));
    plot.setSelected(-1);
    EXPECT_FALSE(isRed(rendered(plot).pixel((centre + QPointF(6.5, 0)).toPoint())));
    // A selected candidate without a point (no figures) rings nothing.
    plot.setSelected(500);
    EXPECT_FALSE(isRed(rendered(plot).pixel((centre + QPointF(6.5, 0)).toPoint())));
}

TEST(DosagePlotTest, CandidatesAboveTheScaleAtOneCdShowOneTriangle) {
    // Two on one spot, and two whose triangles overlap: each triangle stays filled.
    DosagePlot plot;
    plot.resize(360, 360);
    plot.setPoints(
        {{0, 0.0, 2.0}, {1, -1.0, kInf}, {2, -1.0, kInf}, {3, 1.0, kInf}, {4, 1.03, kInf}});
    const QImage image = rendered(plot);
    const auto isOrange = [](QRgb c) { return qRed(c) > 180 && qBlue(c) < 120; };
    for (const double cd : {-1.0, 1.0, 1.03}) {
        const QPointF tip = plot.position(cd, kInf);
        EXPECT_TRUE(isOrange(image.pixel((tip + QPointF(0, 3)).toPoint()))) << cd;
    }
}

TEST(DosagePlotTest, AClickReportsTheCandidateOfTheNearestPoint) {
    DosagePlot plot;
    plot.resize(360, 360);
    plot.setPoints(smallSet());
    QSignalSpy clicked(&plot, &DosagePlot::pointClicked);
    const PlainPlot plain(plot);
    const struct {
        QPoint at;
        int index;  // -1: no signal
    } cases[] = {
        // Three on one spot: the last of them, as a plain search from the first finds.
        {plain.position(0.45, 1.58).toPoint(), 2},
        {plain.position(-0.3, 0.9).toPoint() + QPoint(3, -2), 3},
        {plain.position(-0.6, kInf).toPoint() + QPoint(0, 2), 10},
        {plain.position(0.25, 2.05).toPoint() + QPoint(1, 0), 13},
        {QPoint(2, 2), -1},
    };
    for (const auto& c : cases) {
        clicked.clear();
        QTest::mouseClick(&plot, Qt::LeftButton, {}, c.at);
        if (c.index < 0) {
            EXPECT_TRUE(clicked.isEmpty()) << c.at.x() << "," << c.at.y();
            continue;
        }
        ASSERT_EQ(clicked.size(), 1) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(clicked.front().front().toInt(), c.index) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(plot.indexAt(c.at), c.index);
    }
    // The plot's tip says what it shows.
    EXPECT_TRUE(plot.toolTip().startsWith(QStringLiteral("CD across, DI up")));
}

TEST(DosagePlotTest, ANewSizeOrFontLaysTheFrameOutAgain) {
    DosagePlot plot;
    plot.resize(360, 360);
    plot.setPoints(smallSet());
    const QPointF before = plot.position(2.0, 0.0);
    plot.resize(500, 360);
    EXPECT_EQ(plot.position(2.0, 0.0), PlainPlot(plot).position(2.0, 0.0));
    EXPECT_GT(plot.position(2.0, 0.0).x(), before.x());
    QFont big = plot.font();
    big.setPixelSize(30);
    plot.setFont(big);
    EXPECT_EQ(plot.position(-2.0, 0.0), PlainPlot(plot).position(-2.0, 0.0));
    EXPECT_TRUE(differences(rendered(plot), PlainPlot(plot).render({})).isEmpty());
    // A new top of the scale moves the points up or down.
    plot.setPoints({{0, 0.0, 1.0}, {1, 0.0, 8.0}});
    EXPECT_EQ(plot.diTop(), 8.0);
    EXPECT_EQ(plot.position(0.0, 1.0), PlainPlot(plot).position(0.0, 1.0));
}

}  // namespace
