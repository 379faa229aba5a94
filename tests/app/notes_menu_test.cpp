/*
 * Follows three horses, a mare, a colt and a filly, through marking and noting in one long test,
 * where each step builds on the marks left by those before. Actions are triggered on the main
 * window, the notes window and the find window, and the results are read back from the notes file,
 * the clipboard and the list models. Reading the file anew shows that a change was saved and not
 * merely displayed. The test ends with a second start on a damaged notes file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include "finder/find_window.h"
#include "notes/breeder_notes.h"
#include "notes/notes_window.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"

namespace {

// Compares the whole text, so "Note..." does not find "Notes...". Returns null when there is no
// such entry; the test checks its four names once after the start and then uses the result
// directly.
QAction* entry(QWidget* window, const QString& text) {
    for (QAction* action : window->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Marks and a note on the horse shown, through the right-click menu; F8 ends with them; F12 lists
// every note, filters, opens a horse in the main window and deletes.
TEST(NotesMenuTest, MarksNotesAndTheNotesWindow) {
    AppData data;
    // Has to happen before the start, so that the program reads and writes its settings inside the
    // temporary folder.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, data.dir.filePath("config"));
    data.writeAll();
    // Replaces the breeding file from writeAll(). The three sexes matter below: "Must breed" is
    // accepted for horses 1 and 3 and refused for the colt, horse 2.
    data.writeBreedingBytes(breedingRecord(1, "Mare") + breedingRecord(2, "Colt") +
                            breedingRecord(3, "Filly"));
    auto window = data.start();
    ASSERT_TRUE(window->started()) << data.startupMessage.toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kStateTimeoutMs));
    const QString notesFile = BreederNotes::fileIn(data.paths.dataDir);
    for (const char* text : {"Leave out", "Must breed", "Note...", "Notes..."})
        ASSERT_NE(entry(window.get(), text), nullptr) << text;

    // With no horse looked up there is nothing to mark, so a message opens instead, and the
    // refusal must not create a notes file.
    EXPECT_EQ(closeModalDuring([&] { entry(window.get(), "Leave out")->trigger(); }),
              "Notes|The main window shows no horse");
    EXPECT_FALSE(QFile::exists(notesFile));

    window->lookUp(1);
    entry(window.get(), "Leave out")->trigger();
    entry(window.get(), "Must breed")->trigger();
    EXPECT_TRUE(entry(window.get(), "Must breed")->isChecked());
    // The note dialog: the text is written once it closes with OK.
    EXPECT_TRUE(answerDuring<QInputDialog>([&] { entry(window.get(), "Note...")->trigger(); },
                                           [](QInputDialog* dialog) {
                                               dialog->setTextValue("keep her line");
                                               dialog->accept();
                                           }));
    // The horse's name is stored beside its marks, so the notes window can be checked for it
    // later.
    HorseNote note = BreederNotes::read(notesFile).horse(1);
    EXPECT_EQ(note.name, "Horse 1");
    EXPECT_TRUE(note.leftOut);
    EXPECT_TRUE(note.mustBreed);
    EXPECT_EQ(note.note, "keep her line");

    // The dialog took the focus; the keys work again once the window has it back.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    QTest::keyClick(window.get(), Qt::Key_F8);
    // Just the end is compared, as the text copied for the horse comes first.
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(
        "\nMarks: left out, must breed\nNote: keep her line\n"))
        << QApplication::clipboard()->text().toStdString();

    window->lookUp(2);
    // The tick belongs to the horse shown, so looking up another one must clear it.
    EXPECT_FALSE(entry(window.get(), "Must breed")->isChecked());
    EXPECT_EQ(closeModalDuring([&] { entry(window.get(), "Must breed")->trigger(); }),
              "Notes|Must breed is for mares and fillies: Horse 2 is a Colt");
    // trigger() flips a checkable action before its handler runs, so a refusal has to put the tick
    // back.
    EXPECT_FALSE(entry(window.get(), "Must breed")->isChecked());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    entry(window.get(), "Leave out")->trigger();
    QTest::keyClick(window.get(), Qt::Key_F8);
    // Without a note text the Note line is left out, and a horse with no marks, such as horse 3
    // below, gets no Marks line either.
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("\nMarks: left out\n"));
    window->lookUp(3);
    QTest::keyClick(window.get(), Qt::Key_F8);
    EXPECT_FALSE(QApplication::clipboard()->text().contains("Marks:"));

    // F12: both notes; the filter keeps the colt; Enter on a row shows that horse.
    QTest::keyClick(window.get(), Qt::Key_F12);
    auto* notes = window->findChild<NotesWindow*>();
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->isVisible());
    // Horse 3 has neither mark nor note yet, so it has no row.
    ASSERT_EQ(notes->proxy()->rowCount(), 2);
    EXPECT_EQ(noteFields(notes->model()->rows()[0]),
              (QStringList{"horse", "1", "Horse 1", "yes", "yes", "", "keep her line", "yes"}));
    QTest::keyClicks(notes->filterBox(), "no");
    ASSERT_EQ(notes->proxy()->rowCount(), 1);  // only Horse 2 has a "no" (must breed)
    EXPECT_EQ(notes->proxy()->index(0, 2).data().toString(), "Horse 2");
    // Row 0 of the filtered view is Horse 2, although it is the second note in the model; Enter
    // and Delete act on this current row.
    notes->table()->setCurrentIndex(notes->proxy()->index(0, 0));
    QTest::keyClick(notes->table(), Qt::Key_Return);
    EXPECT_EQ(window->chartBox(2)->toPlainText(), "Horse 2");
    // Saved for a person to look at; nothing compares the picture.
    notes->grab().save(shotFile("quorvane-notes-window.png"));

    // Delete removes the note from the file.
    QTest::keyClick(notes->table(), Qt::Key_Delete);
    // The filter is still on, so the view is empty while horse 1's note stays in the file, as the
    // next two checks show.
    EXPECT_EQ(notes->proxy()->rowCount(), 0);
    EXPECT_EQ(BreederNotes::read(notesFile).horses().count(2), 0u);
    EXPECT_EQ(BreederNotes::read(notesFile).horses().count(1), 1u);

    // Find (F3): a Note column, and a right-click on a row marks that horse.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kStateTimeoutMs));
    QTest::keyClick(window.get(), Qt::Key_F3);
    auto* finder = window->findChild<FindWindow*>();
    ASSERT_NE(finder, nullptr);
    QAbstractItemModel* found = finder->findList()->model();
    ASSERT_EQ(found->columnCount(), 7);
    EXPECT_EQ(found->headerData(6, Qt::Horizontal).toString(), "Note");
    // Unlike the notes window, the find list also holds horses without a note.
    ASSERT_EQ(found->rowCount(), 3);
    EXPECT_EQ(found->index(0, 6).data().toString(), "keep her line");
    QStringList menuEntries;
    // The signal is emitted by hand with a point inside the third row, so the menu should act on
    // horse 3 although the main window shows another horse.
    const QRect third = finder->findList()->visualRect(found->index(2, 1));
    EXPECT_TRUE(answerDuring<QMenu>(
        [&] { emit finder->findList()->customContextMenuRequested(third.center()); },
        [&](QMenu* menu) {
            // The texts are collected first, while the menu is open; close() then ends it, as
            // triggering an action from code does not.
            for (QAction* action : menu->actions()) menuEntries << action->text();
            for (QAction* action : menu->actions())
                if (action->text() == "Must breed") action->trigger();
            menu->close();
        }));
    EXPECT_EQ(menuEntries, (QStringList{"Leave out", "Must breed", "Note..."}));
    EXPECT_TRUE(BreederNotes::read(notesFile).horse(3).mustBreed);
    EXPECT_EQ(BreederNotes::read(notesFile).horse(3).name, "Horse 3");
    finder->grab().save(shotFile("quorvane-find-notes.png"));

    // A damaged notes file read by a new window: a mark is refused and the file stays.
    window.reset();
    // Valid JSON, but with a list under "horses" that the program does not accept. The first
    // window is already gone, so the new one has to read this file itself.
    writeFile(notesFile, "{\"horses\": []}");
    auto again = data.start();
    again->show();
    again->lookUp(1);
    const QString refused = closeModalDuring([&] { entry(again.get(), "Leave out")->trigger(); });
    EXPECT_TRUE(refused.startsWith("Notes|The notes are read-only")) << refused.toStdString();
    // A file that could not be read must stay byte for byte the same, since saving the mark would
    // overwrite it.
    EXPECT_EQ(readFile(notesFile), "{\"horses\": []}");
}

}  // namespace
