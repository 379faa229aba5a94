/*
 * Drives the find window and the copy key of a running main window with real key presses, on a
 * small breeding file whose figures can be worked out by hand. A fixture writes the data files,
 * starts the program on them and waits for the window to be active. The tests then look horses up
 * by name, replace a chunk file under open windows to see that the shared stud book is read again,
 * and hold the copied text and the shown figures against the command line's output for the same
 * data folder.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include "finder/find_window.h"
#include "shared/text_box.h"
#include "tests/app/app_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"

namespace {

// A horse whose seven ancestors are the given names (chart order), CRLF ended.
QByteArray horseWith(qint32 id, const QByteArray& name, const QByteArray& sex,
                     const QList<QByteArray>& a) {
    // The record lists the ancestors in another order than the chart: the sire's dam-sire, a[4],
    // comes before the sire's sire's sire, a[3], and the dam-sire, a[2], after both. Designated
    // initializers must keep the order of the struct's fields, so the indexes jump instead. The
    // list must hold seven names.
    return TestRecord{.id = QByteArray::number(id),
                      .name = name,
                      .age = "4",
                      .sex = sex,
                      .sire = a[0],
                      .siresSire = a[1],
                      .siresDamSire = a[4],
                      .siresSiresSire = a[3],
                      .damSire = a[2],
                      .damSiresSire = a[5],
                      .damsDamSire = a[6]}
        .bytes();
}

// The example chef rows; horses 1 to 3 with ancestors from them, then the usual test horses.
struct Stable {
    // The window is started from the data, so it is declared after it and destroyed before it.
    AppData data;
    StartedApp window;
    explicit Stable(const QByteArray& more = {}) {
        // The breeding file is replaced before the start, because the start cuts it into the
        // chunks that lookups read. Without more, it holds just these three horses. The byte C9 is
        // an accented E in Latin-1, which checks a name outside ASCII.
        data.writeAll();
        data.writeBreedingBytes(
            horseWith(1, "ZARIDOR", "Colt",
                      {"ALPHA", "BRAVO", "ECHO", "DELTA", "CHARLIE", "ALPHA", "BRAVO"}) +
            horseWith(2, "CAF\xC9 NOIR", "Filly",
                      {"DELTA (IRE)", "ECHO", "DELTA", "ALPHA", "BRAVO", "CHARLIE", "ECHO"}) +
            horseWith(3, "NOBODY'S CHILD", "Mare", {"N1", "N2", "N3", "N4", "N5", "N6", "N7"}) +
            more);
        window = data.start();
        window->show();
        window->activateWindow();
        // EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor. Function keys sent to a window that is not active may not reach its
        // shortcuts.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    }
    // Null until a find window has been opened.
    FindWindow* finder() const { return window->findChild<FindWindow*>(); }
    QString copied() {
        // Cleared first, so that a key press that copies nothing gives an empty text and not the
        // previous copy.
        QApplication::clipboard()->clear();
        QTest::keyClick(window.get(), Qt::Key_F8);
        return QApplication::clipboard()->text();
    }
};

// What the main window shows, in the form of the command line's JSON.
QJsonObject shownAsJson(const MainForm& w) {
    QJsonObject json;
    // In chart order, so that key k belongs to box k + 3.
    const char* keys[] = {"sire",         "siresSire",    "damSire",    "siresSiresSire",
                          "siresDamSire", "damSiresSire", "damsDamSire"};
    for (int k = 0; k < 7; ++k) json.insert(keys[k], w.chartBox(k + 3)->toPlainText());
    QJsonArray grid;
    for (int r = 0; r < 7; ++r) {
        QJsonArray row;
        for (int c = 0; c < 5; ++c) row.append(w.pt(5 * r + c)->text());
        grid.append(row);
    }
    json.insert("grid", grid);
    QJsonArray profile;
    // The window pads its numbers with spaces to line them up and the JSON does not, so the sums
    // and figures are trimmed. The grid cells above are compared as they stand.
    for (int c = 0; c < 5; ++c) profile.append(w.pt(35 + c)->text().trimmed());
    json.insert("profile", profile);
    // Cells 40 to 44, right after the five column sums.
    const char* figures[] = {"total", "cd", "di", "speed", "stamina"};
    for (int i = 0; i < 5; ++i) json.insert(figures[i], w.pt(40 + i)->text().trimmed());
    json.insert("name", w.chartBox(2)->toPlainText());
    return json;
}

}  // namespace

TEST(FindAndCopy, TheRightClickMenuHoldsBothEntries) {
    Stable s;
    QStringList entries;
    for (const QAction* a : s.window->actions())
        entries << a->text() + " " + a->shortcut().toString();
    EXPECT_TRUE(entries.contains("Find horse by name... F3")) << entries.join(", ").toStdString();
    EXPECT_TRUE(entries.contains("Copy pedigree and figures F8"))
        << entries.join(", ").toStdString();
    // With this policy Qt builds the right-click menu from the widget's own actions, so the list
    // checked above is what the menu shows.
    EXPECT_EQ(s.window->contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST(FindAndCopy, F3FindsAHorseByNameAndShowsItAsALookup) {
    Stable s;
    QTest::keyClick(s.window.get(), Qt::Key_F3);
    FindWindow* finder = s.finder();
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->isVisible());
    // Lower case and from the middle of the name: the search ignores case and does not need the
    // beginning.
    QTest::keyClicks(finder->findText(), "noi");
    ASSERT_EQ(finder->findList()->model()->rowCount(), 1);
    QTest::keyClick(finder->findText(), Qt::Key_Return);
    EXPECT_EQ(s.window->searchID()->text(), "2");
    EXPECT_EQ(s.window->chartBox(2)->toPlainText(), QString::fromLatin1("CAF\xC9 NOIR"));
    EXPECT_EQ(s.window->ageSex()->text(), " 4yo Filly");
    // The columns sum to 3, 2, 4, 12 and 3, so the quotient is (3 + 2 + 2) / (2 + 12 + 3) = 7 / 17
    // = 0.41, padded to five characters.
    EXPECT_EQ(s.window->pt(42)->text(), " 0.41");
}

// A new cut reads the names again.
TEST(FindAndCopy, TheNamesAreReadAgainAfterANewCut) {
    Stable s;
    QTest::keyClick(s.window.get(), Qt::Key_F3);
    FindWindow* finder = s.finder();
    ASSERT_NE(finder, nullptr);
    // No horse has this name yet. The text stays in the box, so the row that appears later comes
    // from the new book alone.
    finder->findText()->setText("renamed");
    EXPECT_EQ(finder->findList()->model()->rowCount(), 0);
    writeFile(s.data.paths.chunkFile(0),
              horseWith(1, "RENAMED", "Colt", {"A", "B", "C", "D", "E", "F", "G"}));
    // The kept book is given up before the signal, because open windows fetch their book again
    // when the signal arrives and could otherwise get the old names.
    s.window->workspace().books().replaced();
    emit s.window->workspace().bookReplaced();
    EXPECT_EQ(finder->findList()->model()->rowCount(), 1);
}

// No book is read at start-up; the added windows share one, and after a cut the open windows
// take the new one, read once.
TEST(FindAndCopy, OneStudBookServesEveryAddedWindow) {
    Stable s;
    EXPECT_EQ(s.window->workspace().books().builds(), 0);
    s.window->lookUp(3);
    for (const Qt::Key key : {Qt::Key_F3, Qt::Key_F6, Qt::Key_F7, Qt::Key_F9}) {
        // A window just opened may take the activation, so the main window is made active again
        // before the next key.
        QApplication::setActiveWindow(s.window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.window.get(), kStateTimeoutMs));
        QTest::keyClick(s.window.get(), key);
    }
    EXPECT_EQ(s.window->workspace().books().builds(), 1);
    ASSERT_NE(s.finder(), nullptr);
    EXPECT_EQ(s.finder()->findList()->model()->rowCount(), 3);
    writeFile(s.data.paths.chunkFile(0),
              horseWith(1, "RENAMED", "Colt", {"A", "B", "C", "D", "E", "F", "G"}));
    s.window->workspace().books().replaced();
    emit s.window->workspace().bookReplaced();
    // One more build for the whole set of open windows, not one for each.
    EXPECT_EQ(s.window->workspace().books().builds(), 2);
    EXPECT_EQ(s.finder()->findList()->model()->rowCount(), 1);
}

// Horse 100000 begins the lines of chunk 8; its ID is too long for the ID box.
TEST(FindAndCopy, ASixDigitHorseIsShownWithoutTheIdBox) {
    QByteArray filler;
    filler.reserve(79996 * 140);
    // With horses 1 to 3 this makes 79999 records, so the horse added below is the 80000th
    // although its ID is 100000.
    for (int n = 4; n <= 79999; ++n) filler += breedingRecord(n);
    Stable s(filler +
             horseWith(100000, "SIX DIGITS", "Horse", {"ALPHA", "A", "B", "C", "D", "E", "F"}));
    // Horse 2 has DELTA as sire and leaves the first cell empty, so the 8 checked below can only
    // come from the new horse.
    s.window->lookUp(2);
    QTest::keyClick(s.window.get(), Qt::Key_F3);
    FindWindow* finder = s.finder();
    ASSERT_NE(finder, nullptr);
    finder->findText()->setText("six digits");
    QTest::keyClick(finder->findText(), Qt::Key_Return);
    EXPECT_EQ(s.window->searchID()->text(), "");
    EXPECT_EQ(s.window->chartBox(2)->toPlainText(), "SIX DIGITS");
    EXPECT_EQ(s.window->pt(0)->text(), "8");
    // The ID box stays empty, yet the copy still carries the full ID.
    EXPECT_EQ(s.copied().section(u'\n', 0, 0), "100000 SIX DIGITS, 4yo Horse");
}

// F8 puts the chart and figures on the clipboard as plain text: the same text the command line
// writes for the horse or the mating.
TEST(FindAndCopy, F8CopiesWhatTheWindowShows) {
    Stable s;
    s.window->lookUp(1);
    const QString horse = s.copied();
    EXPECT_EQ(horse,
              "1 ZARIDOR, 4yo Colt\n"
              "                    Name        B   I   C   S   P\n"
              "Sire                ALPHA       8\n"
              "Sire's Sire         BRAVO           2   2\n"
              "Dam-Sire            ECHO                2       2\n"
              "Sire's Sire's Sire  DELTA                   2\n"
              "Sire's Dam-Sire     CHARLIE     1   1\n"
              "Dam-Sire's Sire     ALPHA       2\n"
              "Dam's Dam-Sire      BRAVO           1   1\n"
              "Quorvane Profile    11-4-5-2-2\n"
              "Total pts (max24)   24\n"
              "CD                  0.83\n"
              "DI                  2.69\n"
              "Speed               17.5\n"
              "Stamina             6.5\n"
              "Duplicates          1x3 ALPHA; 2x3 BRAVO\n");
    EXPECT_EQ(horse, runQuorvane({"--data", s.data.paths.dataDir, "show", "1"}).out);

    // The window is given the seven names, the command line only three in lower case, so it has to
    // find the other four and the spelling itself.
    s.window->showMating({"ALPHA", "BRAVO", "DELTA", "DELTA", "CHARLIE", "ECHO", "ECHO"});
    const QString foal = s.copied();
    EXPECT_TRUE(foal.startsWith("New Foal\n")) << foal.toStdString();
    EXPECT_EQ(foal,
              runQuorvane({"--data", s.data.paths.dataDir, "mate", "alpha", "delta", "echo"}).out);
}

// The command line's JSON of a horse holds what the main window shows for it.
TEST(FindAndCopy, ShowJsonEqualsTheMainWindow) {
    Stable s;
    for (int id : {1, 2, 3}) {
        s.window->lookUp(id);
        const CliRun run =
            runQuorvane({"--data", s.data.paths.dataDir, "show", QString::number(id), "--json"});
        ASSERT_EQ(run.status, 0) << id << run.err.toStdString();
        QJsonObject cli = QJsonDocument::fromJson(run.out.toUtf8()).object();
        const QJsonObject shown = shownAsJson(*s.window);
        // Goes through the keys the window can show, so further keys in the command line's JSON do
        // not fail the test.
        for (auto it = shown.begin(); it != shown.end(); ++it)
            EXPECT_EQ(cli[it.key()], it.value()) << id << " " << it.key().toStdString();
        EXPECT_EQ(" " + cli["age"].toString() + "yo " + cli["sex"].toString(),
                  s.window->ageSex()->text());
        // toInt gives 0 for a JSON string, so this also requires the ID to be written as a number.
        EXPECT_EQ(cli["id"].toInt(), id);
    }
}
