#pragma once

#include <QRect>
#include <QSize>

// Where a window that opens by itself goes: beside the window the user works in, covering none
// of it. All rectangles are outer (frame) rectangles in screen coordinates.
//
// Returns the outer rectangle for a window that would like the outer size wanted: to the right
// of main when the screen has room there, else below it, else to its left. When no side holds
// the whole window, it goes to the side where most of it fits, made smaller to fit there but
// never smaller than minimum (it may then reach past the screen's edge, still covering none of
// main). Beside main, it starts level with main's top (or left, below it) as far as the screen
// allows.
QRect placeBeside(const QRect& main, const QSize& wanted, const QSize& minimum,
                  const QRect& screen);
