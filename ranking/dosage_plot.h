#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

#include "dosage/band.h"
#include "ranking/plot_layout.h"

// CD across and DI up, one point per candidate; the selected one ringed; a click on a point
// reports its candidate. A DI above the top of the scale (and an infinite one) is drawn on the
// top edge as a triangle. The target band is shaded.
class DosagePlot : public QWidget {
    Q_OBJECT
public:
    using Point = PlotPoint;

    explicit DosagePlot(QWidget* parent = nullptr);

    void setPoints(std::vector<Point> points);
    const std::vector<Point>& points() const { return m_points; }
    // index -1: nothing selected.
    void setSelected(int index);
    int selected() const { return m_selected; }
    void setBand(const Band& band);
    // The shaded part of the plot, in widget pixels; empty when the band is open on every side.
    QRectF bandArea() const;

    // The top of the DI scale: the largest finite DI rounded up, at least 1 and at most 10.
    double diTop() const { return m_diTop; }
    // Where a point with these figures is drawn, in widget pixels.
    QPointF position(double cd, double di) const;
    // The candidate of the point nearest to pos, within a few pixels; -1 when none.
    int indexAt(const QPointF& pos) const;

    QSize sizeHint() const override { return {360, 360}; }
    QSize minimumSizeHint() const override { return {220, 200}; }

signals:
    void pointClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The layout at the present size, font and scale, made again only when one of them changed.
    const PlotFrame& frame() const;
    // Draws the axes and the points, a mark per device pixel that holds points; kept in
    // m_picture so that a new selection (a key press in the table) repaints only the ring.
    void paintPicture(QPainter& painter);
    void findSelectedPoint();

    QPixmap m_picture;
    mutable PlotFrame m_frame;
    mutable QSize m_frameSize;  // the size m_frame was made for
    mutable bool m_frameValid = false;

    std::vector<Point> m_points;
    int m_selected = -1;
    int m_selectedPoint = -1;  // the place in m_points of the selected candidate's point, or -1
    double m_diTop = 1;
    Band m_band;
};
