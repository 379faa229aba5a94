#pragma once

#include <QImage>

// The program's own 32 x 32 picture in 16 colours: a horseshoe on a green field.
QImage appIcon();
