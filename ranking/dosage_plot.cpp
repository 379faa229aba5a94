#include "ranking/dosage_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kCdLow = -2;  // the CD of any profile lies within [-2, 2]
constexpr double kCdHigh = 2;
constexpr double kMaxDiTop = 10;
constexpr double kHitRadius = 7;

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
    double top = 0;
    for (const Point& p : m_points)
        if (std::isfinite(p.di)) top = std::max(top, p.di);
    m_diTop = std::clamp(std::ceil(top), 1.0, kMaxDiTop);
    m_picture = QPixmap();
    update();
}

void DosagePlot::setSelected(int index) {
    if (index == m_selected) return;
    m_selected = index;
    update();
}

void DosagePlot::setBand(const Band& band) {
    if (band == m_band) return;
    m_band = band;
    m_picture = QPixmap();
    update();
}

QRectF DosagePlot::bandArea() const {
    // An open band covers everything, and one whose ends cross covers nothing: neither is shaded.
    if ((m_band.di.isOpen() && m_band.cd.isOpen()) || !bandError(m_band).isEmpty()) return {};
    const QRectF area = plotArea();
    const double left = m_band.cd.lo ? position(*m_band.cd.lo, 0).x() : area.left();
    const double right = m_band.cd.hi ? position(*m_band.cd.hi, 0).x() : area.right();
    const double top = m_band.di.hi ? position(0, *m_band.di.hi).y() : area.top();
    const double bottom = m_band.di.lo ? position(0, *m_band.di.lo).y() : area.bottom();
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

QRectF DosagePlot::plotArea() const {
    const QFontMetrics fm(font());
    const double left = fm.horizontalAdvance(QStringLiteral("10.0")) + fm.height() + 10;
    const double bottom = 2 * fm.height() + 8;
    const double top = fm.height() / 2.0 + 6;
    return QRectF(left, top, width() - left - 12, height() - top - bottom);
}

QPointF DosagePlot::position(double cd, double di) const {
    const QRectF area = plotArea();
    const double x = area.left() +
                     (std::clamp(cd, kCdLow, kCdHigh) - kCdLow) / (kCdHigh - kCdLow) * area.width();
    const double y = area.bottom() - std::clamp(di, 0.0, m_diTop) / m_diTop * area.height();
    return {x, y};
}

int DosagePlot::indexAt(const QPointF& pos) const {
    int best = -1;
    double bestDistance = kHitRadius * kHitRadius;
    for (const Point& p : m_points) {
        const QPointF d = position(p.cd, p.di) - pos;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = p.index;
        }
    }
    return best;
}

void DosagePlot::resizeEvent(QResizeEvent* event) {
    m_picture = QPixmap();
    QWidget::resizeEvent(event);
}

void DosagePlot::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (m_picture.size() != size() * ratio) {
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(palette().color(QPalette::Base));
        QPainter picture(&m_picture);
        paintPicture(picture);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Point& p : m_points) {
        if (p.index != m_selected) continue;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kSelectedColour, 2));
        painter.drawEllipse(position(p.cd, p.di), 6.5, 6.5);
        break;
    }
}

void DosagePlot::paintPicture(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea();
    const QFontMetrics fm(font());
    const QColor text = palette().color(QPalette::Text);
    const QColor grid = palette().color(QPalette::Mid);
    painter.fillRect(bandArea(), kBandColour);

    // Grid lines with their values: CD every 0.5, DI every 1 (every 2 above 6).
    painter.setPen(QPen(grid, 0, Qt::DotLine));
    // In a narrow plot the values every 0.5 would run into each other: every 1 is labelled.
    const double spacing = position(kCdLow + 0.5, 0).x() - position(kCdLow, 0).x();
    const int labelEvery = spacing >= fm.horizontalAdvance(QStringLiteral("-2.0")) + 6 ? 1 : 2;
    for (int k = 0; k <= 8; ++k) {
        const double cd = kCdLow + 0.5 * k;
        const double x = position(cd, 0).x();
        painter.setPen(QPen(grid, 0, cd == 0 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        if (k % labelEvery != 0) continue;
        painter.setPen(text);
        const QString label = QString::number(cd, 'f', 1);
        painter.drawText(QRectF(x - 20, area.bottom() + 2, 40, fm.height()), Qt::AlignCenter,
                         label);
    }
    const int diStep = m_diTop > 6 ? 2 : 1;
    for (int di = 0; di <= m_diTop; di += diStep) {
        const double y = position(0, di).y();
        painter.setPen(QPen(grid, 0, di == 1 ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        painter.drawText(QRectF(0, y - fm.height() / 2.0, area.left() - 4, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(di));
    }
    painter.setPen(text);
    painter.drawRect(area);
    painter.drawText(
        QRectF(area.left(), area.bottom() + fm.height() + 4, area.width(), fm.height()),
        Qt::AlignCenter, tr("CD"));
    painter.save();
    painter.translate(fm.height() / 2.0 + 1, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-40, -fm.height() / 2.0, 80, fm.height()), Qt::AlignCenter, tr("DI"));
    painter.restore();

    painter.setPen(Qt::NoPen);
    QPainterPath over;  // a DI above the scale: a small triangle on the top edge
    for (const Point& p : m_points) {
        const QPointF at = position(p.cd, p.di);
        if (p.di > m_diTop) {
            over.moveTo(at + QPointF(0, -1));
            over.lineTo(at + QPointF(-3.5, 5));
            over.lineTo(at + QPointF(3.5, 5));
            over.closeSubpath();
            continue;
        }
        painter.setBrush(kPointColour);
        painter.drawEllipse(at, 2.6, 2.6);
    }
    painter.setBrush(kOverColour);
    painter.drawPath(over);
}

void DosagePlot::mousePressEvent(QMouseEvent* event) {
    const int index = indexAt(event->position());
    if (index >= 0) emit pointClicked(index);
    QWidget::mousePressEvent(event);
}
