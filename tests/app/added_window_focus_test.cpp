#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include "history/changes_window.h"
#include "shared/text_box.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

// A window that opens by itself ("New in this export" after a cut) leaves the keyboard where it
// was: it opens once the main window is shown and active, beside it, without activation. A
// window the user opens with a key takes the keyboard.

namespace {

ChangesWindow* changesWindow(const MainForm& form) {
    return form.findChild<ChangesWindow*>(QStringLiteral("NewInThisExport"));
}

struct Folder : AppData {
    Folder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
        writeAll();
    }
    // Starts once on 12 horses, then writes an export of horses with a new date-time.
    void newExport(int horses, int day) {
        writeBreeding(horses);
        stampBreedingFile(*this, day);
    }
};

// Beside: the two outer rectangles share no point.
void expectBeside(const QWidget& window, const MainForm& form) {
    EXPECT_FALSE(window.frameGeometry().intersects(form.frameGeometry()))
        << "the window covers the main window";
}

}  // namespace

TEST(AddedWindowFocus, AtStartUpTheChangesOpenBesideOnceTheMainWindowIsActive) {
    Folder data;
    stampBreedingFile(data, 1);
    data.start();
    data.newExport(14, 2);
    const auto form = data.start();
    ASSERT_TRUE(form->started());
    // The list is made on the event loop, and may be done before the window is shown.
    WAIT_UNTIL(!form->workspace().recordingChanges());
    ASSERT_TRUE(form->workspace().lastChanges().compared);
    QApplication::processEvents();
    EXPECT_EQ(changesWindow(*form), nullptr) << "opened before the main window was shown";

    form->show();
    WAIT_UNTIL(form->isActiveWindow());
    WAIT_UNTIL(changesWindow(*form) && changesWindow(*form)->isVisible());
    ChangesWindow* w = changesWindow(*form);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(w->kinds()->tabText(0), QStringLiteral("New (2)"));
    expectBeside(*w, *form);
    // The main window's keyboard focus stays in the ID box.
    EXPECT_EQ(form->focusWidget(), form->searchID());
}

TEST(AddedWindowFocus, TheUsersOwnKeyOpensTheChangesActive) {
    Folder data;
    stampBreedingFile(data, 1);
    data.start();
    data.newExport(14, 2);
    const auto form = data.start();
    form->show();
    WAIT_UNTIL(changesWindow(*form) && changesWindow(*form)->isVisible());
    changesWindow(*form)->close();
    form->activateWindow();
    WAIT_UNTIL(form->isActiveWindow());

    QTest::keyClick(form->searchID(), Qt::Key_F11);
    ChangesWindow* w = changesWindow(*form);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    WAIT_UNTIL(QApplication::activeWindow() == w);
}

// A new export while the program runs: the window opens beside without activation; when the user
// has it open already it shows the new list where the user put it.
TEST(AddedWindowFocus, WhileTheProgramRunsTheChangesOpenBesideAndAnOpenOneStaysPut) {
    Folder data;
    stampBreedingFile(data, 1);
    const auto form = data.start();
    ASSERT_TRUE(form->started());
    form->show();
    WAIT_UNTIL(form->isActiveWindow());
    QSignalSpy recorded(&form->workspace(), &Workspace::changesRecorded);

    data.newExport(13, 2);
    ASSERT_TRUE(recorded.wait(30000));
    WAIT_UNTIL(changesWindow(*form) && changesWindow(*form)->isVisible());
    ChangesWindow* w = changesWindow(*form);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(w->kinds()->tabText(0), QStringLiteral("New (1)"));
    expectBeside(*w, *form);
    EXPECT_EQ(form->focusWidget(), form->searchID());

    // Opened and moved by the user, then another export. (The offscreen platform activates every
    // window it shows: the main window is activated again for the key.)
    form->activateWindow();
    WAIT_UNTIL(form->isActiveWindow());
    QTest::keyClick(form->searchID(), Qt::Key_F11);
    WAIT_UNTIL(QApplication::activeWindow() == w);
    const QPoint placed(3, 5);
    w->move(placed);
    WAIT_UNTIL(w->pos() == placed);
    data.newExport(15, 3);
    ASSERT_TRUE(recorded.wait(30000));
    WAIT_UNTIL(w->kinds()->tabText(0) == QStringLiteral("New (2)"));
    EXPECT_EQ(w->pos(), placed);
    EXPECT_FALSE(w->testAttribute(Qt::WA_ShowWithoutActivating));
}

// Once the user has had the window somewhere, it opens there by itself, unless that place covers
// the main window: then beside it again.
TEST(AddedWindowFocus, TheChangesOpenWhereTheUserLastHadThemUnlessThatCoversTheMainWindow) {
    Folder data;
    stampBreedingFile(data, 1);
    const auto form = data.start();
    form->show();
    WAIT_UNTIL(form->isActiveWindow());
    QSignalSpy recorded(&form->workspace(), &Workspace::changesRecorded);

    data.newExport(13, 2);
    ASSERT_TRUE(recorded.wait(kStateTimeoutMs));
    WAIT_UNTIL(changesWindow(*form) && changesWindow(*form)->isVisible());
    ChangesWindow* w = changesWindow(*form);
    const QPoint beside = w->pos();
    const QPoint moved = beside + QPoint(0, 40);  // still right of the main window
    w->move(moved);
    WAIT_UNTIL(w->pos() == moved);
    w->close();

    data.newExport(14, 3);
    ASSERT_TRUE(recorded.wait(kStateTimeoutMs));
    WAIT_UNTIL(w->isVisible());
    EXPECT_EQ(w->pos(), moved);
    expectBeside(*w, *form);

    // Moved over the main window, then closed: the next one opens beside again.
    w->move(form->pos() + QPoint(20, 20));
    WAIT_UNTIL(w->frameGeometry().intersects(form->frameGeometry()));
    w->close();
    data.newExport(15, 4);
    ASSERT_TRUE(recorded.wait(kStateTimeoutMs));
    WAIT_UNTIL(w->isVisible());
    EXPECT_EQ(w->pos(), beside);
    expectBeside(*w, *form);
}
