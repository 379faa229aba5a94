/*
 * Draws a CD/DI chart in two layers: a cached pixmap holding axes, band and points, and over it
 * the ring of the selected point, drawn on each paint. Changes to what the pixmap shows drop it,
 * and the next paint event makes it again. Painting, hit testing and the position queries share
 * one lazily made PlotFrame, so they agree on where a point lies. A mouse press only reports the
 * candidate it hits; the selection changes through setSelected alone.
 */
#include "ranking/dosage_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// In widget pixels, and wider than the dot, so that a near miss still picks the point.
constexpr double kHitRadius = 7;
constexpr double kDotRadius = 2.6;
// The translucent dots of a pixel are drawn one over another up to this many times: by then
// the dot's centre has its full colour, and more would only cost time.
constexpr int kMostLayers = 8;

const QColor kPointColour(40, 90, 170, 150);
const QColor kOverColour(200, 110, 20, 200);
const QColor kSelectedColour(210, 20, 20);
const QColor kBandColour(60, 170, 90, 50);

}  // namespace

DosagePlot::DosagePlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DosagePlot"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setToolTip(
        tr("CD across, DI up: one point per candidate shown in the table. "
           "Click a point to select its row."));
}

void DosagePlot::setPoints(std::vector<Point> points) {
    m_points = std::move(points);
    const double top = diScaleTop(m_points);
    // The frame depends on the points only through the top of the DI scale, so it survives new
    // points that leave the top alone.
    if (top != m_diTop) m_frameValid = false;
    m_diTop = top;
    // paintEvent indexes m_points with this place unchecked, so it must be found again before the
    // new points are painted. m_selected itself stays: a candidate absent now is ringed again once
    // its point returns.
    findSelectedPoint();
    m_picture = QPixmap();
    update();
}

void DosagePlot::setSelected(int index) {
    if (index == m_selected) return;
    m_selected = index;
    findSelectedPoint();
    // The ring is no part of the pixmap, so m_picture stays valid.
    update();
}

void DosagePlot::findSelectedPoint() {
    m_selectedPoint = -1;
    if (m_selected < 0) return;
    // A candidate's index is not its place in m_points, hence the search; should two points share
    // an index, the first is ringed.
    const auto found = std::find_if(m_points.begin(), m_points.end(),
                                    [this](const Point& p) { return p.index == m_selected; });
    if (found != m_points.end()) m_selectedPoint = int(found - m_points.begin());
}

void DosagePlot::setBand(const Band& band) {
    if (band == m_band) return;
    m_band = band;
    m_picture = QPixmap();
    update();
}

const PlotFrame& DosagePlot::frame() const {
    // The size is compared here instead of being tracked by resizeEvent; the font and the DI top
    // clear m_frameValid where they change.
    if (!m_frameValid || m_frameSize != size()) {
        const QFontMetrics fm(font());
        m_frame =
            PlotFrame(size(),
                      {double(fm.horizontalAdvance(QStringLiteral("10.0"))), double(fm.height()),
                       double(fm.horizontalAdvance(QStringLiteral("-2.0")))},
                      m_diTop);
        m_frameSize = size();
        m_frameValid = true;
    }
    return m_frame;
}

QRectF DosagePlot::bandArea() const { return frame().bandArea(m_band); }

QPointF DosagePlot::position(double cd, double di) const { return frame().position(cd, di); }

int DosagePlot::indexAt(const QPointF& pos) const {
    return pointAt(m_points, frame(), pos, kHitRadius);
}

void DosagePlot::resizeEvent(QResizeEvent* event) {
    m_picture = QPixmap();
    QWidget::resizeEvent(event);
}

void DosagePlot::changeEvent(QEvent* event) {
    // A font change moves the layout as well, while a palette change only alters colours already
    // painted into the pixmap.
    if (event->type() == QEvent::FontChange) m_frameValid = false;
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        m_picture = QPixmap();
    QWidget::changeEvent(event);
}

void DosagePlot::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The pixmap is measured in device pixels: a 360 by 360 widget at ratio 1.5 needs 540 by 540.
    // A dropped picture has size 0 by 0 and a new screen ratio changes the product, so both lead
    // to a repaint here.
    if (m_picture.size() != size() * ratio) {
        m_picture = QPixmap(size() * ratio);
        // Set before the painter opens, so that paintPicture can draw in widget coordinates at any
        // ratio.
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(palette().color(QPalette::Base));
        QPainter picture(&m_picture);
        paintPicture(picture);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    if (m_selectedPoint < 0) return;
    const Point& p = m_points[std::size_t(m_selectedPoint)];
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kSelectedColour, 2));
    painter.drawEllipse(frame().position(p.cd, p.di), 6.5, 6.5);
}

void DosagePlot::paintPicture(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const PlotFrame& layout = frame();
    const QColor text = palette().color(QPalette::Text);
    const QColor grid = palette().color(QPalette::Mid);
    // The band goes first so that the grid, labels and points lie over it.
    painter.fillRect(layout.bandArea(m_band), kBandColour);

    for (const PlotTick& tick : layout.cdTicks()) {
        // Width 0 is a cosmetic pen: one device pixel wide whatever the scaling.
        painter.setPen(QPen(grid, 0, tick.solid ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(tick.line);
        painter.setPen(text);
        painter.drawText(tick.labelBox, Qt::AlignCenter, tick.label);
    }
    for (const PlotTick& tick : layout.diTicks()) {
        painter.setPen(QPen(grid, 0, tick.solid ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(tick.line);
        painter.setPen(text);
        painter.drawText(tick.labelBox, Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }
    painter.setPen(text);
    painter.drawRect(layout.area());
    painter.drawText(layout.cdTitleBox(), Qt::AlignCenter, tr("CD"));
    painter.save();
    // The title box is centred on the origin, so moving the origin to the title's centre and then
    // turning makes the text read upwards in place. The restore below is needed for the points,
    // which are in plain widget coordinates.
    painter.translate(layout.diTitleCentre());
    painter.rotate(-90);
    painter.drawText(layout.diTitleBox(), Qt::AlignCenter, tr("DI"));
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(kPointColour);
    // A DI above the scale: a small triangle on the top edge; triangles that overlap stay filled.
    QPainterPath over;
    over.setFillRule(Qt::WindingFill);
    for (const PointBin& bin : binPoints(m_points, layout, painter.device()->devicePixelRatioF())) {
        if (bin.over) {
            over.moveTo(bin.at + QPointF(0, -1));
            over.lineTo(bin.at + QPointF(-3.5, 5));
            over.lineTo(bin.at + QPointF(3.5, 5));
            over.closeSubpath();
            continue;
        }
        // With alpha 150 of 255 one layer covers about 59%, two 83% and eight over 99.9%, so
        // crowded pixels look darker up to the limit.
        for (int layer = std::min(bin.count, kMostLayers); layer > 0; --layer)
            painter.drawEllipse(bin.at, kDotRadius, kDotRadius);
    }
    // Filled as one path, so overlapping triangles do not add up their alpha as the dots do, and
    // last, so they lie over the dots.
    painter.setBrush(kOverColour);
    painter.drawPath(over);
}

void DosagePlot::mousePressEvent(QMouseEvent* event) {
    const int index = indexAt(event->position());
    if (index >= 0) emit pointClicked(index);
    QWidget::mousePressEvent(event);
}
