#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <memory>

#include "app/main_window.h"
#include "dosage/pedigree_text.h"
#include "finder/find_window.h"
#include "plan/plan_window.h"
#include "ranking/best_mates_window.h"
#include "shared/file_error.h"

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
                    (*window)->setChunkCheck([this] { m_store.checkWhole(); });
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
    {
        // The window and its index are made when first asked for; a new cut reads the names
        // again for a window that exists.
        auto finder = std::make_shared<FindWindow*>(nullptr);
        const auto loadNames = [this, finder] {
            try {
                m_store.checkWhole();
                (*finder)->setIndex(std::make_shared<const NameIndex>(NameIndex::read(paths())));
            } catch (const FileError& e) {
                QMessageBox box(QMessageBox::Warning, QStringLiteral("File Error"), e.message(),
                                QMessageBox::Ok, *finder);
                box.exec();
            }
        };
        addMenuAction(QStringLiteral("Find horse by name..."), QKeySequence(Qt::Key_F3),
                      [this, finder, loadNames] {
                          if (!*finder) {
                              *finder = new FindWindow([this](qint32 id) { lookUp(id); }, this);
                              loadNames();
                          }
                          (*finder)->open();
                      });
        connect(this, &MainForm::chunksReplaced, this, [finder, loadNames] {
            if (*finder) loadNames();
        });
        addMenuAction(
            QStringLiteral("Copy pedigree and figures"), QKeySequence(Qt::Key_F8),
            [this] { QApplication::clipboard()->setText(pedigreeText(shownPedigree())); });
    }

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
            plan->setChunkCheck([this] { m_store.checkWhole(); });
        }
        plan->show();
        plan->raise();
        plan->activateWindow();
    });
}

PedigreeView MainForm::shownPedigree() const {
    PedigreeView view;
    view.name = chartText(2);
    view.ageSex = ageSex()->text();
    // Not the ID box: it is empty after a lookup of a longer ID.
    if (!view.name.isEmpty() && shownId() > 0) view.id = QString::number(shownId());
    for (int k = 0; k < 7; ++k) view.ancestors[size_t(k)] = chartText(k + 3);
    for (int i = 0; i < 35; ++i) view.grid[size_t(i)] = pt(i)->text();
    for (int i = 0; i < 10; ++i) view.figures[size_t(i)] = pt(35 + i)->text();
    return view;
}
