#pragma once

#include <QColor>

// The fixed colours of the chart.
inline const QColor kPaleYellow(242, 242, 193);  // the horse's box at start and for no horse
inline const QColor kMaleBlue(144, 200, 255);    // sire line; a horse or colt
inline const QColor kFemalePink(255, 151, 207);  // dam line; a mare or filly
