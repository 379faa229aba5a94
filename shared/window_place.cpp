/*
 * Finds a spot for a window next to another one without overlap. placeBeside measures the free
 * strip on each side with room and takes the first that holds the whole wanted size; failing that,
 * it cuts the size to the strip with the largest usable area. Either way placed turns the side and
 * size into the rectangle.
 */
#include "shared/window_place.h"

#include <algorithm>
#include <array>

namespace {

enum class Side { Right, Below, Left };

// The part of screen on one side of main.
QRect room(Side side, const QRect& main, const QRect& screen) {
    switch (side) {
        case Side::Right:
            return QRect(QPoint(main.right() + 1, screen.top()), screen.bottomRight());
        case Side::Below:
            return QRect(QPoint(screen.left(), main.bottom() + 1), screen.bottomRight());
        case Side::Left:
            return QRect(screen.topLeft(), QPoint(main.left() - 1, screen.bottom()));
    }
    return {};
}

// start, moved back so that length fits before end where it can, never before first.
int level(int start, int length, int first, int end) {
    // A length of 400 from 500, with end at 767, starts at min(500, 368) = 368; the + 1 is there
    // because end is itself a usable pixel. When length exceeds the whole span, max keeps the
    // start at first.
    return std::max(first, std::min(start, end - length + 1));
}

QRect placed(Side side, const QRect& main, const QSize& size, const QRect& screen) {
    switch (side) {
        case Side::Right:
            return QRect(QPoint(main.right() + 1,
                                level(main.top(), size.height(), screen.top(), screen.bottom())),
                         size);
        case Side::Below:
            return QRect(QPoint(level(main.left(), size.width(), screen.left(), screen.right()),
                                main.bottom() + 1),
                         size);
        case Side::Left:
            return QRect(QPoint(main.left() - size.width(),
                                level(main.top(), size.height(), screen.top(), screen.bottom())),
                         size);
    }
    return {};
}

qint64 area(const QSize& size) {
    // A strip has a negative width or height when main reaches past the screen; counted as 0, two
    // negatives cannot multiply into a large area.
    return qint64(std::max(0, size.width())) * qint64(std::max(0, size.height()));
}

}  // namespace

QRect placeBeside(const QRect& main, const QSize& wanted, const QSize& minimum,
                  const QRect& screen) {
    constexpr std::array<Side, 3> sides{Side::Right, Side::Below, Side::Left};
    for (Side side : sides) {
        const QRect free = room(side, main, screen);
        if (free.width() >= wanted.width() && free.height() >= wanted.height())
            return placed(side, main, wanted, screen);
    }
    // The side where most of the window fits; the first such side on a tie.
    Side best = Side::Right;
    // A default QSize is -1 by -1 and has area 0, so with no room anywhere the right side stays
    // chosen and expandedTo yields minimum.
    QSize bestSize;
    for (Side side : sides) {
        const QSize fits = wanted.boundedTo(room(side, main, screen).size());
        if (area(fits) > area(bestSize)) {
            best = side;
            bestSize = fits;
        }
    }
    return placed(best, main, bestSize.expandedTo(minimum), screen);
}
