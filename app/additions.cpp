#include "app/main_window.h"

// The windows added beside the original two, each reached through the right-click menu and a
// function key (addMenuAction). Each feature keeps its own lines below.
void MainForm::createAdditions() {
    // Best mates and best mares (F6, F7)

    // Find by name (F3) and copy (F8)

    // Breeding plan (F9)
}
