#include "app/main_window.h"
#include "plan/plan_window.h"
#include "shared/text_box.h"

// The windows added beside the original two, each reached through the right-click menu and a
// function key (addMenuAction). Each feature keeps its own lines below.
void MainForm::createAdditions() {
    // Best mates and best mares (F6, F7)

    // Find by name (F3) and copy (F8)

    // Breeding plan (F9)
    addMenuAction(tr("Breeding plan..."), QKeySequence(Qt::Key_F9), [this] {
        auto* plan = findChild<PlanWindow*>();
        if (!plan) {
            plan = new PlanWindow(chefTable(), paths(), QString(), this);
            plan->setOpenHandler([this](const AncestorNames& names) { showMating(names); });
            plan->setShownHorse([this] { return searchID()->text().toInt(); });
        }
        plan->show();
        plan->raise();
        plan->activateWindow();
    });
}
