/*
 * Sounds the application's beep and counts the calls until a reset.
 */
#include "shared/beep.h"

#include <QApplication>

namespace {
int g_beeps = 0;
}

void beep() {
    ++g_beeps;
    QApplication::beep();
}

int beepCount() { return g_beeps; }
void resetBeepCount() { g_beeps = 0; }
