/*
 * Drives text boxes by typing, pasting, menu, undo and code, and checks what the edit guard makes
 * of each change. A box's change callback notes the guard's depth and then calls the guard with
 * the box and its last good text. Text set while the guard is at work triggers the callback again,
 * so one edit causes several nested runs, and the tests compare their exact sequence. One fixture
 * has a single box for digits; the other has three boxes for names that share one guard.
 */
#include "shared/edit_guard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <vector>

#include "shared/beep.h"
#include "shared/text_box.h"
#include "tests/test_support.h"

namespace {

using Edit = std::function<void(TextBox*)>;

// The text is given apart from the key, so that a control combination can carry its control
// character: Ctrl+V sends 0x16, since V is the 22nd letter.
void click(QWidget* widget, Qt::Key key, const QString& text,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, widget, key, text, modifiers);
}

// Returns the edit instead of doing it, so a case table can hold it. The text is captured by copy
// because the edit runs after this call has ended.
Edit type(const QString& text) {
    return [text](TextBox* box) { QTest::keyClicks(box, text); };
}

Edit key(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [=](TextBox* box) { click(box, key, text, modifiers); };
}

// These constants are built before main() and so before any application object exists. That works
// because they hold only key codes and text and touch a box only when called.
const Edit kBackspace = key(Qt::Key_Backspace, "\b");
const Edit kDelete = key(Qt::Key_Delete, QString(QChar(0x7f)));
const Edit kCut = key(Qt::Key_X, QString(QChar(0x18)), Qt::ControlModifier);

// Ctrl+V as X11 delivers it.
Edit paste(const QString& clip) {
    // The clipboard is filled when the edit runs, not when it is built. All the cases of a table
    // are built before the first one runs, so filling it earlier would leave the last clip for all
    // of them.
    return [clip](TextBox* box) {
        QGuiApplication::clipboard()->setText(clip);
        click(box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    };
}

// Ctrl+V as QTest::keyClick sends it.
Edit pasteByKeyClick(const QString& clip) {
    return [clip](TextBox* box) {
        QGuiApplication::clipboard()->setText(clip);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };
}

// The Paste entry of the box's own context menu.
Edit pasteFromMenu(const QString& clip) {
    return [clip](TextBox* box) { pasteFromContextMenu(box, clip); };
}

Edit setFromCode(const QString& text) {
    return [text](TextBox* box) { box->setBoxText(text); };
}

// One change by the user or by code, and what the guard must leave: the box's text (which is
// also its last good text afterwards), the caret, and the depth at which each of its runs
// started, in the order they ran.
struct GuardCase {
    // A selLength of 0 puts a plain caret at selStart. An empty runDepths means that the edit must
    // not reach the guard at all.
    const char* name;
    QString start;
    int selStart;
    int selLength;
    Edit edit;
    QString want;
    int caret;
    std::vector<int> runDepths;
};

// The ID box as the main window wires it: five characters, digits only.
class IdBoxTest : public ::testing::Test {
protected:
    // The box already exists here, made by its member initializer. The depth is noted before the
    // guard is called, so the outermost run is recorded as 0.
    IdBoxTest() {
        m_box->setMaxLength(5);
        m_box->change = [this] {
            m_runDepths.push_back(m_guard.depth());
            m_guard.change(*m_box, m_lastGood);
        };
        m_window.show();
        m_box->setFocus();
    }

    // Puts the last good text back at the first character that is not a digit.
    bool isdigits(const QString& text) {
        // Empty text passes, because the loop finds nothing to refuse; that lets the box be
        // cleared. Only 0 to 9 count, not the digits of other scripts. Setting the text on a
        // refusal fires the change callback again, inside the guard's run.
        for (QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                m_box->setBoxText(m_lastGood);
                return false;
            }
        }
        return true;
    }

    // The starting text goes through the guard like any other change and so becomes the last good
    // text. The caret is set after it, because setting text can move the caret, and the depths are
    // cleared last to drop the runs caused here.
    void start(const QString& text, int selStart, int selLength) {
        m_box->setBoxText(text);
        ASSERT_EQ(m_lastGood, text);
        if (selLength > 0)
            m_box->setSelection(selStart, selLength);
        else
            m_box->setCaret(selStart);
        m_runDepths.clear();
    }

    void check(const GuardCase& c) {
        SCOPED_TRACE(c.name);
        start(c.start, c.selStart, c.selLength);
        resetBeepCount();
        // runs() keeps counting over the fixture's life and start() has just added to it, so only
        // the difference belongs to the edit.
        const int runsBefore = m_guard.runs();
        c.edit(m_box);
        EXPECT_EQ(m_box->text(), c.want);
        EXPECT_EQ(m_lastGood, c.want);
        EXPECT_EQ(m_box->caret(), c.caret);
        EXPECT_FALSE(m_box->hasSelectedText());
        EXPECT_EQ(m_runDepths, c.runDepths);
        // The callback and the guard count separately, and both must arrive at the same number of
        // runs.
        EXPECT_EQ(m_guard.runs() - runsBefore, static_cast<int>(c.runDepths.size()));
        // The guard must be back at depth 0, or the next edit would look like a nested one. A
        // rejected change must not beep either.
        EXPECT_EQ(m_guard.depth(), 0);
        EXPECT_EQ(beepCount(), 0);
    }

    QWidget m_window;
    // The window owns the box and deletes it. m_window has to be declared first, because its
    // address is used here.
    TextBox* m_box = new TextBox(&m_window);
    QString m_lastGood;
    // isdigits() resets the box itself, so the guard's check has a side effect here, unlike the
    // pure check of the name boxes.
    EditGuard<qint32> m_guard{idBoxCharRule, [this](const QString& text) { return isdigits(text); },
                              false};
    std::vector<int> m_runDepths;
};

// A rejected change whose cleaned text equals the raw text runs the guard eight times, one
// whose cleaned text differs four times; an accepted one twice.
const std::vector<int> kIdRejectedAsTyped{0, 1, 2, 2, 1, 2, 2, 3};
// Cleaning includes upper-casing: 1a becomes 1A, which differs from the raw text, so it gives this
// shorter sequence, while a pasted 1A is already clean and gives the longer one.
const std::vector<int> kIdRejectedCleaned{0, 1, 2, 2};
const std::vector<int> kAccepted{0, 1};

TEST_F(IdBoxTest, ChangesEndAsTheGuardDecides) {
    // A refused change also restores the caret: pasting x over characters 1 and 2 of 12345 brings
    // the text back with the caret at 3, the end of the old selection. Spaces are dropped and
    // leading zeros kept, so "0 07" becomes 007. The full box takes no sixth character, hence no
    // run. Setting the text that the box already holds still runs the guard twice.
    const GuardCase cases[] = {
        {"paste 4 space 2 into the empty box", "", 0, 0, paste("4 2"), "42", 2, kAccepted},
        {"paste 1a between the sevens", "77", 1, 0, paste("1a"), "77", 1, kIdRejectedCleaned},
        {"paste 1A between the sevens", "77", 1, 0, paste("1A"), "77", 1, kIdRejectedAsTyped},
        {"paste digits after digits", "45", 2, 0, paste("123"), "45123", 5, kAccepted},
        {"paste x over a selection", "12345", 1, 2, paste("x"), "12345", 3, kIdRejectedCleaned},
        {"paste a minus over a selection", "12345", 1, 2, paste("-"), "12345", 3,
         kIdRejectedAsTyped},
        {"paste into a full box", "12345", 5, 0, paste("6"), "12345", 5, {}},
        {"paste tab, line breaks and spaces", "", 0, 0, paste("\t7\r\n8"), "78", 2, kAccepted},
        {"paste by Ctrl+V key click", "77", 1, 0, pasteByKeyClick("1A"), "77", 1,
         kIdRejectedAsTyped},
        {"paste from the context menu", "77", 1, 0, pasteFromMenu("1a"), "77", 1,
         kIdRejectedCleaned},
        {"type digits", "", 0, 0, type("123"), "123", 3, {0, 1, 0, 1, 0, 1}},
        {"type a letter", "12", 1, 0, type("a"), "12", 1, kIdRejectedCleaned},
        {"delete the 1 of 105", "105", 0, 0, kDelete, "05", 0, kAccepted},
        {"backspace the 1 of 105", "105", 1, 0, kBackspace, "05", 0, kAccepted},
        {"emptied from code", "42", 1, 0, setFromCode(""), "", 0, kAccepted},
        {"set from code with a space", "", 0, 0, setFromCode("0 07"), "007", 3, kAccepted},
        {"set from code with a letter", "42", 0, 0, setFromCode("12a"), "42", 2,
         kIdRejectedCleaned},
        {"set from code with a minus", "42", 0, 0, setFromCode("1-2"), "42", 2, kIdRejectedAsTyped},
        {"set from code to the text it holds", "42", 1, 0, setFromCode("42"), "42", 1, kAccepted},
    };
    for (const GuardCase& c : cases) check(c);
}

TEST_F(IdBoxTest, UndoAfterAnAcceptedPaste) {
    start("3", 1, 0);
    paste("12")(m_box);
    ASSERT_EQ(m_box->text(), "312");
    // One undo must take back the whole paste, and it passes through the guard too, so the last
    // good text returns to 3 together with the box. 0x1a is Ctrl+Z, the 26th letter.
    click(m_box, Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier);
    EXPECT_EQ(m_box->text(), "3");
    EXPECT_EQ(m_lastGood, "3");
    EXPECT_EQ(m_box->caret(), 1);
}

// The three name boxes of the entry window: one guard, one last good text each.
class NameBoxTest : public ::testing::Test {
protected:
    NameBoxTest() {
        auto* layout = new QVBoxLayout(&m_window);
        for (int i = 0; i < 3; ++i) {
            auto* box = new TextBox(&m_window);
            box->setObjectName(QStringLiteral("Box_%1").arg(i));
            // Stands in for the entry window's key filter, which upper-cases typed characters.
            box->keyPress = [](int& code) {
                // Codes below 32 are control keys such as Backspace (8) and must pass unchanged. A
                // typed b, code 98, becomes B, 66, before it reaches the box.
                if (code >= 32) code = QChar(code).toUpper().unicode();
            };
            // i is captured by value because the callback outlives the loop. It ties each box to
            // its own last good text, while the guard and the list of depths are shared.
            box->change = [this, i] {
                m_runDepths.push_back(m_guard.depth());
                m_guard.change(*m_box[i], m_lastGood[i]);
            };
            layout->addWidget(box);
            m_box[i] = box;
        }
        m_window.show();
        m_box[0]->setFocus();
    }

    // Only answers and does not touch a box, so putting the old text back is left to the guard.
    // Small letters are refused, so text has to be upper-cased before it comes here; empty text
    // passes.
    static bool isnamechars(const QString& text) {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u != ' ' && u != '\'' && u != '(' && u != ')' && u != '-' && u != '.' &&
                (u < 'A' || u > 'Z'))
                return false;
        }
        return true;
    }

    // Works like the ID box's start(), for box i. It does not move the focus, and the edits send
    // their events straight to the box they are given.
    void start(int i, const QString& text, int selStart, int selLength) {
        m_box[i]->setBoxText(text);
        ASSERT_EQ(m_lastGood[i], text);
        if (selLength > 0)
            m_box[i]->setSelection(selStart, selLength);
        else
            m_box[i]->setCaret(selStart);
        m_runDepths.clear();
    }

    QWidget m_window;
    std::array<TextBox*, 3> m_box{};
    // One slot more than there are boxes; the last belongs to none of them and must stay empty.
    std::array<QString, 4> m_lastGood;
    // The 16-bit type bounds the positions this guard can handle, which the test of the longest
    // text checks at its limit.
    EditGuard<qint16> m_guard{nameBoxCharRule, isnamechars, true};
    std::vector<int> m_runDepths;
};

// Rejected changes here run four times (cleaned text equal to the raw text) or three.
const std::vector<int> kNameRejectedAsTyped{0, 1, 2, 3};
// A pasted abc1 is cleaned to ABC1, which differs from the raw text, and takes three runs; a typed
// 5 is not altered by cleaning and takes four.
const std::vector<int> kNameRejectedCleaned{0, 1, 2};

TEST_F(NameBoxTest, ChangesEndAsTheGuardDecides) {
    const QString acuteE(QChar(0xe9));
    // Spaces at the start are removed but kept inside and at the end, so deleting BOLD from "BOLD
    // RULER" leaves RULER with the caret at 0. A pasted CR LF gives one space, as the CR becomes a
    // space and the LF is dropped. Typing bold makes four separate accepted changes, each with
    // runs at depths 0 and 1.
    const GuardCase cases[] = {
        {"type bold", "", 0, 0, type("bold"), "BOLD", 4, {0, 1, 0, 1, 0, 1, 0, 1}},
        {"type a digit", "AB", 1, 0, type("5"), "AB", 1, kNameRejectedAsTyped},
        {"type a comma", "AB", 1, 0, key(Qt::Key_Comma, ","), "AB", 1, kNameRejectedAsTyped},
        {"type a slash", "AB", 2, 0, key(Qt::Key_Slash, "/"), "AB", 2, kNameRejectedAsTyped},
        {"type an accented letter", "AB", 1, 0, key(Qt::Key_Eacute, acuteE), "AB", 1,
         kNameRejectedAsTyped},
        {"type a space at the start", "AB", 0, 0, type(" "), "AB", 0, kAccepted},
        {"type a space at the end", "AB", 2, 0, type(" "), "AB ", 3, kAccepted},
        {"type a second space inside", "A B", 2, 0, type(" "), "A  B", 3, kAccepted},
        {"type a digit over a selection", "BOLD RULER", 0, 4, type("7"), "BOLD RULER", 4,
         kNameRejectedAsTyped},
        {"paste A tab B", "", 0, 0, paste("A\tB"), "A B", 3, kAccepted},
        {"paste A CR LF B", "", 0, 0, paste("A\r\nB"), "A B", 3, kAccepted},
        {"paste two spaces and a name", "", 0, 0, paste("  NAME"), "NAME", 4, kAccepted},
        {"paste a lower-case name", "", 0, 0, paste("o'brien-smith (ire)."), "O'BRIEN-SMITH (IRE).",
         20, kAccepted},
        {"paste letters and a digit into a name", "BOLD", 2, 0, paste("abc1"), "BOLD", 2,
         kNameRejectedCleaned},
        {"paste a digit into a name", "BOLD", 2, 0, paste("1"), "BOLD", 2, kNameRejectedAsTyped},
        {"paste over a selection", "BOLD RULER", 5, 5, paste("x9"), "BOLD RULER", 10,
         kNameRejectedCleaned},
        {"paste by Ctrl+V key click", "BOLD", 2, 0, pasteByKeyClick("x1"), "BOLD", 2,
         kNameRejectedCleaned},
        {"paste from the context menu", "BOLD", 2, 0, pasteFromMenu("x1"), "BOLD", 2,
         kNameRejectedCleaned},
        {"delete the first word", "BOLD RULER", 0, 4, kDelete, "RULER", 0, kAccepted},
        {"backspace the first word", "BOLD RULER", 0, 4, kBackspace, "RULER", 0, kAccepted},
        {"cut the first word", "BOLD RULER", 0, 4, kCut, "RULER", 0, kAccepted},
        {"delete the letter before a space", "A B", 0, 0, kDelete, "B", 0, kAccepted},
        {"set from code in lower case", "", 0, 0, setFromCode("abc"), "ABC", 3, kAccepted},
        {"emptied from code", "BOLD", 2, 0, setFromCode(""), "", 0, kAccepted},
    };
    // The cases run one after another in the first box; start() sets text, caret and last good
    // text anew, so no case depends on the one before.
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(0, c.start, c.selStart, c.selLength);
        resetBeepCount();
        const int runsBefore = m_guard.runs();
        c.edit(m_box[0]);
        EXPECT_EQ(m_box[0]->text(), c.want);
        EXPECT_EQ(m_lastGood[0], c.want);
        EXPECT_EQ(m_box[0]->caret(), c.caret);
        EXPECT_FALSE(m_box[0]->hasSelectedText());
        EXPECT_EQ(m_runDepths, c.runDepths);
        EXPECT_EQ(m_guard.runs() - runsBefore, static_cast<int>(c.runDepths.size()));
        EXPECT_EQ(m_guard.depth(), 0);
        EXPECT_EQ(beepCount(), 0);
    }
}

TEST_F(NameBoxTest, UndoAfterTypedName) {
    start(0, "", 0, 0);
    type("bold")(m_box[0]);
    ASSERT_EQ(m_box[0]->text(), "BOLD");
    // A single undo takes back all four typed letters, and the last good text has to follow the
    // box to empty.
    click(m_box[0], Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier);
    EXPECT_EQ(m_box[0]->text(), "");
    EXPECT_EQ(m_lastGood[0], "");
}

TEST_F(NameBoxTest, AChangeInOneBoxLeavesTheOthersAlone) {
    start(0, "BOLD", 4, 0);
    start(2, "RULER", 5, 0);
    start(1, "NASRULLAH", 3, 0);
    // The refused paste must leave the caret at 3, because the next paste relies on it: x goes in
    // after NAS and gives NASXRULLAH.
    paste("x1")(m_box[1]);
    EXPECT_EQ(m_box[1]->text(), "NASRULLAH");
    EXPECT_EQ(m_box[1]->caret(), 3);
    paste("x")(m_box[1]);
    EXPECT_EQ(m_box[1]->text(), "NASXRULLAH");
    EXPECT_EQ(m_lastGood[1], "NASXRULLAH");
    EXPECT_EQ(m_box[0]->text(), "BOLD");
    EXPECT_EQ(m_lastGood[0], "BOLD");
    EXPECT_EQ(m_box[2]->text(), "RULER");
    EXPECT_EQ(m_lastGood[2], "RULER");
    // The slot without a box must not have been written.
    EXPECT_EQ(m_lastGood[3], "");
}

// The 16-bit numbers of the name boxes cover the longest text a box can hold.
TEST_F(NameBoxTest, LongestTextKeepsItsCaret) {
    const int limit = m_box[0]->maxLength();
    ASSERT_EQ(limit, 32767);
    // The text fills the box: one space and 32766 letters make 32767 characters, the largest
    // 16-bit signed number. Removing the leading space leaves 32766, and the caret must end there
    // without overflowing.
    m_box[0]->setBoxText(QLatin1Char(' ') + QString(limit - 1, QLatin1Char('a')));
    EXPECT_EQ(m_box[0]->text(), QString(limit - 1, QLatin1Char('A')));
    EXPECT_EQ(m_box[0]->caret(), limit - 1);
    m_box[0]->setCaret(limit - 1);
    // The 1 still fits as character 32767, so the guard really runs and has to refuse it,
    // restoring a caret close to the limit of its type.
    type("1")(m_box[0]);
    EXPECT_EQ(m_box[0]->text(), QString(limit - 1, QLatin1Char('A')));
    EXPECT_EQ(m_box[0]->caret(), limit - 1);
}

// -1 can stand for a dropped character because no character code is negative; 0 could not, since
// the rules keep character 0.
struct RuleCase {
    char16_t in;
    int id;    // what the ID box keeps, or -1 when it drops the character
    int name;  // the same for the name boxes
};

TEST(CharRules, DropAndReplace) {
    // The rules only drop or replace characters and do not judge them: a and 0xe9 pass both
    // unchanged, and refusing or upper-casing them happens later. They differ at 13 and 10, where
    // the name rule turns the first into a space and drops the second.
    const RuleCase cases[] = {
        {9, -1, ' '},    {10, -1, -1},       {13, -1, ' '}, {32, -1, ' '}, {'7', '7', '7'},
        {'a', 'a', 'a'}, {0xe9, 0xe9, 0xe9}, {0, 0, 0},     {11, 11, 11},
    };
    for (const RuleCase& c : cases) {
        // An empty optional means that the character is dropped.
        const std::optional<QChar> id = idBoxCharRule(QChar(c.in));
        const std::optional<QChar> name = nameBoxCharRule(QChar(c.in));
        EXPECT_EQ(id ? id->unicode() : -1, c.id) << "code " << int(c.in);
        EXPECT_EQ(name ? name->unicode() : -1, c.name) << "code " << int(c.in);
    }
}

}  // namespace
