#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>

#include "app/help_window.h"
#include "notes/breeder_notes.h"
#include "shared/beep.h"
#include "shared/help_text.h"
#include "shared/text_box.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

QAction* entry(QWidget* window, const QString& text) {
    for (QAction* action : window->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// An entry as a menu holds it: "Copy", not "&Copy\tCtrl+C"; a separator as "-".
QString shownEntry(const QAction* action) {
    if (action->isSeparator()) return QStringLiteral("-");
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

class HelpMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.writeAll();
        window = data.start();
        ASSERT_TRUE(window->started()) << data.startupMessage.toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    }
    void TearDown() override {
        if (window) window->close();
    }

    // The entries of the menu that a right-click at the middle of box offers, in order (the
    // menu is read while it is open, then closed).
    QStringList rightClickMenu(QWidget* box) {
        QWidget* target = box;
        if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) target = edit->viewport();
        const QPoint at = target->rect().center();
        QStringList seen;
        const bool opened = answerDuring<QMenu>(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
                QApplication::sendEvent(target, &event);
            },
            [&](QMenu* menu) {
                for (const QAction* action : menu->actions()) seen.append(shownEntry(action));
                menu->close();
            });
        EXPECT_TRUE(opened) << box->objectName().toStdString();
        return seen;
    }

    // Picks the entry named text of the menu a right-click on box opens.
    void pickFromMenu(QWidget* box, const QString& text) {
        QWidget* target = box;
        if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) target = edit->viewport();
        const QPoint at = target->rect().center();
        bool found = false;
        answerDuring<QMenu>(
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
                QApplication::sendEvent(target, &event);
            },
            [&](QMenu* menu) {
                for (QAction* action : menu->actions())
                    if (!found && shownEntry(action) == text) {
                        found = true;
                        // As a click does: the menu closes, then the entry runs.
                        menu->setActiveAction(action);
                        QTest::keyClick(menu, Qt::Key_Return);
                        return;
                    }
                menu->close();
            });
        EXPECT_TRUE(found) << text.toStdString();
    }

    AppData data;
    StartedApp window;
};

// The window's menu is the table's, entry by entry: text and key exactly.
TEST_F(HelpMenuTest, TheMenuIsTheTable) {
    const QList<QAction*> actions = window->actions();
    const std::vector<MenuEntry>& entries = menuEntries();
    ASSERT_EQ(size_t(actions.size()), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].text.toStdString());
        EXPECT_EQ(actions[qsizetype(i)]->text(), entries[i].text);
        EXPECT_EQ(actions[qsizetype(i)]->shortcut(), QKeySequence(entries[i].key));
        EXPECT_EQ(actions[qsizetype(i)]->shortcut().toString(), keyName(entries[i].key));
    }
}

// F1 opens the help: every entry of the window's menu with its key, the data folder in use; Esc
// closes it, F1 opens the same window again and Ctrl+W closes it.
TEST_F(HelpMenuTest, F1OpensTheHelpAndEscOrCtrlWClosesIt) {
    window->searchID()->setFocus();
    QTest::keyClick(window.get(), Qt::Key_F1);
    HelpWindow* help = nullptr;
    WAIT_UNTIL((help = window->findChild<HelpWindow*>()) && help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Quorvane Help");
    // The ID box took no key.
    EXPECT_EQ(window->searchID()->text(), "");
    const QString text = help->text()->toPlainText();
    for (const QAction* action : window->actions()) {
        EXPECT_TRUE(text.contains(action->text())) << action->text().toStdString();
        if (!action->shortcut().isEmpty())
            EXPECT_TRUE(text.contains(action->shortcut().toString()))
                << action->shortcut().toString().toStdString();
    }
    for (const QString& path : {data.paths.dataDir, data.paths.chefFile(), data.paths.chunkDir(),
                                data.paths.stampFile(), BreederNotes::fileIn(data.paths.dataDir)})
        EXPECT_TRUE(text.contains(shown(path))) << path.toStdString();

    WAIT_UNTIL(help->isActiveWindow());
    resetBeepCount();
    QTest::keyClick(help->text(), Qt::Key_Escape);
    WAIT_UNTIL(!help->isVisible());

    // The main window's Esc did not run too: a lookup of the empty box beeps.
    EXPECT_EQ(beepCount(), 0);

    window->activateWindow();
    WAIT_UNTIL(window->isActiveWindow());
    QTest::keyClick(window.get(), Qt::Key_F1);
    WAIT_UNTIL(help->isVisible());
    EXPECT_EQ(window->findChildren<HelpWindow*>().size(), 1);
    WAIT_UNTIL(help->isActiveWindow());
    QTest::keyClick(help->text(), Qt::Key_W, Qt::ControlModifier);
    WAIT_UNTIL(!help->isVisible());
}

TEST_F(HelpMenuTest, AboutShowsTheVersionAndTheLicenses) {
    EXPECT_EQ(closeModalDuring([&] { entry(window.get(), "About Quorvane")->trigger(); }),
              QStringLiteral(
                  "About Quorvane|Quorvane " QUORVANE_VERSION
                  "\n\nA pedigree and Dosage tool for breeders who play a horse-racing "
                  "simulation.\n\nQuorvane is free software under the GNU General Public License, "
                  "version 3 or later (see LICENSE). It comes with no warranty.\n\nIt uses:\n"
                  "Qt 6 (Core, Gui, Widgets, Print Support), under the GNU Lesser General Public "
                  "License, version 3\nLEMON, the graph library of the breeding plan, under the "
                  "Boost Software License, version 1.0"));
}

// A right-click anywhere in the chart offers the box's own Copy and Select All, then the
// window's entries.
TEST_F(HelpMenuTest, TheChartOffersCopyAndTheProgramsMenu) {
    // The box's own entries as Qt makes them for a read-only box, then the window's.
    QStringList expected = {"Copy", "-", "Select All", "-"};
    for (const MenuEntry& e : menuEntries()) expected.append(e.text);
    window->lookUp(1);
    for (int n = 2; n <= 9; ++n)
        EXPECT_EQ(rightClickMenu(window->chartBox(n)), expected) << "Text" << n;
    // The age and sex lie on the horse's box.
    EXPECT_EQ(rightClickMenu(window->ageSex()), expected) << "AgeSex";
}

// The entries work from a chart box's menu: Select All and Copy put the box's name on the
// clipboard, and Help opens the help.
TEST_F(HelpMenuTest, TheChartMenusEntriesWork) {
    window->lookUp(1);
    QPlainTextEdit* text3 = window->chartBox(3);
    ASSERT_FALSE(text3->toPlainText().isEmpty());
    QApplication::clipboard()->clear();
    pickFromMenu(text3, "Select All");
    WAIT_UNTIL(text3->textCursor().hasSelection());
    pickFromMenu(text3, "Copy");
    WAIT_UNTIL(QApplication::clipboard()->text() == text3->toPlainText());

    pickFromMenu(text3, "Help...");
    HelpWindow* help = nullptr;
    WAIT_UNTIL((help = window->findChild<HelpWindow*>()) && help->isVisible());
}

}  // namespace
