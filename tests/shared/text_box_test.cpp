/*
 * Tests TextBox, a line of text whose handlers work on character codes: keyPress gets a code by
 * reference and may change it or set it to 0 to drop the key, keyDown gets the codes of Home and
 * End, and change runs after the text was set or edited. The tests send real Qt events to a
 * focused box in an active window and then look at the text, the caret, the clipboard and the keys
 * that reached the window. Control keys are sent both with the control character that X11 supplies
 * and in the form QTest makes, as the box has to treat them alike. Handlers are often detached
 * while a case is set up, so that they record just the step under test.
 */
#include "shared/text_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <functional>
#include <vector>

#include "tests/test_support.h"

namespace {

// The window around the box; records the keys that the box lets through to it.
class KeyCatcher : public QWidget {
public:
    std::vector<int> keys;

protected:
    // Accepts the event and does not call the base class, so a key that gets here goes no further.
    // An empty list therefore shows that the box kept the key to itself.
    void keyPressEvent(QKeyEvent* event) override {
        keys.push_back(event->key());
        event->accept();
    }
};

// Takes the text apart from the key, which allows pairs such as Key_V with the character 0x16. It
// sends a press and a release.
void click(QWidget* widget, Qt::Key key, const QString& text,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, widget, key, text, modifiers);
}

// Ctrl+V as X11 delivers it.
void pasteKey(TextBox* box, const QString& clip) {
    // The clipboard is filled first because the paste happens while the key is being sent.
    QGuiApplication::clipboard()->setText(clip);
    click(box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
}

// Gives each test a new box with the focus in a shown window. The window owns the box, so nothing
// deletes it by hand.
class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.resize(240, 60);
        m_box = new TextBox(&m_window);
        m_box->setGeometry(10, 10, 200, 24);
        m_window.show();
        m_window.activateWindow();
        // Keyboard focus needs an active window, and activation may arrive late. If it fails, the
        // assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window, kStateTimeoutMs));
        m_box->setFocus();
    }

    // Puts text into the box without any handler attached, then places the selection.
    void start(const QString& text, int selStart, int selLength = 0) {
        m_box->setText(text);
        // A length of 0 places the caret alone, with nothing selected.
        if (selLength > 0)
            m_box->setSelection(selStart, selLength);
        else
            m_box->setCaret(selStart);
    }

    KeyCatcher m_window;
    TextBox* m_box = nullptr;
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int code;     // what keyPress receives; -1 when it must not be called
    int keyDown;  // what keyDown receives; -1 when it must not be called
};

TEST_F(TextBoxTest, KeysReachTheHandlersAsClassicCodes) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // A letter with Ctrl gives its place in the alphabet, A being 1, V 22 and Z 26, and Shift does
    // not alter that. Ctrl+V gives 22 even when the event's text is a plain "v", so the code
    // cannot come from the text alone. Other characters give their Unicode value, as 0x20ac for
    // the euro sign. Arrows, Delete, F2 and Tab reach neither handler, even where the event
    // carries text.
    const KeyCase cases[] = {
        {"Ctrl+A", Qt::Key_A, ctrl, QString(QChar(1)), 1, -1},
        {"Ctrl+C", Qt::Key_C, ctrl, QString(QChar(3)), 3, -1},
        {"Ctrl+V as X11 sends it", Qt::Key_V, ctrl, QString(QChar(0x16)), 22, -1},
        {"Ctrl+V as QTest sends it", Qt::Key_V, ctrl, "v", 22, -1},
        {"Ctrl+X", Qt::Key_X, ctrl, QString(QChar(0x18)), 24, -1},
        {"Ctrl+Z", Qt::Key_Z, ctrl, QString(QChar(0x1a)), 26, -1},
        {"Ctrl+Shift+Z", Qt::Key_Z, ctrl | shift, QString(QChar(0x1a)), 26, -1},
        {"Ctrl+B", Qt::Key_B, ctrl, QString(QChar(2)), 2, -1},
        {"Backspace", Qt::Key_Backspace, none, "\b", 8, -1},
        {"Ctrl+Backspace", Qt::Key_Backspace, ctrl, QString(), 127, -1},
        {"Return", Qt::Key_Return, none, "\r", 13, -1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, -1},
        {"a", Qt::Key_A, none, "a", 97, -1},
        {"Shift+A", Qt::Key_A, shift, "A", 65, -1},
        {"space", Qt::Key_Space, none, " ", 32, -1},
        {"keypad 7", Qt::Key_7, Qt::KeypadModifier, "7", 55, -1},
        {"e acute", Qt::Key_Eacute, none, QString(QChar(0xe9)), 0xe9, -1},
        {"euro sign", Qt::Key_unknown, none, QString(QChar(0x20ac)), 0x20ac, -1},
        {"Left", Qt::Key_Left, none, QString(), -1, -1},
        {"Right", Qt::Key_Right, none, QString(), -1, -1},
        {"Delete with its X11 text", Qt::Key_Delete, none, QString(QChar(0x7f)), -1, -1},
        {"F2", Qt::Key_F2, none, QString(), -1, -1},
        {"Tab", Qt::Key_Tab, none, "\t", -1, -1},
        {"End", Qt::Key_End, none, QString(), -1, 35},
        {"Home", Qt::Key_Home, none, QString(), -1, 36},
        {"Shift+End", Qt::Key_End, shift, QString(), -1, 35},
        {"Shift+Home", Qt::Key_Home, shift, QString(), -1, 36},
    };
    for (const KeyCase& c : cases) {
        std::vector<int> codes;
        std::vector<int> downs;
        // The code is recorded before it is set to 0. Dropping each key this way keeps typed
        // letters, cuts and pastes of one case out of the next.
        m_box->keyPress = [&](int& code) {
            codes.push_back(code);
            code = 0;  // keep the box as it is
        };
        m_box->keyDown = [&](int keyCode) { downs.push_back(keyCode); };
        // Repeated for each case, since a key such as Tab can move the focus away.
        m_box->setFocus();
        click(m_box, c.key, c.text, c.modifiers);
        // A list of one code, not just its value, also catches a handler that runs twice for one
        // key. The mark -1 becomes an empty list.
        const std::vector<int> wantCodes = c.code < 0 ? std::vector<int>{} : std::vector{c.code};
        const std::vector<int> wantDowns =
            c.keyDown < 0 ? std::vector<int>{} : std::vector{c.keyDown};
        EXPECT_EQ(codes, wantCodes) << c.name;
        EXPECT_EQ(downs, wantDowns) << c.name;
    }
}

TEST_F(TextBoxTest, UnchangedCodesDoTheBoxsUsualWork) {
    // The handler is attached but leaves the code alone, so the box must go on as if there were
    // none.
    m_box->keyPress = [](int&) {};
    QTest::keyClicks(m_box, "abc");
    EXPECT_EQ(m_box->text(), "abc");
    click(m_box, Qt::Key_Backspace, "\b");
    EXPECT_EQ(m_box->text(), "ab");

    click(m_box, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    EXPECT_EQ(m_box->selectedText(), "ab");
    click(m_box, Qt::Key_C, QString(QChar(3)), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab");
    click(m_box, Qt::Key_X, QString(QChar(0x18)), Qt::ControlModifier);
    EXPECT_EQ(m_box->text(), "");

    pasteKey(m_box, "xy");
    EXPECT_EQ(m_box->text(), "xy");
    // The caret stands behind "xy", so this second paste gives "xyz". It uses the form of the
    // event without a control character, and the undo after it takes back this paste alone.
    QGuiApplication::clipboard()->setText("z");
    QTest::keyClick(m_box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_box->text(), "xyz");
    click(m_box, Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier);
    EXPECT_EQ(m_box->text(), "xy");
}

struct ChangedCase {
    const char* name;
    QString start;
    Qt::Key key;
    QString text;
    // Changes the code in place, as a keyPress handler does.
    std::function<void(int&)> filter;
    QString want;
};

TEST_F(TextBoxTest, AChangedCodeActsAsItsNewCharacter) {
    QGuiApplication::clipboard()->setText("clip");
    // The box must act on the new code, not on the key that was pressed. For "b" the code 98 less
    // 32 is 66, which types "B". The code 8 deletes the character before the caret and 22 pastes,
    // though a letter was pressed. In the last case Ctrl+C types a "c" where it would have copied.
    const ChangedCase cases[] = {
        {"lower to upper case", "x", Qt::Key_B, "b", [](int& k) { k -= 32; }, "xB"},
        {"letter to accented letter", "", Qt::Key_E, "e", [](int& k) { k = 0xc9; },
         QString(QChar(0xc9))},
        {"letter to Backspace", "xy", Qt::Key_Q, "q", [](int& k) { k = 8; }, "x"},
        {"letter to Ctrl+V", "x", Qt::Key_Q, "q", [](int& k) { k = 22; }, "xclip"},
        {"Ctrl+C to a letter", "x", Qt::Key_C, QString(QChar(3)), [](int& k) { k = 'c'; }, "xc"},
    };
    for (const ChangedCase& c : cases) {
        m_box->keyPress = nullptr;
        start(c.start, static_cast<int>(c.start.size()));
        m_box->keyPress = c.filter;
        // An unprintable first character, here the code 3, means that Ctrl was held. Reading the
        // first character needs a text that is not empty, which each case has.
        const Qt::KeyboardModifiers modifiers =
            c.text.at(0).isPrint() ? Qt::NoModifier : Qt::ControlModifier;
        click(m_box, c.key, c.text, modifiers);
        EXPECT_EQ(m_box->text(), c.want) << c.name;
    }
}

// The four letters go back in one step, so characters put in with a changed code have to join in
// the undo history just as typed ones do.
TEST_F(TextBoxTest, UndoTakesBackCharactersTypedWithChangedCodes) {
    m_box->keyPress = [](int& code) { code = QChar(code).toUpper().unicode(); };
    QTest::keyClicks(m_box, "bold");
    EXPECT_EQ(m_box->text(), "BOLD");
    EXPECT_EQ(m_box->caret(), 4);
    m_box->keyPress = nullptr;
    click(m_box, Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier);
    EXPECT_EQ(m_box->text(), "");
}

TEST_F(TextBoxTest, ADiscardedKeyChangesNothingAndStopsThere) {
    // Digits are dropped and letters pass. The window must see none of the four keys: a dropped
    // key counts as handled and is not passed on to the parent.
    m_box->keyPress = [](int& code) {
        if (code >= '0' && code <= '9') code = 0;
    };
    QTest::keyClicks(m_box, "a1b2");
    EXPECT_EQ(m_box->text(), "ab");
    EXPECT_TRUE(m_window.keys.empty());
}

TEST_F(TextBoxTest, EnterLeftForTheBoxIsKeptFromTheWindow) {
    int handled = 0;
    // Counts Enter but leaves the code at 13. Qt passes a key event that a widget ignores to its
    // parent, so the box has to accept Enter even though its text stays as it was.
    m_box->keyPress = [&](int& code) {
        if (code == 13) ++handled;
    };
    m_box->setText("ab");
    click(m_box, Qt::Key_Return, "\r");
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(m_box->text(), "ab");
    EXPECT_TRUE(m_window.keys.empty());
}

TEST_F(TextBoxTest, EscReachesTheWindowsShortcut) {
    int codes = 0;
    m_box->keyPress = [&](int&) { ++codes; };
    m_box->setText("12");
    // Qt asks the focused widget with this event before it runs a shortcut; a widget that accepts
    // it gets the key for itself and the shortcut stays silent.
    QKeyEvent probe(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b)));
    // Events start out accepted, so the flag is cleared first. It can then be set only if the box
    // claims the key.
    probe.ignore();
    QApplication::sendEvent(m_box, &probe);
    EXPECT_FALSE(probe.isAccepted()) << "the box claims Esc before shortcuts";

    int clicks = 0;
    QShortcut esc(QKeySequence(Qt::Key_Escape), &m_window);
    QObject::connect(&esc, &QShortcut::activated, [&] { ++clicks; });
    // The shortcut runs once, and neither the keyPress handler nor the text notices the key.
    click(m_box, Qt::Key_Escape, QString(QChar(0x1b)));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(codes, 0);
    EXPECT_EQ(m_box->text(), "12");
}

// Unlike Enter, Esc is passed on when nothing else takes it, even with a keyPress handler
// attached, so the window can still react to it.
TEST_F(TextBoxTest, EscWithoutAShortcutGoesOnToTheWindow) {
    m_box->keyPress = [](int&) {};
    click(m_box, Qt::Key_Escape, QString(QChar(0x1b)));
    EXPECT_EQ(m_window.keys, std::vector<int>{Qt::Key_Escape});
}

struct SetCase {
    const char* name;
    QString start;
    int maxLength;
    QString set;
    QString want;
};

TEST_F(TextBoxTest, SetBoxTextRunsChangeOnceBeforeItReturns) {
    // The change handler has to run even where the text stays the same, as in "ab" to "ab" or
    // empty to empty. With a limit of 5, "1234567" is cut to "12345", and that counts as one
    // change also when the box already held "12345".
    const SetCase cases[] = {
        {"new text", "ab", 32767, "xyz", "xyz"},
        {"same text", "ab", 32767, "ab", "ab"},
        {"empty to empty", "", 32767, "", ""},
        {"emptied", "ab", 32767, "", ""},
        {"cut to the limit", "", 5, "1234567", "12345"},
        {"cut to the text it holds", "12345", 5, "1234567", "12345"},
    };
    for (const SetCase& c : cases) {
        // Detached before the set-up so that setText and the limit are not recorded. The handler
        // of the previous case also refers to that case's list, which no longer exists.
        m_box->change = nullptr;
        m_box->setMaxLength(c.maxLength);
        m_box->setText(c.start);
        std::vector<QString> seen;
        m_box->change = [&] { seen.push_back(m_box->text()); };
        m_box->setBoxText(c.set);
        // A list of exactly one text shows that the handler ran once, before setBoxText returned,
        // and that it already saw the final text.
        EXPECT_EQ(seen, std::vector<QString>{c.want}) << c.name;
        EXPECT_EQ(m_box->text(), c.want) << c.name;
    }
}

TEST_F(TextBoxTest, SettingTheSameTextKeepsUndo) {
    int changes = 0;
    m_box->change = [&] { ++changes; };
    QTest::keyClicks(m_box, "ab");
    EXPECT_EQ(changes, 2);
    // The handler runs a third time although the text is equal, but the undo history must survive:
    // the Ctrl+Z below still takes back the typed "ab".
    m_box->setBoxText("ab");
    EXPECT_EQ(changes, 3);
    click(m_box, Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier);
    EXPECT_EQ(m_box->text(), "");
}

TEST_F(TextBoxTest, ChangeSeesTheCaretAfterAUserEdit) {
    std::vector<int> carets;
    // Records the caret as the handler finds it, so a box that moved its caret after calling the
    // handler would give old positions.
    const auto record = [&] { carets.push_back(m_box->caret()); };
    start("abcd", 1);
    m_box->change = record;
    click(m_box, Qt::Key_X, "x");
    m_box->change = nullptr;
    start("abcd", 1, 2);  // "bc" selected
    m_box->change = record;
    pasteKey(m_box, "123");
    EXPECT_EQ(m_box->text(), "a123d");
    click(m_box, Qt::Key_Backspace, "\b");
    EXPECT_EQ(m_box->text(), "a12d");
    // The "x" typed at 1 leaves the caret at 2. Pasting "123" over the two selected characters
    // leaves it at 4, and Backspace at 3. The paste both removes and inserts, yet counts as one
    // change.
    EXPECT_EQ(carets, (std::vector<int>{2, 4, 3}));
}

TEST_F(TextBoxTest, CaretAndSelection) {
    m_box->setText("abcdef");
    m_box->setSelection(4, -3);  // selected backwards: the cursor at 1
    EXPECT_EQ(m_box->caret(), 1);
    // Selected forwards, the cursor is at 4, but caret() still gives 1: it is the start of the
    // selection, whichever way it was made.
    m_box->setSelection(1, 3);
    EXPECT_EQ(m_box->caret(), 1);
    // Setting the caret to where it already is still has to clear the selection.
    m_box->setCaret(1);
    EXPECT_FALSE(m_box->hasSelectedText());
    EXPECT_EQ(m_box->caret(), 1);
    // Positions outside the text are brought to its nearest end: 99 becomes 6 in a text of six
    // characters, and -2 becomes 0.
    m_box->setCaret(99);
    EXPECT_EQ(m_box->caret(), 6);
    m_box->setCaret(-2);
    EXPECT_EQ(m_box->caret(), 0);
    m_box->selectAllText();
    EXPECT_EQ(m_box->caret(), 0);
    EXPECT_EQ(m_box->selectedText(), "abcdef");
}

// One edit by the user, the text it should leave for a moment, and what the change handler then
// puts in its place.
struct ReentrantCase {
    const char* name;
    QString start;
    int selStart;
    int selLength;
    std::function<void(TextBox*)> edit;
    QString edited;  // the text the edit leaves, which the handler replaces
    QString replacement;
    int caret;  // where the handler puts the caret: neither the end nor where the edit left it
};

// A change handler that sets the text from inside the box's own edit must find its text and
// caret still there once the edit has returned.
TEST_F(TextBoxTest, TextAndCaretSetDuringAUserEditStay) {
    const auto typeX = [](TextBox* box) { click(box, Qt::Key_X, "x"); };
    // Typing "x" into "abcd" at 2 would leave the caret at 3, but the handler asks for 1. If the
    // box restored its own text or caret after the handler returned, the difference would show.
    // The cases take the different ways into an edit, since each may reach the box by another
    // path.
    const ReentrantCase cases[] = {
        {"typed", "abcd", 2, 0, typeX, "abxcd", "abcd", 1},
        {"typed over a selection", "abcd", 0, 4, typeX, "x", "yyy", 1},
        {"Ctrl+V as X11 sends it", "abcd", 2, 0, [](TextBox* b) { pasteKey(b, "xy"); }, "abxycd",
         "abc", 1},
        {"Ctrl+V as QTest sends it", "abcd", 2, 0,
         [](TextBox* b) {
             QGuiApplication::clipboard()->setText("xy");
             QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
         },
         "abxycd", "abc", 1},
        {"context menu paste", "abcd", 2, 0, [](TextBox* b) { pasteFromContextMenu(b, "xy"); },
         "abxycd", "abc", 1},
        {"Backspace", "abcd", 2, 0, [](TextBox* b) { click(b, Qt::Key_Backspace, "\b"); }, "acd",
         "zzzz", 2},
        {"Delete", "abcd", 2, 0, [](TextBox* b) { click(b, Qt::Key_Delete, QString(QChar(0x7f))); },
         "abd", "zzzz", 3},
        {"Ctrl+X", "abcd", 1, 2,
         [](TextBox* b) { click(b, Qt::Key_X, QString(QChar(0x18)), Qt::ControlModifier); }, "ad",
         "zzz", 2},
        {"Ctrl+Z", "", 0, 0,
         [](TextBox* b) {
             // Typing runs the handler as well, but "a" and "ab" are not the awaited text. It acts
             // when the undo has emptied the box.
             QTest::keyClicks(b, "ab");
             click(b, Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier);
         },
         "", "zzz", 1},
        {"input method commit", "abcd", 2, 0,
         [](TextBox* b) {
             // Text from an input method arrives without a key press, so this edit does not pass
             // through the key handling.
             QInputMethodEvent commit;
             commit.setCommitString("x");
             QApplication::sendEvent(b, &commit);
         },
         "abxcd", "abcd", 3},
    };
    for (const ReentrantCase& c : cases) {
        m_box->change = nullptr;
        start(c.start, c.selStart, c.selLength);
        int replaced = 0;
        m_box->change = [&] {
            // Waits for the text that the edit should leave and skips any other. setBoxText runs
            // this handler again from within; by then the text has changed and the count is 1, so
            // the inner call returns at once.
            if (m_box->text() != c.edited || replaced > 0) return;
            ++replaced;
            m_box->setBoxText(c.replacement);
            m_box->setCaret(c.caret);
        };
        c.edit(m_box);
        EXPECT_EQ(replaced, 1) << c.name;
        EXPECT_EQ(m_box->text(), c.replacement) << c.name;
        // Asks for the cursor itself and not caret(), which would give the start of a selection if
        // one were left over.
        EXPECT_EQ(m_box->cursorPosition(), c.caret) << c.name;
        EXPECT_FALSE(m_box->hasSelectedText()) << c.name;
    }
}

}  // namespace
