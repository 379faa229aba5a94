/*
 * Drives the ID box of the running main window with real key and paste events and checks the text,
 * caret, beeps and last good text that remain. Each test starts the program afresh on its own data
 * and gives the box the focus. The beep count and the guard's run count go on adding up, so a test
 * resets the first, or takes a difference of the second, just before the action it measures.
 * Setting the box's text from code passes through the same guard as typing, which is how a test
 * gets a known last good text to start from.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "shared/beep.h"
#include "shared/text_box.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"

namespace {

class SearchIdTest : public ::testing::Test {
public:
    void SetUp() override {
        data.writeAll();
        window = data.start();
        ASSERT_TRUE(window->started());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kStateTimeoutMs));
        box = window->searchID();
        box->setFocus();
    }
    // Pastes through the real Ctrl+V path, as X11 delivers it.
    void paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_V, QString(QChar(0x16)),
                            Qt::ControlModifier);
    }
    AppData data;
    StartedApp window;
    TextBox* box = nullptr;
};

// One row of the table in EditingOutcomes. The expected text is compared with the window's last
// good text as well as with the box, so a row cannot describe a box left holding a refused text.
struct KeyCase {
    const char* name;
    const char* start;  // the box's text before, accepted through the guard
    int caret;          // the caret before the action
    std::function<void(SearchIdTest&)> action;
    const char* text;  // the box afterwards
    int caretAfter;
    int beeps;
};

TEST_F(SearchIdTest, EditingOutcomes) {
    // The three makers below return the action without running it. This one and the next capture
    // the bare pointer, so they need string literals, which outlive the table.
    auto typed = [](const char* keys) {
        return [keys](SearchIdTest& t) { QTest::keyClicks(t.box, QLatin1String(keys)); };
    };
    auto pasted = [](const char* text) {
        return [text](SearchIdTest& t) { t.paste(QLatin1String(text)); };
    };
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](SearchIdTest& t) { QTest::keyClick(t.box, k, m); };
    };
    // A zero typed in front is refused with a beep, but deleting the 1 of "105" leaves "05" and is
    // accepted. Refused pastes and a sixth digit are silent. An accepted paste moves the caret by
    // what was inserted: "05" after "9" gives "905" with the caret at 1 + 2 = 3.
    const KeyCase cases[] = {
        {"typed 1 2 3", "", 0, typed("123"), "123", 3, 0},
        {"typed 0 into empty box", "", 0, typed("0"), "", 0, 1},
        {"typed 0 before the first digit", "12", 0, typed("0"), "12", 0, 1},
        {"typed 1 then 0", "", 0, typed("10"), "10", 2, 0},
        {"letter", "12", 2, typed("a"), "12", 2, 1},
        {"space, minus and full stop", "12", 2, typed(" -."), "12", 2, 3},
        {"sixth digit", "12345", 5, typed("6"), "12345", 5, 0},
        {"paste 4 space 2", "", 0, pasted("4 2"), "42", 2, 0},
        {"paste 1a between 7 and 7", "77", 1, pasted("1a"), "77", 1, 0},
        {"paste 1A between 7 and 7", "77", 1, pasted("1A"), "77", 1, 0},
        {"paste digits over nothing", "9", 1, pasted("05"), "905", 3, 0},
        {"deleting the 1 of 105", "105", 1, key(Qt::Key_Backspace), "05", 0, 0},
        {"End", "123", 1, key(Qt::Key_End), "123", 3, 0},
        {"Home", "123", 2, key(Qt::Key_Home), "123", 0, 0},
        {"Shift+End selects nothing", "123", 1, key(Qt::Key_End, Qt::ShiftModifier), "123", 3, 0},
        {"Shift+Home selects nothing", "123", 2, key(Qt::Key_Home, Qt::ShiftModifier), "123", 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        box->setBoxText(QLatin1String(c.start));
        box->setCursorPosition(c.caret);
        // Reset after the starting text is set, so that only beeps of the action count.
        resetBeepCount();
        c.action(*this);
        EXPECT_EQ(box->text().toStdString(), c.text);
        EXPECT_EQ(box->cursorPosition(), c.caretAfter);
        EXPECT_FALSE(box->hasSelectedText());
        EXPECT_EQ(window->lastGoodText().toStdString(), c.text);
        EXPECT_EQ(beepCount(), c.beeps);
        // A depth of 0 shows that each nested run of the guard has ended, also after a refusal.
        EXPECT_EQ(window->searchGuard().depth(), 0);
    }
}

TEST_F(SearchIdTest, RejectedPasteRunsTheGuardEightOrFourTimes) {
    // "1A" filters to itself and fails: the long nested path. "1a" is upper-cased by the filter,
    // so it differs from its raw text: the short path.
    for (auto [text, runs] : {std::pair{"1A", 8}, std::pair{"1a", 4}}) {
        SCOPED_TRACE(text);
        box->setBoxText(QStringLiteral("77"));
        box->setCursorPosition(1);
        // The guard's count is a running total, so the difference isolates the paste from the
        // setBoxText above.
        const int before = window->searchGuard().runs();
        paste(QLatin1String(text));
        EXPECT_EQ(window->searchGuard().runs() - before, runs);
        EXPECT_EQ(box->text().toStdString(), "77");
    }
}

TEST_F(SearchIdTest, CtrlASelectsAllWithoutBeep) {
    box->setBoxText(QStringLiteral("4242"));
    box->setCursorPosition(2);
    resetBeepCount();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText().toStdString(), "4242");
    EXPECT_EQ(beepCount(), 0);
    // Ctrl+X, Ctrl+V and Ctrl+Z do their usual work without a beep.
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QString());
    paste(QStringLiteral("31"));
    EXPECT_EQ(box->text().toStdString(), "31");
    // Undo goes back to the empty box left by the cut, not to "4242": the paste is one undo step.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(beepCount(), 0);
}

TEST_F(SearchIdTest, EnterLooksUpThenBeeps) {
    QTest::keyClicks(box, QStringLiteral("5"));
    resetBeepCount();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(window->chartText(2).toStdString(), "Horse 5");
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(box->text().toStdString(), "5");

    box->setBoxText(QString());
    resetBeepCount();
    // With no ID in the box, Enter beeps twice instead of once and the chart keeps horse 5. This
    // is the keypad's Enter key; the lookup above used the main Return key.
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_EQ(beepCount(), 2);
    EXPECT_EQ(window->chartText(2).toStdString(), "Horse 5");
}

TEST_F(SearchIdTest, EmptyingFromCodeIsAccepted) {
    box->setBoxText(QStringLiteral("42"));
    EXPECT_EQ(window->lastGoodText().toStdString(), "42");
    window->setSearchIDText(QString());
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(window->lastGoodText(), QString());
}

}  // namespace
