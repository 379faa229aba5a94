// Every window added beside the main window closes on Esc and Ctrl+W and opens again, in a new
// run of the program, at the size and place it had.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "shared/text_box.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

const struct {
    Qt::Key key;
    const char* objectName;
} kAddedWindows[] = {
    {Qt::Key_F3, "FindWindow"},   {Qt::Key_F6, "BestMates"},        {Qt::Key_F7, "BestMares"},
    {Qt::Key_F9, "BreedingPlan"}, {Qt::Key_F11, "NewInThisExport"}, {Qt::Key_F12, "Notes"},
};

StartedApp startShown(AppData& data) {
    auto form = data.start();
    if (!form || !form->started()) {
        ADD_FAILURE() << "no start: " << data.startupMessage.toStdString();
        return nullptr;
    }
    form->show();
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get(), kStateTimeoutMs))
        ADD_FAILURE() << "the main window is not active";
    return form;
}

// Presses the function key in the main window; the window it opens, once active (null when
// none of that name opened).
QWidget* press(MainForm& form, Qt::Key key, const char* objectName) {
    QTest::keyClick(form.searchID(), key);
    auto* window = form.findChild<QWidget*>(QLatin1String(objectName));
    if (!window) return nullptr;
    if (!waitUntil([window] { return window->isVisible() && window->isActiveWindow(); }))
        ADD_FAILURE() << objectName << " is not active";
    return window;
}

}  // namespace

TEST(AddedWindowKeys, EscAndCtrlWCloseEachAddedWindow) {
    AppData data;
    data.writeAll();
    const auto form = startShown(data);
    ASSERT_TRUE(form);
    int lookups = 0;
    QObject::connect(form->goButton(), &QPushButton::clicked, [&] { ++lookups; });
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
    } closeKeys[] = {{"Esc", Qt::NoModifier, Qt::Key_Escape},
                     {"Ctrl+W", Qt::ControlModifier, Qt::Key_W}};
    for (const auto& w : kAddedWindows) {
        for (const auto& k : closeKeys) {
            SCOPED_TRACE(testing::Message() << w.objectName << ", " << k.name);
            QWidget* window = press(*form, w.key, w.objectName);
            ASSERT_NE(window, nullptr);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
            WAIT_UNTIL(!window->isVisible());
            EXPECT_TRUE(form->isVisible());
            QApplication::setActiveWindow(form.get());
            WAIT_UNTIL(form->isActiveWindow());
        }
    }
    EXPECT_EQ(lookups, 0) << "an Esc of an added window looked up in the main window";
    // The main window keeps its own Esc (GO) and does not close.
    QTest::keyClick(form->searchID(), Qt::Key_Escape);
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(form->isVisible());
}

TEST(AddedWindowKeys, EachAddedWindowOpensAgainAtItsSizeAndPlace) {
    AppData data;
    data.writeAll();
    for (size_t i = 0; i < std::size(kAddedWindows); ++i) {
        const auto& w = kAddedWindows[i];
        SCOPED_TRACE(w.objectName);
        // Each its own place, so that one window's place is not taken for another's.
        const int n = int(i);
        QRect place(20 + 10 * n, 30 + 5 * n, 520 - 10 * n, 360 - 8 * n);
        bool fits = true;
        {
            const auto form = startShown(data);
            ASSERT_TRUE(form);
            QWidget* window = press(*form, w.key, w.objectName);
            ASSERT_NE(window, nullptr);
            const QSize made = window->size();
            place.setSize(place.size().expandedTo(window->minimumSizeHint()));
            // The test screen (800 wide) is narrower than the ranking windows can be: a place
            // is brought onto it, so there only the height and the top are compared.
            fits = window->screen()->availableGeometry().contains(place);
            window->setGeometry(place);
            WAIT_UNTIL(window->geometry() == place);
            EXPECT_NE(made, place.size());
            window->close();
        }
        const auto form = startShown(data);
        ASSERT_TRUE(form);
        QWidget* window = press(*form, w.key, w.objectName);
        ASSERT_NE(window, nullptr);
        if (fits) {
            EXPECT_EQ(window->geometry(), place);
        } else {
            EXPECT_EQ(window->geometry().top(), place.top());
            EXPECT_EQ(window->height(), place.height());
        }
        EXPECT_FALSE(QSettings()
                         .value("windows/" + QString::fromLatin1(w.objectName) + "/geometry")
                         .toByteArray()
                         .isEmpty());
    }
    // The main window's own size is fixed and not kept.
    QSettings settings;
    settings.beginGroup("windows");
    EXPECT_FALSE(settings.childGroups().contains("MainForm"));
    EXPECT_FALSE(settings.childGroups().contains("SubForm"));
}
