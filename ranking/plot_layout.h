#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

#include "dosage/band.h"

// One candidate on the dosage plot.
struct PlotPoint {
    int index;  // the candidate's index in its ranking
    double cd;
    double di;  // may be +infinity
};

// The sizes of the plot's texts in its font, measured once per font: the advance of the widest
// DI label ("10.0") and the height of a line.
struct PlotText {
    double labelWidth = 0;
    double lineHeight = 0;
    // The widest CD label's: where the labels every 0.5 would run into each other, every 1 is
    // labelled (the lines stay). 0 labels every one.
    double cdLabelWidth = 0;
};

// A grid line of an axis with its value written beside it.
struct PlotTick {
    QLineF line;
    bool solid = false;  // CD 0 and DI 1 are drawn solid, the others dotted
    QRectF labelBox;
    QString label;
};

// The top of the DI scale for these points: the largest finite DI rounded up, at least 1 and at
// most 10.
double diScaleTop(const std::vector<PlotPoint>& points);

// Where everything of the plot goes at one size, one font and one DI scale, in widget pixels:
// made once for them and asked for every point.
class PlotFrame {
public:
    PlotFrame() = default;
    PlotFrame(QSizeF size, PlotText text, double diTop);

    // The frame of the axes, inside which the points lie.
    QRectF area() const { return m_area; }
    double diTop() const { return m_diTop; }
    double lineHeight() const { return m_lineHeight; }
    // Where a point with these figures is drawn: CD across from -2 to 2, DI up from 0 to the
    // top; a figure beyond the scale (and an infinite DI) on its edge.
    QPointF position(double cd, double di) const;
    // The shaded part for the band; empty when the band is open on every side or its ends cross.
    QRectF bandArea(const Band& band) const;

    // CD every 0.5 from -2 to 2, labels below the frame; DI every 1 from 0 (every 2 above 6),
    // labels left of it.
    const std::vector<PlotTick>& cdTicks() const { return m_cdTicks; }
    const std::vector<PlotTick>& diTicks() const { return m_diTicks; }
    // The axis titles: "CD" centred in its box under the labels; "DI" centred in its box turned
    // a quarter left about diTitleCentre (the box is relative to that centre).
    QRectF cdTitleBox() const { return m_cdTitleBox; }
    QPointF diTitleCentre() const { return m_diTitleCentre; }
    QRectF diTitleBox() const { return m_diTitleBox; }

private:
    QRectF m_area;
    double m_diTop = 1;
    double m_lineHeight = 0;
    std::vector<PlotTick> m_cdTicks;
    std::vector<PlotTick> m_diTicks;
    QRectF m_cdTitleBox;
    QPointF m_diTitleCentre;
    QRectF m_diTitleBox;
};

// The points that fall in one device pixel, of one kind, drawn as one mark at the position of
// the first of them.
struct PointBin {
    QPointF at;         // the first point's position, in widget pixels
    int count = 0;      // how many points fall in the pixel
    bool over = false;  // DI above the scale: a triangle on the top edge, not a dot
    int first = 0;      // the first point's place in the points given
    bool operator==(const PointBin&) const = default;
};

// The points binned by the device pixel their position falls in (ratio device pixels to a widget
// pixel), dots and triangles apart, in the order of each bin's first point; a point with a NaN
// figure has no place and is left out. Takes time in the number of points; drawing the bins
// takes time in the number of distinct pixels.
std::vector<PointBin> binPoints(const std::vector<PlotPoint>& points, const PlotFrame& frame,
                                double ratio);

// The candidate of the point whose position is nearest to pos, no farther than radius (of
// points equally near, the later one); -1 when none is.
int pointAt(const std::vector<PlotPoint>& points, const PlotFrame& frame, QPointF pos,
            double radius);
