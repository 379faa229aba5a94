/*
 * Opens the entry window for a mating from the main window, fills its three name boxes and checks
 * the chart and figures that Submit writes back into the main window. Names travel from the boxes
 * through a key filter and a guard that keeps a last good text for each box; Submit then completes
 * the ancestors from the sire list on disk and scores them. The fixture wraps the ID box's change
 * handler to count Submits, and the expected cells are worked out by hand from the fixture's list.
 * The order of steps matters in many tests: counters are reset and loggers created only after the
 * set-up has made its own changes.
 */
#include "mating/sub_form.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "shared/beep.h"
#include "shared/colours.h"
#include "shared/text_box.h"
#include "shared/ui_metrics.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

// Compares only the family, pixel size and weight class that the tests set; a difference in, say,
// italics goes unnoticed.
bool sameFont(const QFont& a, const QFont& b) {
    return a.family() == b.family() && a.pixelSize() == b.pixelSize() && a.bold() == b.bold();
}

// Turns a list into standard strings so that a failed comparison prints readable names.
std::vector<std::string> toStd(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list) out.push_back(s.toStdString());
    return out;
}

// Records the pointer changes of the entry window and the main window, in order.
class CursorLog : public QObject {
public:
    // Keeps bare pointers and removes its filters in the destructor, so both windows must outlive
    // the log. The tests create it as a local variable after the lookup, which keeps earlier
    // pointer changes out of it.
    CursorLog(QWidget* entry, QWidget* main) : m_entry(entry), m_main(main) {
        entry->installEventFilter(this);
        main->installEventFilter(this);
    }
    ~CursorLog() override {
        m_entry->removeEventFilter(this);
        m_main->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends this event after the widget's cursor has changed, so the shape read here is the
        // new one. A shape other than the hourglass is logged as "normal".
        if (event->type() == QEvent::CursorChange) {
            auto* w = static_cast<QWidget*>(watched);
            log << QStringLiteral("%1 %2").arg(
                w == m_entry ? QStringLiteral("entry") : QStringLiteral("main"),
                w->cursor().shape() == Qt::WaitCursor ? QStringLiteral("wait")
                                                      : QStringLiteral("normal"));
        }
        // Returning false lets the event go on to the window, so logging does not alter its
        // behaviour.
        return false;
    }
    QStringList log;

private:
    QWidget* m_entry;
    QWidget* m_main;
};

// The hourglass on the entry window, then the main window, and back in the same order.
const QStringList kHourglassOnAndOff = {"entry wait", "main wait", "entry normal", "main normal"};

// The sire list of the fixture with the looked-up horse 3's sire and dam-sire in front.
const QByteArray kListWithHorse3 =
    "SIRE 3,ALPHA,BRAVO,CHARLIE\r\n"
    "DAMSIRE 3,DELTA,X,Y\r\n"
    "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
    "DELTA,ECHO,ALPHA,FOXTROT\r\n"
    "ECHO,ALPHA,BRAVO,CHARLIE\r\n";

// Starts the program on fresh data with the entry window already open. SetUp leaves showing the
// main window to the tests that need it on screen, such as those that move, close or picture it.
class SubFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.writeAll();
        window = data.start();
        ASSERT_TRUE(window && window->started());
        // The click has to come first, since the tests take the entry window from subForm() after
        // it and need it exposed before they send keys.
        window->HypoMate_Click();
        form = window->subForm();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form, kStateTimeoutMs));
        // Counts the changes of searchID from outside, that is, one per Submit.
        TextBox* id = window->searchID();
        // The handler may set the box's text itself and so call this function again from inside.
        // Only a call at nesting 0 is counted, while each call still reaches the window's own
        // handler, so the box works as usual.
        id->change = [this] {
            if (idNesting++ == 0) ++idChanges;
            window->searchID_Change();
            --idNesting;
        };
        resetBeepCount();
    }
    void TearDown() override {
        // The counters are declared after the window and end before it, so the counting handler
        // must not stay behind in the box. The replacement captures just the window pointer. The
        // window is null if the start failed.
        if (window) window->searchID()->change = [w = window.get()] { w->searchID_Change(); };
    }

    TextBox* box(int i) const { return form->box(i); }
    // Pastes through the real Ctrl+V path, as X11 delivers it.
    static void paste(TextBox* b, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::sendKeyEvent(QTest::Click, b, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    }
    // Ctrl and a letter with the control character as its text, as X11 delivers it.
    static void ctrlKey(TextBox* b, Qt::Key key) {
        // Control codes run from 1 for A, so Ctrl+C gives C - A + 1 = 3 and Ctrl+V gives 22. The
        // sum holds only for the keys A to Z.
        QTest::sendKeyEvent(QTest::Click, b, key, QString(QChar(key - Qt::Key_A + 1)),
                            Qt::ControlModifier);
    }
    void lookUp(const QString& id) {
        window->searchID()->setBoxText(id);
        window->GO_Click();
    }
    // Types the names key by key, so lower case passes through the filter and arrives in capitals.
    // Each box is emptied first, and an empty name sends no keys, which leaves that box empty.
    void enterNames(const QString& sire, const QString& damSire, const QString& damsDamSire) {
        const QString names[3] = {sire, damSire, damsDamSire};
        for (int i = 0; i < 3; ++i) {
            box(i)->setBoxText(QString());
            QTest::keyClicks(box(i), names[i]);
        }
    }
    // Chart boxes 2 to 9 in order, so entry k of the list is box k + 2: entry 0 is the foal's own
    // name and entry 1 the sire.
    QStringList chart() const {
        QStringList texts;
        for (int n = 2; n <= 9; ++n) texts << window->chartText(n);
        return texts;
    }
    // Reads all 45 cells. Cells 0 to 34 are seven ancestors of five columns in the order B, I, C,
    // S, P; 35 to 39 hold the column sums and 40 to 44 the derived figures.
    QStringList cells() const {
        QStringList texts;
        for (int i = 0; i < 45; ++i) texts << window->pt(i)->text();
        return texts;
    }

    AppData data;
    StartedApp window;
    SubForm* form = nullptr;
    int idChanges = 0;
    int idNesting = 0;
};

// The mating ALPHA x DELTA x ECHO through the fixture's sire list: ALPHA gives BRAVO, CHARLIE,
// DELTA; DELTA gives ECHO. Points by hand: Sire ALPHA B 8; Sire's Sire BRAVO I 2 C 2; Dam-Sire
// DELTA S 4; Sire's Sire's Sire DELTA S 2; Sire's Dam-Sire CHARLIE B 1 I 1; Dam-Sire's Sire and
// Dam's Dam-Sire ECHO C 1 P 1. Profile 9 3 4 6 2, total 24, Speed 14, Stamina 10,
// CD (2 * 7 - 3) / 24 = 0.458 -> 0.46, DI 1.4.
QStringList fullMatingCells() {
    // An ancestor in row r and column c has cell 5 * r + c, and row r belongs to chart box r + 3.
    // DELTA as dam-sire is row 2, and S is column 3, so its 4 points stand in cell 13. Cells
    // without points stay empty. Speed is 9 + 3 + 4 / 2 = 14 and Stamina 4 / 2 + 6 + 2 = 10; their
    // ratio is DI 1.4.
    QStringList pt;
    for (int i = 0; i < 45; ++i) pt << QString();
    const std::pair<int, const char*> written[] = {
        {0, "8"},      {6, "2"},      {7, "2"},      {13, "4"}, {18, "2"},   {20, "1"},
        {21, "1"},     {27, "1"},     {29, "1"},     {32, "1"}, {34, "1"},   {35, "9"},
        {36, "3"},     {37, "4"},     {38, "6"},     {39, "2"}, {40, " 24"}, {41, " 0.46"},
        {42, " 1.40"}, {43, " 14.0"}, {44, " 10.0"},
    };
    for (const auto& [i, text] : written) pt[i] = QLatin1String(text);
    return pt;
}

TEST_F(SubFormTest, WindowKind) {
    EXPECT_EQ(form->objectName().toStdString(), "SubForm");
    EXPECT_EQ(form->windowTitle().toStdString(), "Enter Lineage");
    EXPECT_EQ(form->parentWidget(), nullptr);  // no owner
    EXPECT_EQ(form->windowType(), Qt::Tool);   // not in the task bar
    EXPECT_EQ(form->windowModality(), Qt::NonModal);
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(form->minimumSize(), QSize(px(4185), px(1500)));
    EXPECT_EQ(form->maximumSize(), QSize(px(4185), px(1500)));
    EXPECT_TRUE(sameFont(form->font(), uiFont(QStringLiteral("Arial"), 8.25)));
}

TEST_F(SubFormTest, ControlsInPlaceAndCaptionsWhole) {
    const QFont boxFont = uiFont(QStringLiteral("MS Sans Serif"), 8.25);
    const QFont labelFont = uiFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    const QFont windowFont = uiFont(QStringLiteral("Arial"), 8.25);
    const QFont clearFont = uiFont(QStringLiteral("Arial"), 6.75);
    struct Control {
        const char* name;
        QRect rect;
        const char* text;
        QFont font;
    };
    const Control controls[] = {
        {"Box_0", twipsRect(120, 120, 2535, 285), "", boxFont},
        {"Label1", twipsRect(2760, 120, 615, 255), "Sire", labelFont},
        {"Box_1", twipsRect(120, 600, 2535, 285), "", boxFont},
        {"Label2", twipsRect(2760, 600, 855, 255), "Dam-Sire", labelFont},
        {"Box_2", twipsRect(120, 1080, 2535, 285), "", boxFont},
        {"Label3", twipsRect(2760, 1080, 1455, 255), "Dam's Dam-Sire", labelFont},
        {"Submit", twipsRect(3360, 120, 735, 375), "Submit", windowFont},
        {"SubClear", twipsRect(3600, 600, 495, 375), "Clear", clearFont},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* w = form->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.rect);
        EXPECT_TRUE(sameFont(w->font(), c.font));
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            text = button->text();
            // No button may be a default one, as Enter in a name box has its own handling and must
            // submit just once.
            EXPECT_FALSE(button->autoDefault());
            EXPECT_FALSE(button->isDefault());
        }
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            text = line->text();
            // 32767 is the limit a QLineEdit has by default, so a smaller value proves that the
            // box was given one of its own.
            EXPECT_LT(line->maxLength(), 32767);
        }
        EXPECT_EQ(text.toStdString(), c.text);
        // Every caption shows whole: inside its control and inside the window.
        const int advance = QFontMetrics(c.font).horizontalAdvance(text);
        // The width is measured with the expected font, which was compared with the control's font
        // above. The empty boxes have width 0 here and pass at once.
        EXPECT_LE(advance, w->width());
        EXPECT_LE(w->x() + advance, form->width());
    }
}

TEST_F(SubFormTest, FocusStartsInSireBoxAndTabsThroughFiveControls) {
    // QApplication::focusWidget() gives null until one of the program's windows is active, so the
    // test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, kStateTimeoutMs));
    EXPECT_EQ(QApplication::focusWidget(), box(0));
    const QWidget* order[] = {box(1), box(2), form->submitButton(), form->clearButton(), box(0)};
    // Each Tab goes to whichever control has the focus at that moment, so one wrong step shifts
    // the rest. The last step checks that the order wraps round to the sire box.
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(SubFormTest, EscDoesNothing) {
    QTest::keyClicks(box(0), QStringLiteral("bold"));
    QTest::keyClick(box(0), Qt::Key_Escape);
    // Sent to the window as well as to the box, because either of them could react to the key.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(box(0)->text().toStdString(), "BOLD");
    EXPECT_EQ(window->chartText(3), QString());  // Esc is no Submit
}

TEST_F(SubFormTest, KeyFilterCodes) {
    struct Case {
        int code;
        int after;
    };
    // The filter only changes letters to capitals. Digits and commas pass through it unchanged,
    // and it is the check after the change that refuses them. The capital of 0xFF lies outside
    // Latin-1, at 0x0178, and 0xDF has no single capital letter and so stays as it is.
    const Case cases[] = {
        {8, 8},     {3, 3},       {22, 22},     {24, 24},       {26, 26},
        {'a', 'A'}, {'z', 'Z'},   {'A', 'A'},   {'7', '7'},     {' ', ' '},
        {',', ','}, {'\'', '\''}, {0xE9, 0xC9}, {0xFF, 0x0178}, {0xDF, 0xDF},
    };
    box(0)->setBoxText(QStringLiteral("BOLD"));
    for (const Case& c : cases) {
        int code = c.code;
        form->Box_KeyPress(0, code);
        EXPECT_EQ(code, c.after) << "code " << c.code;
    }
    EXPECT_EQ(box(0)->text().toStdString(), "BOLD");  // the filter itself changes no text
    // Ctrl+A arrives as code 1. The filter selects the text itself and sets the code to 0, so that
    // nothing is left to insert.
    int ctrlA = 1;
    form->Box_KeyPress(0, ctrlA);
    EXPECT_EQ(ctrlA, 0);
    EXPECT_EQ(box(0)->selectedText().toStdString(), "BOLD");
    EXPECT_EQ(beepCount(), 0);
}

TEST_F(SubFormTest, IsNameChars) {
    // An empty text must count as valid, otherwise a box could never be emptied.
    EXPECT_TRUE(SubForm::isnamechars(QString()));
    EXPECT_TRUE(SubForm::isnamechars(QStringLiteral("O'BRIEN-SMITH (IRE) JR.")));
    // "@" and "[" stand directly before and after the capitals in ASCII, "`" and "{" around the
    // small letters, so a range that is off by one shows up. Each character is tried alone and
    // after "AB", which catches a check that looks only at the first one.
    for (const char* bad : {"a", "1", ",", "/", "\t", "_", "@", "[", "`", "{"}) {
        EXPECT_FALSE(SubForm::isnamechars(QLatin1String(bad))) << bad;
        EXPECT_FALSE(SubForm::isnamechars(QStringLiteral("AB") + QLatin1String(bad))) << bad;
    }
    // A capital with an accent is no name character either, which is why typing 0xE9 changes
    // nothing in NameBoxOutcomes even after it has become 0xC9.
    EXPECT_FALSE(SubForm::isnamechars(QString(QChar(0xC9))));
}

// Like the ID box's table row, but without a beep count: no outcome in a name box may beep, and
// this is checked once after all rows.
struct EditCase {
    const char* name;
    const char* start;  // the box's text before, accepted through the guard
    int caret;          // the caret before the action
    std::function<void(SubFormTest&, TextBox*)> action;
    const char* text;  // the box afterwards, and its last good text
    int caretAfter;
};

TEST_F(SubFormTest, NameBoxOutcomes) {
    auto typed = [](const char* keys) {
        return [keys](SubFormTest&, TextBox* b) { QTest::keyClicks(b, QLatin1String(keys)); };
    };
    auto pasted = [](const char* text) {
        return [text](SubFormTest&, TextBox* b) { paste(b, QLatin1String(text)); };
    };
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](SubFormTest&, TextBox* b) { QTest::keyClick(b, k, m); };
    };
    auto eAcute = [](SubFormTest&, TextBox* b) {
        QTest::sendKeyEvent(QTest::Click, b, Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier);
    };
    // Copies the range and the inner action, since the returned function runs after the parameters
    // are gone. The selection replaces the caret of the row, so those rows give the caret as 0.
    auto selectThen = [](int start, int length, std::function<void(SubFormTest&, TextBox*)> f) {
        return [=](SubFormTest& t, TextBox* b) {
            b->setSelection(start, length);
            f(t, b);
        };
    };
    // A refused edit over a selection puts the caret at the selection's end: with "OL" of "BOLD"
    // selected from 1 to 3, the result is "BOLD" with the caret at 3. Leading spaces never stay,
    // so removing "AB" from "AB CD" leaves "CD" and not " CD". A tab or a CR LF pair in a paste
    // becomes a single space, which is why "A\r\nB" ends as three characters.
    const EditCase cases[] = {
        {"typed b o l d", "", 0, typed("bold"), "BOLD", 4},
        {"typed digit", "BOLD", 2, typed("7"), "BOLD", 2},
        {"typed comma", "BOLD", 2, typed(","), "BOLD", 2},
        {"typed slash", "BOLD", 2, typed("/"), "BOLD", 2},
        {"typed accented letter", "BOLD", 2, eAcute, "BOLD", 2},
        {"digit typed over a selection", "BOLD", 0, selectThen(1, 2, typed("7")), "BOLD", 3},
        {"space typed at 0", "BOLD", 0, typed(" "), "BOLD", 0},
        {"space typed into empty box", "", 0, typed(" "), "", 0},
        {"space typed at the end stays", "BOLD", 4, typed(" "), "BOLD ", 5},
        {"two spaces inside stay", "AB", 1, typed("  "), "A  B", 3},
        {"paste lower case and punctuation", "", 0, pasted("o'brien-smith (ire)."),
         "O'BRIEN-SMITH (IRE).", 20},
        {"paste A tab B", "", 0, pasted("A\tB"), "A B", 3},
        {"paste A CR LF B", "", 0, pasted("A\r\nB"), "A B", 3},
        {"paste two leading spaces", "", 0, pasted("  bold"), "BOLD", 4},
        {"delete first word, not the space", "AB CD", 0, selectThen(0, 2, key(Qt::Key_Backspace)),
         "CD", 0},
        {"paste with a digit into a name", "BOLD", 2, pasted("x1"), "BOLD", 2},
        {"paste with a digit over a selection", "BOLD", 0, selectThen(1, 2, pasted("9")), "BOLD",
         3},
        {"Backspace", "BOLD", 4, key(Qt::Key_Backspace), "BOL", 3},
        {"End", "BOLD", 1, key(Qt::Key_End), "BOLD", 4},
        {"Shift+End", "BOLD", 1, key(Qt::Key_End, Qt::ShiftModifier), "BOLD", 4},
        {"Home", "BOLD", 3, key(Qt::Key_Home), "BOLD", 0},
        {"Shift+Home", "BOLD", 3, key(Qt::Key_Home, Qt::ShiftModifier), "BOLD", 0},
    };
    for (int i : {0, 1}) {
        TextBox* b = box(i);
        for (const EditCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in Box_" + std::to_string(i));
            // Goes through the guard and so makes the starting text the last good one, which a
            // refused action then falls back to.
            b->setBoxText(QLatin1String(c.start));
            b->setCursorPosition(c.caret);
            c.action(*this, b);
            EXPECT_EQ(b->text().toStdString(), c.text);
            EXPECT_EQ(b->cursorPosition(), c.caretAfter);
            EXPECT_FALSE(b->hasSelectedText());
            // A refused text must not be remembered, and an accepted one must be, so the last good
            // text equals the box in both cases.
            EXPECT_EQ(form->lastGoodText(i).toStdString(), c.text);
            EXPECT_EQ(form->guard().depth(), 0);
        }
    }
    // The count has run since SetUp, so this one check covers all rows in both boxes.
    EXPECT_EQ(beepCount(), 0);
}

TEST_F(SubFormTest, EditingKeysDoTheirUsualWork) {
    box(0)->setBoxText(QStringLiteral("BOLD"));
    box(0)->setCursorPosition(2);
    ctrlKey(box(0), Qt::Key_A);
    EXPECT_EQ(box(0)->selectedText().toStdString(), "BOLD");
    EXPECT_EQ(box(0)->text().toStdString(), "BOLD");
    ctrlKey(box(0), Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "BOLD");
    // Drops the selection and puts the caret at the end. Without it the paste would replace "BOLD"
    // by itself and the text would not double.
    QTest::keyClick(box(0), Qt::Key_End);
    ctrlKey(box(0), Qt::Key_V);
    EXPECT_EQ(box(0)->text().toStdString(), "BOLDBOLD");
    ctrlKey(box(0), Qt::Key_A);
    ctrlKey(box(0), Qt::Key_X);
    EXPECT_EQ(box(0)->text(), QString());
    EXPECT_EQ(form->lastGoodText(0), QString());
    // Undo changes the text through the guard too, so the last good text has to come back together
    // with the box.
    ctrlKey(box(0), Qt::Key_Z);
    EXPECT_EQ(box(0)->text().toStdString(), "BOLDBOLD");
    EXPECT_EQ(form->lastGoodText(0).toStdString(), "BOLDBOLD");
    EXPECT_EQ(beepCount(), 0);
}

TEST_F(SubFormTest, EnterInEachBoxSubmitsOnce) {
    enterNames(QStringLiteral("alpha"), QStringLiteral("delta"), QStringLiteral("echo  "));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The third name was typed with two spaces at its end. Submit takes them off, so the box
        // is compared with its trimmed text.
        const QString before = box(i)->text().trimmed();
        idChanges = 0;
        // Emptying the sire's chart box in each round makes the check below depend on this round's
        // Submit and not on an earlier one.
        window->setChartText(3, QString());
        QTest::keyClick(box(i), Qt::Key_Return);
        EXPECT_EQ(idChanges, 1);
        EXPECT_EQ(window->chartText(3).toStdString(), "ALPHA");
        EXPECT_EQ(box(i)->text(), before);
        EXPECT_EQ(form->lastGoodText(i), before);
    }
    EXPECT_EQ(window->chartText(9).toStdString(), "ECHO");
    EXPECT_EQ(toStd(cells()), toStd(fullMatingCells()));
    EXPECT_EQ(beepCount(), 0);
}

TEST_F(SubFormTest, ClearEmptiesBoxesOnly) {
    enterNames(QStringLiteral("alpha"), QStringLiteral("delta"), QStringLiteral("echo"));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    // Taken after Submit, so that the comparison is with a filled chart; with an empty one, a
    // Clear that wiped the main window would pass.
    const QStringList chartBefore = chart();
    const QStringList cellsBefore = cells();
    QTest::mouseClick(form->clearButton(), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box(i)->text(), QString()) << i;
        EXPECT_EQ(form->lastGoodText(i), QString()) << i;
    }
    EXPECT_EQ(toStd(chart()), toStd(chartBefore));
    EXPECT_EQ(toStd(cells()), toStd(cellsBefore));
    EXPECT_EQ(window->ageSex()->text().toStdString(), " New Foal");
}

TEST_F(SubFormTest, ChangeInOneBoxLeavesTheOthersAlone) {
    enterNames(QStringLiteral("alpha"), QString(), QStringLiteral("echo"));
    // Checks the last good texts besides the boxes, because a guard that mixed up its box numbers
    // could spoil only those.
    auto othersUnchanged = [this] {
        EXPECT_EQ(box(0)->text().toStdString(), "ALPHA");
        EXPECT_EQ(box(2)->text().toStdString(), "ECHO");
        EXPECT_EQ(form->lastGoodText(0).toStdString(), "ALPHA");
        EXPECT_EQ(form->lastGoodText(2).toStdString(), "ECHO");
    };
    QTest::keyClicks(box(1), QStringLiteral("d"));
    othersUnchanged();
    QTest::keyClicks(box(1), QStringLiteral("7"));
    othersUnchanged();
    // The paste is refused as a whole, its valid "x" included. The box therefore still holds "D",
    // and the next keys complete it to "DELTA".
    paste(box(1), QStringLiteral("x1"));
    othersUnchanged();
    QTest::keyClicks(box(1), QStringLiteral("elta"));
    othersUnchanged();
    EXPECT_EQ(box(1)->text().toStdString(), "DELTA");
    EXPECT_EQ(form->lastGoodText(1).toStdString(), "DELTA");
}

TEST_F(SubFormTest, CloseEmptiesBoxesWithoutTheGuardAndReopenKeepsLastGoodTexts) {
    QTest::keyClicks(box(0), QStringLiteral("bold"));
    QTest::keyClicks(box(2), QStringLiteral("ECHO"));  // typed as accepted: undo history kept
    // Moves the focus away from the first box, so that the focus check after reopening cannot pass
    // by chance.
    box(1)->setFocus();
    const int runs = form->guard().runs();
    form->close();
    EXPECT_FALSE(form->isVisible());
    // An unchanged run count shows that closing empties the boxes past the guard. That is why the
    // last good texts below still hold the old names.
    EXPECT_EQ(form->guard().runs(), runs);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box(i)->text(), QString()) << i;
    EXPECT_EQ(form->lastGoodText(0).toStdString(), "BOLD");
    EXPECT_EQ(form->lastGoodText(2).toStdString(), "ECHO");

    window->HypoMate_Click();
    EXPECT_EQ(window->subForm(), form);  // the same window object
    EXPECT_TRUE(form->isVisible());
    // Asks the window for its own focus control, which does not need the window to be active.
    EXPECT_EQ(form->focusWidget(), box(0));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box(i)->text(), QString()) << i;
    // The undo history went with the texts.
    ctrlKey(box(2), Qt::Key_Z);
    EXPECT_EQ(box(2)->text(), QString());
    // A rejected first change puts the name from before the close back.
    paste(box(0), QStringLiteral("1"));
    EXPECT_EQ(box(0)->text().toStdString(), "BOLD");
    EXPECT_EQ(box(0)->cursorPosition(), 4);
    // An accepted first change replaces it.
    QTest::keyClicks(box(2), QStringLiteral("d"));
    EXPECT_EQ(form->lastGoodText(2).toStdString(), "D");
}

TEST_F(SubFormTest, ReopenWhileOpenKeepsTheBoxes) {
    QTest::keyClicks(box(0), QStringLiteral("bold"));
    // The window is still open, so the click may only show it again; the emptying belongs to
    // closing.
    window->HypoMate_Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(box(0)->text().toStdString(), "BOLD");
}

TEST_F(SubFormTest, ClosingTheMainWindowClosesTheEntryWindow) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kStateTimeoutMs));
    window->HypoMate_Click();
    QTest::keyClicks(box(0), QStringLiteral("bold"));
    // The entry window has no parent, so Qt does not take it down together with the main window;
    // the main window's close has to do it. The empty box shows that the entry window was really
    // closed and not just hidden.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(box(0)->text(), QString());
}

TEST_F(SubFormTest, PlacedRelativeToTheMovedMainWindow) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kStateTimeoutMs));
    const QPoint offset(px(3060), px(5145));
    // Two different places, so that a fixed position on the screen cannot pass.
    for (const QPoint& to : {QPoint(137, 91), QPoint(20, 40)}) {
        window->move(to);
        // The window system may report the move after move() returns.
        WAIT_UNTIL(window->frameGeometry().topLeft() == to);
        form->move(0, 0);  // the user moved the entry window away
        QTest::mouseClick(window->hypoMate(), Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
        // The place is worked out again on each click, even while the entry window is already
        // open.
        EXPECT_EQ(form->frameGeometry().topLeft(), to + offset);
        EXPECT_EQ(form->size(), QSize(px(4185), px(1500)));
    }
}

TEST_F(SubFormTest, FullMatingThroughTheSireList) {
    lookUp(QStringLiteral("3"));
    ASSERT_EQ(window->chartText(3).toStdString(), "SIRE 3");
    // Fills each cell, so that those expected to be empty prove that Submit clears them and does
    // not merely skip them.
    for (int i = 0; i < 45; ++i) window->setPT(i, QStringLiteral("x"));
    // Typed but not looked up. Submit has to empty the box, and that single change is what
    // idChanges counts.
    window->searchID()->setBoxText(QStringLiteral("42"));
    enterNames(QStringLiteral("alpha"), QStringLiteral("delta"), QStringLiteral("echo"));
    // The lookup and the line above have changed the ID box as well, so the count starts again
    // here.
    idChanges = 0;
    CursorLog cursors(form, window.get());
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);

    // The first entry is the foal, which has no name. In the list's row for ALPHA, the second name
    // goes to the Sire's Sire, the third to the Sire's Dam-Sire and the fourth to the Sire's
    // Sire's Sire, so CHARLIE comes after DELTA here.
    const QStringList expectedChart = {"",      "ALPHA",   "BRAVO", "DELTA",
                                       "DELTA", "CHARLIE", "ECHO",  "ECHO"};
    EXPECT_EQ(toStd(chart()), toStd(expectedChart));
    EXPECT_EQ(toStd(cells()), toStd(fullMatingCells()));
    EXPECT_EQ(window->ageSex()->text().toStdString(), " New Foal");
    // Looked up as a colt (blue); the foal's boxes are pale yellow again.
    EXPECT_EQ(window->chartBox(2)->palette().color(QPalette::Base), kPaleYellow);
    EXPECT_EQ(window->ageSex()->palette().color(QPalette::Base), kPaleYellow);
    EXPECT_EQ(window->searchID()->text(), QString());
    EXPECT_EQ(window->lastGoodText(), QString());
    EXPECT_EQ(idChanges, 1);
    EXPECT_EQ(window->indicator()->text(), QString());
    EXPECT_EQ(toStd(cursors.log), toStd(kHourglassOnAndOff));

    // A second Submit with the same boxes gives the same chart and figures.
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    EXPECT_EQ(toStd(chart()), toStd(expectedChart));
    EXPECT_EQ(toStd(cells()), toStd(fullMatingCells()));
}

TEST_F(SubFormTest, EmptyBoxesKeepTheLookedUpNamesAndCompleteThemAgain) {
    data.writeSireList(kListWithHorse3);
    lookUp(QStringLiteral("3"));
    // The lookup gives the Sire's Sire its own name, which differs from the one in the list. The
    // ALPHA expected below therefore proves that Submit completes the chart again.
    ASSERT_EQ(window->chartText(4).toStdString(), "SIRESSIRE 3");
    ASSERT_EQ(window->chartBox(2)->palette().color(QPalette::Base), kMaleBlue);
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);

    // Kept: SIRE 3, DAMSIRE 3, DAMSDAMSIRE 3; completed: ALPHA, BRAVO, CHARLIE, DELTA.
    const QStringList expectedChart = {"",        "SIRE 3", "ALPHA", "DAMSIRE 3",
                                       "CHARLIE", "BRAVO",  "DELTA", "DAMSDAMSIRE 3"};
    EXPECT_EQ(toStd(chart()), toStd(expectedChart));
    // Sire's Sire ALPHA B 4; CHARLIE B 1 I 1; BRAVO I 1 C 1; DELTA S 2: profile 5 2 1 2 0.
    QStringList expected;
    for (int i = 0; i < 45; ++i) expected << QString();
    // SIRE 3, DAMSIRE 3 and DAMSDAMSIRE 3 score nothing, so their rows stay empty. In the sums a
    // zero is written out, as in cell 39, while a zero in an ancestor's row is left empty. Speed
    // is 5 + 2 + 1 / 2 = 7.5 and Stamina 1 / 2 + 2 = 2.5, which gives DI 3.00.
    const std::pair<int, const char*> written[] = {
        {5, "4"},      {15, "1"},     {16, "1"},     {21, "1"},     {22, "1"}, {28, "2"},
        {35, "5"},     {36, "2"},     {37, "1"},     {38, "2"},     {39, "0"}, {40, " 10"},
        {41, " 1.00"}, {42, " 3.00"}, {43, "  7.5"}, {44, "  2.5"},
    };
    for (const auto& [i, text] : written) expected[i] = QLatin1String(text);
    EXPECT_EQ(toStd(cells()), toStd(expected));
    EXPECT_EQ(window->chartBox(2)->palette().color(QPalette::Base), kPaleYellow);
    EXPECT_EQ(window->ageSex()->palette().color(QPalette::Base), kPaleYellow);
    EXPECT_EQ(window->ageSex()->text().toStdString(), " New Foal");
}

TEST_F(SubFormTest, OnlyDamSireAfterALookup) {
    data.writeSireList(kListWithHorse3);
    lookUp(QStringLiteral("3"));
    enterNames(QString(), QStringLiteral("echo"), QString());
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    // The sire's ancestors come from the list, not from the lookup.
    const QStringList expectedChart = {"",        "SIRE 3", "ALPHA", "ECHO",
                                       "CHARLIE", "BRAVO",  "ALPHA", "DAMSDAMSIRE 3"};
    EXPECT_EQ(toStd(chart()), toStd(expectedChart));
}

TEST_F(SubFormTest, TrailingSpacesRemovedOneChangeAtATime) {
    QTest::keyClicks(box(0), QStringLiteral("alpha   "));
    ASSERT_EQ(box(0)->text().toStdString(), "ALPHA   ");
    int outerChanges = 0;
    int nesting = 0;
    QStringList seen;
    // Notes the text at each outermost change and still runs the real handler. Changes that the
    // guard makes from inside a change are left out, so three spaces must give exactly three
    // entries.
    box(0)->change = [&] {
        if (nesting++ == 0) {
            ++outerChanges;
            seen << box(0)->text();
        }
        form->Box_Change(0);
        --nesting;
    };
    form->Submit_Click();
    // The handler above refers to local variables of this test, so it must leave the box before
    // they end.
    box(0)->change = [this] { form->Box_Change(0); };
    EXPECT_EQ(outerChanges, 3);
    EXPECT_EQ(toStd(seen), toStd({"ALPHA  ", "ALPHA ", "ALPHA"}));
    EXPECT_EQ(box(0)->text().toStdString(), "ALPHA");
    EXPECT_EQ(form->lastGoodText(0).toStdString(), "ALPHA");
    EXPECT_EQ(window->chartText(3).toStdString(), "ALPHA");
    EXPECT_EQ(window->pt(0)->text().toStdString(), "8");
}

TEST_F(SubFormTest, SireListGoneAtSubmitIsReportedAndTheFiguresStillComputed) {
    enterNames(QStringLiteral("alpha"), QStringLiteral("delta"), QStringLiteral("echo"));
    // Removed only after the program has started, so the failure happens when Submit reads the
    // list and not at the start.
    ASSERT_TRUE(QFile::remove(data.paths.sireListFile()));
    CursorLog cursors(form, window.get());
    // Submit blocks on its message box, so the helper has to close it while the call is running.
    // The text it returns has the title in front of a "|".
    const QString message = closeModalDuring([&] { form->Submit_Click(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("File Error|"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("QV_SireList"))) << message.toStdString();
    // Without the list only the three typed names remain. The other ancestors are emptied and add
    // no points.
    const QStringList expectedChart = {"", "ALPHA", "", "DELTA", "", "", "", "ECHO"};
    EXPECT_EQ(toStd(chart()), toStd(expectedChart));
    // ALPHA B 8, DELTA S 4, ECHO C 1 P 1: profile 8 0 1 4 1, Speed 8.5, Stamina 5.5,
    // CD (2 * 7 - 4) / 14 = 0.714 -> 0.71, DI 1.545 cut to 1.54.
    const std::pair<int, const char*> figures[] = {
        {0, "8"},      {13, "4"},     {32, "1"},     {34, "1"},     {40, " 14"},
        {41, " 0.71"}, {42, " 1.54"}, {43, "  8.5"}, {44, "  5.5"},
    };
    for (const auto& [i, text] : figures) EXPECT_EQ(window->pt(i)->text().toStdString(), text);
    EXPECT_EQ(window->searchID()->text(), QString());
    // The message box comes after the pointers are back; its blocking may repeat the normal one.
    EXPECT_EQ(toStd(cursors.log.mid(0, 4)), toStd(kHourglassOnAndOff));
    EXPECT_NE(form->cursor().shape(), Qt::WaitCursor);
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
    // With the list back, the next Submit completes the chart again.
    data.writeAll();
    // A failed read must not be remembered: the boxes still hold the names, and the same Submit
    // now gives the full result.
    form->Submit_Click();
    EXPECT_EQ(toStd(cells()), toStd(fullMatingCells()));
}

// Renders both windows after a mating when QUORVANE_SHOTS_DIR names a folder, for a look by eye.
TEST_F(SubFormTest, RendersBothWindows) {
    // The pictures go to QUORVANE_SHOTS_DIR when it is set, to a temporary folder otherwise.
    QTemporaryDir temporary;
    QString dir = qEnvironmentVariable("QUORVANE_SHOTS_DIR");
    if (dir.isEmpty()) dir = temporary.path();
    QDir().mkpath(dir);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kStateTimeoutMs));
    window->HypoMate_Click();
    enterNames(QStringLiteral("alpha"), QStringLiteral("delta"), QStringLiteral("echo (fr)"));
    // Submit fills the chart before it returns; grab() paints the windows as they are now.
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    const QImage main = window->grab().toImage();
    const QImage entry = form->grab().toImage();
    ASSERT_TRUE(main.save(dir + QStringLiteral("/main_window.png")));
    ASSERT_TRUE(entry.save(dir + QStringLiteral("/sub_form.png")));
    // grab() returns device pixels while size() is in logical ones, so on a scaled screen the two
    // differ by the ratio.
    EXPECT_EQ(entry.size(), form->size() * entry.devicePixelRatio());
    EXPECT_EQ(main.size(), window->size() * main.devicePixelRatio());
    // The pictures show the boxes' colours: the foal's box pale yellow, a sire-line box blue.
    const QPoint foal = window->chartBox(2)->geometry().center() + QPoint(0, -40);
    EXPECT_EQ(main.pixelColor(foal * main.devicePixelRatio()), QColor(242, 242, 193));
}

}  // namespace
