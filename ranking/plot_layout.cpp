/*
 * Works out the chart's geometry without painting anything. The scale's top is chosen from the
 * points, the frame lays out area, ticks and titles for it, and position() maps figures to pixels
 * for ticks, band, bins and hit testing alike. Figures beyond the scale are clamped to its edge.
 */
#include "ranking/plot_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ranking/distinct_keys.h"

namespace {

constexpr double kCdLow = -2;  // the CD of any profile lies within [-2, 2]
constexpr double kCdHigh = 2;
constexpr double kMaxDiTop = 10;

// The device pixel's coordinate, kept in 31 bits: positions lie within the widget.
std::uint64_t pixelOf(double widgetPixel, double ratio) {
    return std::uint64_t(std::int64_t(std::floor(widgetPixel * ratio)) & 0x7FFFFFFF);
}

}  // namespace

// Infinite and NaN figures are passed over. A largest DI of 3.2 gives 4, one of 25 gives 10, and
// no points give 1, which keeps position() from dividing by zero.
double diScaleTop(const std::vector<PlotPoint>& points) {
    double top = 0;
    for (const PlotPoint& p : points)
        if (std::isfinite(p.di)) top = std::max(top, p.di);
    return std::clamp(std::ceil(top), 1.0, kMaxDiTop);
}

PlotFrame::PlotFrame(QSizeF size, PlotText text, double diTop)
    : m_diTop(diTop), m_lineHeight(text.lineHeight) {
    const double h = text.lineHeight;
    const double left = text.labelWidth + h + 10;
    const double bottom = 2 * h + 8;
    const double top = h / 2.0 + 6;
    // Must be set before the ticks are made, since position() reads it.
    m_area = QRectF(left, top, size.width() - left - 12, size.height() - top - bottom);

    // Nine ticks leave eight gaps. When a gap cannot hold a label and 6 pixels, only even k are
    // labelled: -2.0, -1.0, 0.0, 1.0 and 2.0.
    const int labelEvery = m_area.width() / 8 >= text.cdLabelWidth + 6 ? 1 : 2;
    for (int k = 0; k <= 8; ++k) {
        const double cd = kCdLow + 0.5 * k;
        const double x = position(cd, 0).x();
        m_cdTicks.push_back({QLineF(QPointF(x, m_area.top()), QPointF(x, m_area.bottom())), cd == 0,
                             QRectF(x - 20, m_area.bottom() + 2, 40, h),
                             k % labelEvery == 0 ? QString::number(cd, 'f', 1) : QString()});
    }
    // A top of 6 gives the labels 0 to 6, while a top of 10 gives 0, 2, 4, 6, 8 and 10.
    const int diStep = m_diTop > 6 ? 2 : 1;
    for (int di = 0; di <= m_diTop; di += diStep) {
        const double y = position(0, di).y();
        m_diTicks.push_back({QLineF(QPointF(m_area.left(), y), QPointF(m_area.right(), y)), di == 1,
                             QRectF(0, y - h / 2.0, m_area.left() - 4, h), QString::number(di)});
    }
    m_cdTitleBox = QRectF(m_area.left(), m_area.bottom() + h + 4, m_area.width(), h);
    m_diTitleCentre = QPointF(h / 2.0 + 1, m_area.center().y());
    m_diTitleBox = QRectF(-40, -h / 2.0, 80, h);
}

QPointF PlotFrame::position(double cd, double di) const {
    const double x = m_area.left() + (std::clamp(cd, kCdLow, kCdHigh) - kCdLow) /
                                         (kCdHigh - kCdLow) * m_area.width();
    // Widget y grows downwards, so DI is taken off the bottom edge. An infinite DI clamps to the
    // top edge.
    const double y = m_area.bottom() - std::clamp(di, 0.0, m_diTop) / m_diTop * m_area.height();
    return {x, y};
}

QRectF PlotFrame::bandArea(const Band& band) const {
    // An open band covers everything, and one whose ends cross covers nothing: neither is shaded.
    if ((band.di.isOpen() && band.cd.isOpen()) || !bandError(band).isEmpty()) return {};
    // An end that is not set reaches the edge of the area. The upper DI end gives the top, as y
    // runs downwards.
    const double left = band.cd.lo ? position(*band.cd.lo, 0).x() : m_area.left();
    const double right = band.cd.hi ? position(*band.cd.hi, 0).x() : m_area.right();
    const double top = band.di.hi ? position(0, *band.di.hi).y() : m_area.top();
    const double bottom = band.di.lo ? position(0, *band.di.lo).y() : m_area.bottom();
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

std::vector<PointBin> binPoints(const std::vector<PlotPoint>& points, const PlotFrame& frame,
                                double ratio) {
    std::vector<PointBin> bins;
    DistinctKeys pixels;
    // Rows of equal figures often follow one another (best first puts equal CDs together): a
    // point with the figures of the one before falls in its bin without a lookup.
    int bin = -1;
    double cd = 0;
    double di = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlotPoint& p = points[i];
        // A point without figures has no place on the plot.
        if (std::isnan(p.cd) || std::isnan(p.di)) continue;
        // The test on bin is needed for the first point, whose figures may equal the initial
        // zeros.
        if (bin < 0 || p.cd != cd || p.di != di) {
            cd = p.cd;
            di = p.di;
            const QPointF at = frame.position(cd, di);
            const bool over = di > frame.diTop();
            // Bit 0 holds over, bits 1 to 31 x and bits 33 to 63 y, so the parts cannot mix. With
            // over in the key, a dot exactly at the scale's top and a triangle on the same pixel
            // keep separate bins.
            const std::uint64_t key =
                pixelOf(at.y(), ratio) << 33 | pixelOf(at.x(), ratio) << 1 | std::uint64_t(over);
            bin = pixels.numberOf(key);
            // Keys are numbered from 0 as they are met, so a new key's number equals the count of
            // bins so far. The new bin starts at 1, hence the jump past the increment.
            if (bin == int(bins.size())) {
                bins.push_back({at, 1, over, int(i)});
                continue;
            }
        }
        ++bins[std::size_t(bin)].count;
    }
    return bins;
}

int pointAt(const std::vector<PlotPoint>& points, const PlotFrame& frame, QPointF pos,
            double radius) {
    int best = -1;
    double bestDistance = radius * radius;
    for (const PlotPoint& p : points) {
        const QPointF d = frame.position(p.cd, p.di) - pos;
        const double distance = d.x() * d.x() + d.y() * d.y();
        // Squared distances are compared, and the radius itself still counts. On a tie the later
        // point wins; NaN figures fail the comparison, so such a point is not picked.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = p.index;
        }
    }
    return best;
}
