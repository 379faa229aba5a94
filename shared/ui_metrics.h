#pragma once

#include <QFont>
#include <QRect>
#include <QString>

// Layouts are given in twips; one logical pixel is 15 twips (96 dpi).
inline int px(int twips) { return (twips * 2 + 15) / 30; }
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

// The font for a classic face at a point size: "Arial" and "MS Sans Serif" map to the nearest
// installed sans-serif faces, sized in pixels so that layouts hold at any screen resolution.
QFont uiFont(const QString& family, double points, bool bold = false);

// font, or its narrow cut when text would not show whole in width pixels.
QFont fittingFont(const QFont& font, const QString& text, int width);
