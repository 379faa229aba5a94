/*
 * Builds small windows, hands each to makeAddedWindow as the last step of its constructor, and
 * checks how they take keys, keep their geometry and come to the front. The tests that send keys
 * show and activate the window first, then wait for the outcome, since the window system answers
 * later. The geometry tests use two windows in turn: the first leaves its place in QSettings under
 * its object name, and the second must pick it up while it is constructed. That stored value is
 * the state the windows share, so a test that expects default geometry needs none kept under its
 * name when it starts.
 */
#include "shared/added_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "tests/test_support.h"
#include "tests/wait_until.h"

// An added window closes on Esc and Ctrl+W, but a popup or an item editor inside it gets Esc
// first; its size and place come back in the next window of its name.

namespace {

// A window like the added ones: a box with completions, a combo box, an editable table.
struct Window : QWidget {
    QLineEdit* box;
    QComboBox* choice;
    QTableView* table;
    QStandardItemModel model{2, 2};
    // What makeAddedWindow returned: the tests expect true when a kept geometry was applied, and
    // false when there was none or it could not be read.
    bool restored = false;

    explicit Window(const QString& name = QStringLiteral("Sample")) : QWidget(nullptr, Qt::Window) {
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        box->setCompleter(new QCompleter(QStringList{"ALPHA", "ALDER", "BRAVO"}, box));
        choice = new QComboBox(this);
        choice->addItems({"one", "two", "three"});
        table = new QTableView(this);
        table->setModel(&model);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) model.setItem(r, c, new QStandardItem("cell"));
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(choice),
                           static_cast<QWidget*>(table)})
            layout->addWidget(w);
        resize(400, 300);
        // Comes last because the object name is part of the settings key, and because a resize
        // after it would overwrite the restored size with 400 by 300.
        restored = makeAddedWindow(this);
    }
};

// A failed ASSERT leaves only this helper: the calling test records the failure and runs on.
void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kStateTimeoutMs));
}

}  // namespace

// Three key combinations in three boxes make nine runs, each with a new window because the one
// before was closed. The key goes to the focused child, not to the window, so it must close the
// window even where the child has key handling of its own.
TEST(AddedWindow, EscAndCloseKeysCloseTheWindowFromAnyBox) {
    const struct {
        const char* name;
        QKeyCombination keys;
    } cases[] = {
        {"Esc", Qt::Key_Escape},
        {"Ctrl+W", Qt::CTRL | Qt::Key_W},
        {"Ctrl+F4", Qt::CTRL | Qt::Key_F4},
    };
    for (const auto& c : cases) {
        for (int focus = 0; focus < 3; ++focus) {
            SCOPED_TRACE(testing::Message() << c.name << " in box " << focus);
            Window w;
            showActive(w);
            QWidget* target = focus == 0   ? static_cast<QWidget*>(w.box)
                              : focus == 1 ? static_cast<QWidget*>(w.choice)
                                           : static_cast<QWidget*>(w.table);
            target->setFocus();
            QTest::keyClick(target, c.keys.key(), c.keys.keyboardModifiers());
            WAIT_UNTIL(!w.isVisible());
        }
    }
}

TEST(AddedWindow, APopupOrAnEditorTakesEscBeforeTheWindow) {
    const struct {
        const char* name;
        std::function<QWidget*(Window&)> open;  // opens the popup or editor, returns it
    } cases[] = {
        {"list of completions",
         [](Window& w) -> QWidget* {
             w.box->setFocus();
             // "AL" begins ALPHA and ALDER but not BRAVO, so the completer has two matches to
             // list.
             QTest::keyClicks(w.box, "AL");
             return w.box->completer()->popup();
         }},
        {"combo box list",
         [](Window& w) -> QWidget* {
             w.choice->setFocus();
             w.choice->showPopup();
             return w.choice->view();
         }},
        {"item editor",
         [](Window& w) -> QWidget* {
             const QModelIndex cell = w.model.index(1, 1);
             w.table->setFocus();
             w.table->setCurrentIndex(cell);
             w.table->edit(cell);
             // The editor is made as a child of the viewport; if edit() opened none, this gives
             // null and the ASSERT_NE below stops the test.
             return w.table->viewport()->findChild<QLineEdit*>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        showActive(w);
        QWidget* opened = c.open(w);
        ASSERT_NE(opened, nullptr);
        WAIT_UNTIL(opened->isVisible());
        WAIT_UNTIL(QApplication::focusWidget() != nullptr);
        // Where the system delivers the key: to an open popup, else to the box with the focus.
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : QApplication::focusWidget(), Qt::Key_Escape);
        WAIT_UNTIL(!opened->isVisible());
        EXPECT_TRUE(w.isVisible()) << "Esc closed the window instead of the " << c.name;
        // The next Esc is the window's.
        WAIT_UNTIL(w.isActiveWindow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        WAIT_UNTIL(!w.isVisible());
    }
}

// The place differs from the default 400 by 300 in size too, so a window that restored nothing
// cannot pass.
TEST(AddedWindow, SizeAndPlaceComeBackInTheNextWindowOfItsName) {
    const QRect place(60, 70, 330, 240);
    {
        Window first;
        EXPECT_FALSE(first.restored);
        EXPECT_FALSE(hasRememberedPlace(&first));
        showActive(first);
        first.setGeometry(place);
        // The geometry has to have arrived before the close, or an older one could be kept.
        WAIT_UNTIL(first.geometry() == place);
        first.close();
    }
    EXPECT_FALSE(QSettings().value("windows/Sample/geometry").toByteArray().isEmpty());
    Window second;
    EXPECT_TRUE(second.restored);
    EXPECT_TRUE(hasRememberedPlace(&second));
    // Checked before and after showing: the constructor must already have applied the place, and
    // showing must not move it.
    EXPECT_EQ(second.geometry(), place);
    showActive(second);
    EXPECT_EQ(second.geometry(), place);
    // Another name keeps its own.
    Window other(QStringLiteral("Other"));
    EXPECT_FALSE(other.restored);
    EXPECT_EQ(other.size(), QSize(400, 300));
}

TEST(AddedWindow, HidingAlsoKeepsThePlace) {
    const QRect place(30, 40, 300, 200);
    {
        Window first;
        showActive(first);
        first.setGeometry(place);
        WAIT_UNTIL(first.geometry() == place);
        first.hide();
    }
    Window second;
    EXPECT_EQ(second.geometry(), place);
}

// The first window is neither closed, hidden nor destroyed before the second is made, so only the
// quit signal can have caused its place to be kept. The direct connection runs the emission before
// invokeMethod returns.
TEST(AddedWindow, AWindowOpenWhenTheProgramEndsKeepsItsPlace) {
    const QRect place(50, 20, 310, 210);
    Window first;
    showActive(first);
    first.setGeometry(place);
    WAIT_UNTIL(first.geometry() == place);
    // As QCoreApplication::exec does on its way out.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                          Qt::DirectConnection));
    Window second;
    EXPECT_EQ(second.geometry(), place);
}

TEST(AddedWindow, APlaceOffEveryScreenComesBackOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On a screen from 0 to 1919 across, the first begins at x = 3919, past the right edge; the
    // second spans -5000 to -4701, past the left edge and below the bottom.
    const QRect offScreens[] = {
        QRect(screen.right() + 2000, screen.top() + 10, 300, 200),
        QRect(screen.left() - 5000, screen.bottom() + 3000, 300, 200),
    };
    for (const QRect& off : offScreens) {
        SCOPED_TRACE(testing::Message() << off.x() << "," << off.y());
        {
            Window first;
            showActive(first);
            first.setGeometry(off);
            first.close();
        }
        Window second;
        // The frame is tested, not just the contents, so a title bar off the screen fails as well.
        // The window has not been shown yet, so the correction must happen during construction.
        EXPECT_TRUE(screen.contains(second.frameGeometry()))
            << second.frameGeometry().x() << "," << second.frameGeometry().y();
        EXPECT_EQ(second.size(), off.size());
    }
}

TEST(AddedWindow, UnreadableKeptPlaceLeavesTheDefaultSize) {
    // A separate QSettings object in the same process sees this value at once, so the window made
    // next reads it.
    QSettings().setValue("windows/Sample/geometry", QByteArray("not a geometry"));
    Window w;
    EXPECT_FALSE(w.restored);
    EXPECT_EQ(w.size(), QSize(400, 300));
}

// The user's own key brings an added window up with the keyboard, whether it was hidden or shown
// by itself without activation beside the window the user was in.
TEST(AddedWindow, ShownForTheUserItTakesTheKeyboard) {
    for (const bool shownByItself : {false, true}) {
        SCOPED_TRACE(shownByItself ? "shown by itself" : "hidden");
        Window main(QStringLiteral("MainSample"));
        showActive(main);
        Window added;
        if (shownByItself) {
            // Set before show(), as it matters at the moment of showing: the window appears while
            // the main one keeps the keyboard.
            added.setAttribute(Qt::WA_ShowWithoutActivating, true);
            added.show();
            WAIT_UNTIL(added.isVisible());
        }
        showForUser(&added);
        // Left set, the attribute would keep later showings from activating the window too.
        EXPECT_FALSE(added.testAttribute(Qt::WA_ShowWithoutActivating));
        WAIT_UNTIL(added.isVisible() && added.isActiveWindow());
        EXPECT_FALSE(main.isActiveWindow());
    }
}
