/*
 * Starts the program on a data folder written for the test and checks what the main window then
 * shows and does. The start-up tests damage or remove a data file between AppData::writeAll() and
 * AppData::start(), then read started() and the message kept in startupMessage. The window tests
 * share a fixture that starts on complete data and shows the window, then look controls up by
 * object name or through the window's accessors. Expected places, captions, colours and key
 * behaviour are written out here as literal values, so a change of layout or text in the program
 * has to be made in these tables too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "mating/sub_form.h"
#include "shared/colours.h"
#include "shared/text_box.h"
#include "shared/ui_metrics.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"

namespace {

// Reads the Active colour group, so the answer does not change when the window loses the focus. A
// disabled box paints from the Disabled group, which the colour test below reads by itself.
QColor baseOf(QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }

// ---- start-up

struct MissingCase {
    // True leaves the file that writeAll() wrote in place; false removes it before the start.
    bool chef, sires, breeding;
    const char* expectedFile;  // the file the message names; nullptr when start-up succeeds
};

// The files count in the order chef, sires, breeding, and the first one missing is the one named.
// With chef present and the other two gone, {true, false, false} expects QV_SireList, and
// breeding.txt goes unmentioned.
TEST(StartUp, MissingFileGivesOnlyTheFirstMessage) {
    const MissingCase cases[] = {
        {false, false, false, "ChefTable"},  {false, true, true, "ChefTable"},
        {true, false, false, "QV_SireList"}, {true, false, true, "QV_SireList"},
        {true, true, false, "breeding.txt"}, {true, true, true, nullptr},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chef " << c.chef << " sires " << c.sires << " breeding " << c.breeding);
        // A new data folder for each case, so neither removed files nor an earlier message carry
        // over into the next one.
        AppData data;
        data.writeAll();
        if (!c.chef) QFile::remove(data.paths.chefFile());
        if (!c.sires) QFile::remove(data.paths.sireListFile());
        if (!c.breeding) QFile::remove(data.paths.breedingFile());
        // The files must be gone before this call, as the start is what looks for them.
        auto window = data.start();
        if (c.expectedFile) {
            EXPECT_FALSE(window->started());
            // Two spaces follow the colon. The folder is turned to native separators and joined
            // with one, so the expected path matches on Windows as well.
            const QString expected = QStringLiteral("File Error|Missing file:  ") +
                                     QDir::toNativeSeparators(data.paths.dataDir) +
                                     QDir::separator() + QLatin1String(c.expectedFile);
            // Compared as std::string, which gtest prints as readable text when the two differ.
            EXPECT_EQ(data.startupMessage.toStdString(), expected.toStdString());
            // A failed start writes nothing.
            EXPECT_FALSE(QFile::exists(data.paths.stampFile()));
            EXPECT_FALSE(QDir(data.paths.chunkDir()).exists());
        } else {
            EXPECT_TRUE(window->started());
            EXPECT_EQ(data.startupMessage.toStdString(), "");
        }
    }
}

// A start that fails must not destroy what an earlier good one left behind. The breeding file is
// the last of the three to be reported, so this is the latest of the missing-file failures, and
// both old files must still hold the same bytes after it.
TEST(StartUp, MissingBreedingFileLeavesOldStampAndChunksAlone) {
    AppData data;
    data.writeAll();
    writeFile(data.paths.stampFile(), "old,");
    // The chunk folder has to be made by hand: writeAll() does not create it, as the test above
    // finds none after a failed start.
    QDir().mkpath(data.paths.chunkDir());
    writeFile(data.paths.chunkFile(0), "kept\r\n");
    QFile::remove(data.paths.breedingFile());
    auto window = data.start();
    EXPECT_FALSE(window->started());
    EXPECT_EQ(readFile(data.paths.stampFile()), QByteArray("old,"));
    EXPECT_EQ(readFile(data.paths.chunkFile(0)), QByteArray("kept\r\n"));
}

// The table needs 200 records: 199 stop the start, 200 are enough, and with 201 the last is
// ignored, since the table still holds 200.
TEST(StartUp, ChefRecordCounts) {
    struct Case {
        int records;
        bool starts;
    };
    for (const Case& c : {Case{199, false}, Case{200, true}, Case{201, true}}) {
        SCOPED_TRACE(c.records);
        AppData data;
        data.writeAll();
        // Replaces the chef file from writeAll(), so it has to come after it. The example rows
        // come first and filler rows make up the count.
        data.writeChef(exampleChefRows(), c.records);
        auto window = data.start();
        EXPECT_EQ(window->started(), c.starts);
        if (c.starts) {
            EXPECT_EQ(window->workspace().chefTable().size(), 200u);
            EXPECT_EQ(window->workspace().chefTable()[0].name.toStdString(), "ALPHA");
            // Filler names carry the zero-based index, so the 200th entry, at index 199, is UNUSED
            // 199.
            EXPECT_EQ(window->workspace().chefTable()[199].name.toStdString(), "UNUSED 199");
        } else {
            // Checks the title, the file and the needed count but leaves the rest of the wording
            // free.
            EXPECT_TRUE(data.startupMessage.startsWith(QStringLiteral("File Error|")));
            EXPECT_TRUE(data.startupMessage.contains(QStringLiteral("ChefTable")));
            EXPECT_TRUE(data.startupMessage.contains(QStringLiteral("200")));
        }
    }
}

// One field that is not a number is enough to stop the start. Records are counted from 1 in the
// message: five example rows come first, so the appended row is record 6.
TEST(StartUp, BadPointsFieldNamesFileAndRecord) {
    AppData data;
    data.writeAll();
    QStringList rows = exampleChefRows();
    rows.append(QStringLiteral("FOXTROT,1,x,0,0,0"));  // record 6
    data.writeChef(rows);
    auto window = data.start();
    EXPECT_FALSE(window->started());
    EXPECT_TRUE(data.startupMessage.startsWith(QStringLiteral("File Error|")));
    EXPECT_TRUE(data.startupMessage.contains(QStringLiteral("ChefTable")));
    EXPECT_TRUE(data.startupMessage.contains(QStringLiteral("6")))
        << data.startupMessage.toStdString();
}

// ---- the window

class MainWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT_ here makes gtest skip the test body, so the tests can use window without
    // checking that it started. The wait matters because focus and key tests need a window that is
    // really on the screen.
    void SetUp() override {
        data.writeAll();
        window = data.start();
        ASSERT_TRUE(window->started()) << data.startupMessage.toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kStateTimeoutMs));
    }
    // Records a failure itself when the widget is missing, so a bare call is already a complete
    // check. It uses EXPECT_ because ASSERT_ cannot be used in a function that returns a value;
    // the caller therefore still receives the null pointer.
    template <typename T>
    T* find(const QString& name) {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Declared before window, so it is destroyed after it: the data folder outlives the program
    // that works on it.
    AppData data;
    StartedApp window;
};

TEST_F(MainWindowTest, CaptionSizeAndFlags) {
    EXPECT_EQ(window->windowTitle().toStdString(), "QUORVANE v0.94(beta)");
    EXPECT_EQ(window->objectName().toStdString(), "MainForm");
    EXPECT_EQ(window->size(), QSize(px(7470), px(6855)));
    // Equal minimum and maximum sizes mean the user cannot resize the window, which goes with the
    // missing maximize button below.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(MainWindowTest, EveryControlInPlace) {
    struct Place {
        const char* name;
        int left, top, width, height;
    };
    // Neighbouring chart boxes overlap by 15 units, so their borders fall together: Text2 ends at
    // 360 + 1695 = 2055 while Text3 starts at 2040. Text6 ends at 7095, past Frame1's width of
    // 6975 but inside its right edge at 240 + 6975 = 7215, so boxes and frame are measured from
    // the same origin.
    const Place places[] = {
        {"Frame1", 240, 120, 6975, 4215},     {"Text2", 360, 360, 1695, 3855},
        {"AgeSex", 400, 2280, 1215, 375},     {"Text3", 2040, 360, 1695, 1935},
        {"Text11", 2040, 2280, 1695, 1935},   {"Text4", 3720, 360, 1695, 975},
        {"Text10", 3720, 1320, 1695, 975},    {"Text5", 3720, 2280, 1695, 975},
        {"Text17", 3720, 3240, 1695, 975},    {"Text6", 5400, 360, 1695, 495},
        {"Text12", 5400, 840, 1695, 495},     {"Text7", 5400, 1320, 1695, 495},
        {"Text15", 5400, 1800, 1695, 495},    {"Text8", 5400, 2280, 1695, 495},
        {"Text14", 5400, 2760, 1695, 495},    {"Text9", 5400, 3240, 1695, 495},
        {"Text13", 5400, 3720, 1695, 495},    {"PT_0", 1800, 4920, 135, 195},
        {"PT_34", 2760, 6360, 135, 195},      {"PT_12", 2280, 5400, 135, 195},
        {"PT_35", 5280, 4500, 255, 195},      {"PT_39", 6720, 4500, 255, 195},
        {"PT_40", 5075, 4920, 375, 195},      {"PT_41", 5040, 5280, 615, 195},
        {"PT_42", 5040, 5640, 495, 195},      {"PT_43", 5040, 6000, 495, 195},
        {"PT_44", 5040, 6360, 495, 195},      {"Text16_0", 360, 5400, 1215, 195},
        {"Text16_1", 360, 4920, 1215, 195},   {"Text16_6", 360, 6120, 1215, 195},
        {"Text16_7", 1800, 4600, 1095, 195},  {"Text16_8", 2070, 4600, 135, 195},
        {"Text16_9", 3240, 4500, 1695, 270},  {"Text16_10", 3480, 4920, 1215, 195},
        {"Text16_13", 4080, 6360, 615, 195},  {"Text16_14", 4080, 6000, 615, 195},
        {"Label1", 5880, 5200, 1215, 255},    {"searchID", 5880, 5520, 615, 285},
        {"GO", 6600, 5490, 495, 375},         {"HypoMate", 6000, 4920, 855, 255},
        {"indicator", 5880, 6240, 1300, 255}, {"Frame10", 5745, 6000, 1470, 615},
    };
    for (const Place& p : places) {
        QWidget* w = find<QWidget>(QLatin1String(p.name));
        // find() has already recorded the failure; going on lets one run report the other
        // misplaced controls too.
        if (!w) continue;
        EXPECT_EQ(w->geometry(), twipsRect(p.left, p.top, p.width, p.height)) << p.name;
    }
    // The table above holds a selection of the numbered fields; these loops check that the whole
    // series exist, whatever their place.
    for (int i = 0; i < 45; ++i) find<QLineEdit>(QStringLiteral("PT_%1").arg(i));
    for (int i = 0; i < 15; ++i) find<QLineEdit>(QStringLiteral("Text16_%1").arg(i));
    for (int i = 1; i <= 4; ++i) find<QWidget>(QStringLiteral("Line%1").arg(i));
}

TEST_F(MainWindowTest, ColoursAndStates) {
    EXPECT_EQ(baseOf(window->chartBox(2)), kPaleYellow);
    EXPECT_EQ(baseOf(window->ageSex()), kPaleYellow);
    for (int n = 3; n <= 9; ++n) {
        EXPECT_EQ(baseOf(window->chartBox(n)), kMaleBlue) << n;
        EXPECT_TRUE(window->chartBox(n)->isReadOnly()) << n;
    }
    // 16 is left out because the Text16 names belong to the row of captions, Text16_0 to
    // Text16_14.
    for (int n : {10, 11, 12, 13, 14, 15, 17}) {
        auto* pink = find<QLineEdit>(QStringLiteral("Text%1").arg(n));
        ASSERT_NE(pink, nullptr);
        EXPECT_FALSE(pink->isEnabled()) << n;
        // Disabled, yet still pink.
        EXPECT_EQ(pink->palette().color(QPalette::Disabled, QPalette::Base), kFemalePink) << n;
        EXPECT_EQ(pink->text(), QString()) << n;
        EXPECT_EQ(pink->focusPolicy(), Qt::NoFocus) << n;
    }
    // Taken from the running application's palette, so the fields must blend into the window under
    // whichever style is in use.
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(baseOf(window->pt(i)), face) << i;
        EXPECT_TRUE(window->pt(i)->isReadOnly()) << i;
        EXPECT_FALSE(window->pt(i)->hasFrame()) << i;
        // Fields 0 to 34 are plain and 35 to 44 bold.
        EXPECT_EQ(window->pt(i)->font().bold(), i >= 35) << i;
    }
    EXPECT_EQ(baseOf(window->indicator()), face);
    EXPECT_FALSE(window->indicator()->isReadOnly());
    EXPECT_TRUE(window->ageSex()->isReadOnly());
    EXPECT_FALSE(window->ageSex()->hasFrame());
}

TEST_F(MainWindowTest, CaptionTextsFontsAndAlignment) {
    struct Caption {
        int index;
        const char* text;
        bool bold;
        Qt::Alignment horizontal;
    };
    const Caption captions[] = {
        {0, "Dam-Sire", false, Qt::AlignLeft},
        {1, "Sire", false, Qt::AlignLeft},
        {2, "Sire's Sire", false, Qt::AlignLeft},
        {3, "Sire's Sire's Sire", false, Qt::AlignLeft},
        {4, "Sire's Dam-Sire", false, Qt::AlignLeft},
        {5, "Dam's Dam-Sire", false, Qt::AlignLeft},
        {6, "Dam-Sire's Sire", false, Qt::AlignLeft},
        {7, "B      C  S  P", true, Qt::AlignLeft},
        {8, "I", true, Qt::AlignLeft},
        {9, "Quorvane Profile", true, Qt::AlignRight},
        {10, "Total pts (max24)", false, Qt::AlignLeft},
        {11, "CD", true, Qt::AlignLeft},
        {12, "DI", true, Qt::AlignHCenter},
        {13, "Stamina", false, Qt::AlignRight},
        {14, "Speed", false, Qt::AlignRight},
    };
    for (const Caption& c : captions) {
        auto* box = find<QLineEdit>(QStringLiteral("Text16_%1").arg(c.index));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), c.text) << c.index;
        EXPECT_EQ(box->font().bold(), c.bold) << c.index;
        // alignment() also carries the vertical flag, so the horizontal part is masked out before
        // comparing.
        EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, c.horizontal) << c.index;
        EXPECT_TRUE(box->isReadOnly()) << c.index;
        // Every caption shows whole in its box.
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->width())
            << c.index;
    }
    EXPECT_EQ(find<QGroupBox>(QStringLiteral("Frame1"))->title().toStdString(), "Lineage");
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label1"))->text().toStdString(), "Enter Horse ID");
    EXPECT_EQ(window->goButton()->text().toStdString(), "GO");
    EXPECT_EQ(window->hypoMate()->text().toStdString(), "Hypo Mate");
    EXPECT_EQ(window->pt(41)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(window->pt(35)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(window->pt(40)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Three stops make the whole ring, and the third Tab returns to the search box, so no other field
// may accept the focus by Tab. Each key goes to the widget that holds the focus, so one wrong stop
// also upsets the steps after it.
TEST_F(MainWindowTest, TabOrderAndFocus) {
    EXPECT_EQ(QApplication::focusWidget(), window->searchID());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->goButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->hypoMate());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->searchID());
}

// Esc must reach the button from wherever the focus is, so it is pressed once in the search box
// and once on another button; the counter goes to 1, then 2.
TEST_F(MainWindowTest, EscClicksGo) {
    int clicks = 0;
    QObject::connect(window->goButton(), &QPushButton::clicked, [&] { ++clicks; });
    QTest::keyClick(window->searchID(), Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
    window->hypoMate()->setFocus();
    QTest::keyClick(window->hypoMate(), Qt::Key_Escape);
    EXPECT_EQ(clicks, 2);
}

// The ten are chart boxes 2 to 9, the age and sex box and the indicator. The 45 PT fields and the
// search box are filled as well, to show that clear() leaves them alone.
TEST_F(MainWindowTest, ClearEmptiesExactlyItsTenBoxes) {
    for (int n = 2; n <= 9; ++n) window->setChartText(n, QStringLiteral("NAME %1").arg(n));
    window->ageSex()->setText(QStringLiteral(" 3yo Colt"));
    window->indicator()->setText(QStringLiteral("X"));
    for (int i = 0; i < 45; ++i) window->setPT(i, QString::number(i % 10));
    window->searchID()->setBoxText(QStringLiteral("42"));
    window->clear();
    for (int n = 2; n <= 9; ++n) EXPECT_EQ(window->chartText(n), QString()) << n;
    EXPECT_EQ(window->ageSex()->text(), QString());
    EXPECT_EQ(window->indicator()->text(), QString());
    for (int i = 0; i < 45; ++i) EXPECT_EQ(window->pt(i)->text(), QString::number(i % 10)) << i;
    EXPECT_EQ(window->searchID()->text().toStdString(), "42");
}

// The limit also cuts text set by the program, not just typed text: 123456 becomes 12345 in fields
// 41 and 42. Field 43 is the contrast and keeps all six characters.
TEST_F(MainWindowTest, CdAndDiKeepFiveCharacters) {
    for (int i : {41, 42, 43}) window->setPT(i, QStringLiteral("123456"));
    EXPECT_EQ(window->pt(41)->text().toStdString(), "12345");
    EXPECT_EQ(window->pt(42)->text().toStdString(), "12345");
    EXPECT_EQ(window->pt(43)->text().toStdString(), "123456");
}

// The entry window does not exist until the first click. Closing the main window hides it without
// deleting it, which is why the pointer can still be used in the last line.
TEST_F(MainWindowTest, HypoMateOpensTheEntryWindow) {
    EXPECT_EQ(window->subForm(), nullptr);
    QTest::mouseClick(window->hypoMate(), Qt::LeftButton);
    ASSERT_NE(window->subForm(), nullptr);
    EXPECT_TRUE(window->subForm()->isVisible());
    window->close();
    EXPECT_FALSE(window->subForm()->isVisible());
}

}  // namespace
