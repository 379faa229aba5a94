/*
 * Drives AdditionsController over a real Workspace and a fake main window. Wired builds the data
 * folder, the workspace and the controller in that order; a test then triggers a menu action by
 * its key or text, works in the window that opens, and checks what FakeHost recorded or what the
 * windows and the workspace show. The last two tests check that a changed note or export reaches
 * windows that are already open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QInputDialog>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTableView>
#include <QWidget>

#include "app/additions_controller.h"
#include "app/main_window_host.h"
#include "finder/find_window.h"
#include "notes/breeder_notes.h"
#include "notes/notes_window.h"
#include "plan/plan_table.h"
#include "plan/plan_window.h"
#include "ranking/best_mates_window.h"
#include "ranking/ranking_model.h"
#include "shared/help_text.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"
#include "workspace/workspace.h"

namespace {

// Stands in for the main window: a plain widget that holds the menu entries, and a record of
// what the added windows asked it to show.
class FakeHost : public MainWindowHost {
public:
    // Only the id is noted; shown stays as it is, so a test that needs a horse on display sets
    // shown itself.
    void openHorse(qint32 id) override { opened.push_back(id); }
    void openMating(const std::array<QString, 7>& names) override { matings.push_back(names); }
    qint32 shownId() const override { return shown ? shown->id : 0; }
    std::optional<BreedingRecord> shownHorse() const override { return shown; }
    PedigreeView shownPedigree() const override { return {}; }
    QColor horseColour() const override { return Qt::white; }
    QAction* addMenuAction(const QString& text, const QKeySequence& key,
                           std::function<void()> handler) override {
        // The action is a child of main, which deletes it. addAction below puts it in the list
        // that entry and entryNamed search.
        auto* action = new QAction(text, &main);
        action->setShortcut(key);
        QObject::connect(action, &QAction::triggered,
                         [handler = std::move(handler)] { handler(); });
        main.addAction(action);
        return action;
    }
    QWidget* widget() override { return &main; }

    // The entry with this function key, or null.
    QAction* entry(int key) const {
        for (QAction* action : main.actions())
            if (action->shortcut() == QKeySequence(key)) return action;
        return nullptr;
    }

    QAction* entryNamed(const QString& text) const {
        for (QAction* action : main.actions())
            if (action->text() == text) return action;
        return nullptr;
    }

    QWidget main;
    std::optional<BreedingRecord> shown;
    std::vector<qint32> opened;
    std::vector<std::array<QString, 7>> matings;
};

// A data folder with mare 1 and colt 2, read into a workspace as the start reads it; the
// additions wired to it over a fake main window.
struct Wired {
    // Members are destroyed in reverse order: the controller goes before the host and the
    // workspace it was built on, and the data folder goes last.
    AppData data;
    std::unique_ptr<Workspace> workspace;
    FakeHost host;
    std::unique_ptr<AdditionsController> additions;

    // The settings paths come first because setPath does not affect QSettings objects that already
    // exist. The checks are EXPECT, since ASSERT returns from its function and cannot be used in a
    // constructor.
    Wired() {
        // The program's own settings go to a temporary folder here.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           data.dir.filePath("config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, data.dir.filePath("config"));
        data.writeAll();
        // Replaces the twelve horses writeAll has just written, so that ids 1 and 2 are the only
        // ones.
        data.writeBreedingBytes(breedingRecord(1, "Mare") + breedingRecord(2, "Colt"));
        workspace = std::make_unique<Workspace>(data.paths);
        EXPECT_TRUE(workspace->readReferenceFiles().ok());
        EXPECT_EQ(workspace->checkChunks(), "");
        additions = std::make_unique<AdditionsController>(*workspace, host);
    }
    ~Wired() {
        // The added windows are the fake main window's children; they go before the controller.
        qDeleteAll(host.main.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    }

    // The plan opened (F9) on my mares, mare 1.
    PlanWindow* openPlan() {
        EXPECT_EQ(workspace->notes()->setMyMares({1}), "");
        press(Qt::Key_F9);
        return additions->plan();
    }

    // ASSERT_NE needs a void function and returns only from press: after a missing key the calling
    // test runs on, so the tests check the window pointer themselves.
    void press(int key) {
        QAction* action = host.entry(key);
        ASSERT_NE(action, nullptr) << QKeySequence(key).toString().toStdString();
        action->trigger();
    }
};

TEST(AdditionsWiring, EveryEntryIsOfferedWithItsKeyWithoutAMainWindow) {
    Wired w;
    for (const MenuEntry& entry : menuEntries()) {
        SCOPED_TRACE(entry.text.toStdString());
        // Reset for each entry, so a text without an action fails just as a wrong key does.
        bool found = false;
        for (const QAction* action : w.host.main.actions())
            if (action->text() == entry.text) found = action->shortcut() == QKeySequence(entry.key);
        EXPECT_TRUE(found);
    }
}

TEST(AdditionsWiring, TheAddedWindowsAskTheMainWindowThroughItsInterface) {
    Wired w;
    w.press(Qt::Key_F3);
    FindWindow* finder = w.additions->finder();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->parentWidget(), &w.host.main);
    finder->findText()->setText("Horse 2");
    // The list may not be narrowed yet when setText returns. Once one row is left of the two
    // horses, row 0 can be chosen as horse 2.
    WAIT_UNTIL(finder->findList()->model()->rowCount() == 1);
    finder->choose(0);
    EXPECT_EQ(w.host.opened, std::vector<qint32>{2});

    // "Leave out" is for the horse the main window shows.
    w.host.shown = w.workspace->books().book()->lookUp(1);
    // The fake is given horse 1 by hand: the openHorse call above recorded id 2 but put no horse
    // on display.
    w.host.entryNamed("Leave out")->trigger();
    EXPECT_TRUE(w.workspace->notesToShow().heldFor(1, "Horse 1").leftOut);
}

TEST(AdditionsWiring, ANoteSetInThePlanShowsAtOnceInTheOpenNotesAndBestMares) {
    Wired w;
    PlanWindow* plan = w.openPlan();
    ASSERT_NE(plan, nullptr);
    for (int i = 0; i < 4; ++i) plan->rangeBox(i)->clear();
    plan->makePlan();
    ASSERT_EQ(plan->model()->rowCount(), 1);
    // A copy, so the row's stallion can still be used below whatever happens to the plan's model.
    const PlanRow row = plan->model()->plan().rows[0];
    ASSERT_TRUE(row.planned()) << row.reason.toStdString();

    w.press(Qt::Key_F12);
    NotesWindow* notes = w.additions->notesWindow();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->model()->rows().empty());
    w.press(Qt::Key_F7);
    BestMatesWindow* mares = w.additions->bestMates(1);
    ASSERT_NE(mares, nullptr);
    mares->rankForStallionName(row.stallion());
    // Both windows are open and checked before the note is set: no note rows and no hidden mare
    // here make the counts of 1 at the end the work of the menu entry.
    ASSERT_EQ(mares->model()->hiddenLeftOut(), 0);

    // The menu comes back as a raw pointer that the test owns. It must outlive the trigger below,
    // since its actions are used until then.
    const std::unique_ptr<QMenu> menu(plan->rowMenu(0));
    QAction* leaveOut = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Leave out") leaveOut = action;
    ASSERT_NE(leaveOut, nullptr);
    leaveOut->trigger();

    // trigger() runs directly connected handlers before it returns, and nothing here waits on the
    // event loop, so an update put off until later would fail these checks.
    ASSERT_EQ(notes->model()->rows().size(), 1u);
    EXPECT_EQ(notes->model()->rows()[0].id, 1);
    EXPECT_TRUE(notes->model()->rows()[0].leftOut);
    EXPECT_EQ(mares->model()->hiddenLeftOut(), 1);
}

TEST(AdditionsWiring, ThePlanNamesMyMaresAsTheNewExportDoes) {
    Wired w;
    PlanWindow* plan = w.openPlan();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->mareList()->count(), 1);
    ASSERT_TRUE(plan->mareList()->item(0)->text().contains("Horse 1"))
        << plan->mareList()->item(0)->text().toStdString();

    QByteArray renamed = breedingRecord(1, "Mare") + breedingRecord(2, "Colt");
    // The quotes are part of the match, so only the whole name field changes. The id stays 1,
    // which is what ties the renamed record to the mare noted earlier.
    renamed.replace("\"Horse 1\"", "\"Harbour Parade\"");
    w.data.writeBreedingBytes(renamed);
    // Stamped after the write, because writing sets the modification time anew.
    stampBreedingFile(w.data, 20);
    // Called directly, so the test does not depend on when a change to the file would be noticed.
    w.workspace->followBreedingFile();

    ASSERT_EQ(plan->mareList()->count(), 1);
    EXPECT_TRUE(plan->mareList()->item(0)->text().contains("Harbour Parade"))
        << plan->mareList()->item(0)->text().toStdString();
}

}  // namespace
