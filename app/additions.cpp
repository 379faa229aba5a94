#include <QKeySequence>
#include <QPointer>
#include <memory>

#include "app/main_window.h"
#include "plan/plan_window.h"
#include "ranking/best_mates_window.h"

// The windows added beside the original two, each reached through the right-click menu and a
// function key (addMenuAction). Each feature keeps its own lines below.
void MainForm::createAdditions() {
    // Best mates and best mares (F6, F7)
    {
        const struct {
            CandidateKind candidates;
            QString text;
            Qt::Key key;
        } entries[] = {
            {CandidateKind::Stallion, QStringLiteral("Best mates for this mare..."), Qt::Key_F6},
            {CandidateKind::Mare, QStringLiteral("Best mares for this stallion..."), Qt::Key_F7},
        };
        for (const auto& entry : entries) {
            // One window of each kind, made on first use.
            auto window = std::make_shared<QPointer<BestMatesWindow>>();
            const CandidateKind candidates = entry.candidates;
            addMenuAction(entry.text, QKeySequence(entry.key), [this, window, candidates] {
                if (!*window) {
                    *window = new BestMatesWindow(candidates, m_chefTable, m_paths, this);
                    (*window)->setOpenHandler([this](const AncestorNames& line) {
                        showMating(line);
                        raise();
                        activateWindow();
                    });
                    connect(this, &MainForm::chunksReplaced, *window, &BestMatesWindow::refresh);
                }
                (*window)->show();
                (*window)->raise();
                (*window)->activateWindow();
                (*window)->rankForId(shownId());
            });
        }
    }

    // Find by name (F3) and copy (F8)

    // Breeding plan (F9)
    addMenuAction(tr("Breeding plan..."), QKeySequence(Qt::Key_F9), [this] {
        auto* plan = findChild<PlanWindow*>();
        if (!plan) {
            plan = new PlanWindow(chefTable(), paths(), QString(), this);
            plan->setOpenHandler([this](const AncestorNames& names) {
                showMating(names);
                raise();
                activateWindow();
            });
            plan->setShownHorse([this] { return shownId(); });
        }
        plan->show();
        plan->raise();
        plan->activateWindow();
    });
}
