/*
 * Builds the note menu for different horses and checks its entries, the changes they make and what
 * they report. Each test fills a QMenu through addNoteEntries, finds an entry by its text and
 * triggers it as a click would; the outcome then shows in the shared BreederNotes and in the
 * callback, which gets an empty text on success or the reason for a refusal. A menu takes its
 * ticks and entries from the notes as they are when it is filled, so a new one is made after a
 * change.
 */
#include "notes/note_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>

#include "notes/breeder_notes.h"
#include "tests/test_support.h"

namespace {

// The entries of menu as "text" or "[x] text" / "[ ] text" for a ticked or unticked mark.
QStringList entriesOf(const QMenu& menu) {
    // Separators are left out, so the lists compared hold the order of the entries but not their
    // grouping.
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        const QString tick = !action->isCheckable() ? QString()
                             : action->isChecked()  ? QStringLiteral("[x] ")
                                                    : QStringLiteral("[ ] ");
        texts << tick + action->text();
    }
    return texts;
}

// The text has to match exactly, dots included, as in "Note..."; without a match the result is
// null.
QAction* entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Horse 10 has a must-breed mark and a pin but is not left out, and STAR is left out, so ticked
// and unticked marks both occur.
std::shared_ptr<BreederNotes> notedNotes() {
    auto notes = std::make_shared<BreederNotes>();  // no file: changes are kept in memory only
    HorseNote pinned;
    pinned.name = "Harbour Parade";
    pinned.mustBreed = true;
    pinned.pin = "STAR";
    EXPECT_EQ(notes->setHorse(10, pinned), "");
    StallionNote out;
    out.leftOut = true;
    EXPECT_EQ(notes->setStallion("STAR", out), "");
    return notes;
}

TEST(NoteMenuTest, EntriesFollowTheSubjectAndTheNoteThatHolds) {
    // The third value of a subject brings Must breed and the pin entry, the fourth is the stallion
    // to pin to, and the fifth puts the name into the entries. In the first case the mare is
    // pinned to STAR while BOLD is on offer, and the entry is Unpin, not a second Pin. With the ID
    // 0 the note is looked up by the stallion's name.
    const struct {
        const char* what;
        NoteSubject subject;
        QStringList entries;
    } cases[] = {
        {"a pinned mare under her noted name",
         {10, "Harbour Parade", true, "BOLD", false},
         {"[ ] Leave out", "[x] Must breed", "Note...", "Unpin"}},
        {"the same ID renamed: the marks do not hold",
         {10, "New Filly", true, "BOLD", false},
         {"[ ] Leave out", "[ ] Must breed", "Note...", "Pin"}},
        {"a stallion of the book: no Must breed, nothing to pin to",
         {11, "Grey Colt", false, "", false},
         {"[ ] Leave out", "Note..."}},
        {"a sire-list stallion", {0, "STAR", false, "", false}, {"[x] Leave out", "Note..."}},
        {"a sire-list stallion by name",
         {0, "BOLD", false, "", true},
         {"[ ] Leave out BOLD", "Note on BOLD..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget parent;
        QMenu menu;
        addNoteEntries(&menu, &parent, notedNotes(), c.subject, [](const QString&) {});
        EXPECT_EQ(entriesOf(menu), c.entries);
    }
}

TEST(NoteMenuTest, EachEntryWritesItsChangeAndSaysSo) {
    QWidget parent;
    auto notes = notedNotes();
    QStringList problems;
    const auto changed = [&problems](const QString& problem) { problems << problem; };

    QMenu renamed;
    addNoteEntries(&renamed, &parent, notes, {10, "New Filly", true, "BOLD", false}, changed);
    // The subject offers BOLD, so that is the pin written, not the STAR noted for Harbour Parade.
    entry(renamed, "Pin")->trigger();
    // A mark made under a new name replaces the note of the old one.
    EXPECT_EQ(notes->horse(10).name, "New Filly");
    EXPECT_EQ(notes->horse(10).pin, "BOLD");
    // Must breed was set for Harbour Parade and does not hold for New Filly, so the new note
    // starts without it.
    EXPECT_FALSE(notes->horse(10).mustBreed);

    QMenu stallion;
    addNoteEntries(&stallion, &parent, notes, {0, "STAR", false, "", false}, changed);
    // STAR was left out and its entry ticked, so triggering it takes the mark away.
    entry(stallion, "Leave out")->trigger();
    EXPECT_FALSE(notes->stallion("STAR").leftOut);
    // A success is reported too, as an empty text, so whoever shows the notes learns of each
    // change.
    EXPECT_EQ(problems, QStringList({"", ""}));

    QMenu note;
    addNoteEntries(&note, &parent, notes, {10, "New Filly", true, "", false}, changed);
    // The dialog opens while the trigger is still running, so the answer has to be handed over
    // beforehand and given from within that call.
    const bool asked =
        answerDuring<QInputDialog>([&] { entry(note, "Note...")->trigger(); },
                                   [](QInputDialog* dialog) {
                                       EXPECT_EQ(dialog->labelText(), "Note on New Filly (ID 10):");
                                       dialog->setTextValue("  strong line  ");
                                       dialog->accept();
                                   });
    EXPECT_TRUE(asked);
    // The blanks around the typed text are cut off before the note is stored.
    EXPECT_EQ(notes->horse(10).note, "strong line");
    EXPECT_EQ(problems.size(), 3);
}

TEST(NoteMenuTest, AReadOnlyNotesFileRefusesAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = BreederNotes::fileIn(dir.path());
    writeFile(path, "{ not json");
    auto notes = std::make_shared<BreederNotes>(BreederNotes::read(path));
    ASSERT_TRUE(notes->readOnly());
    QWidget parent;
    QString said;
    QMenu menu;
    addNoteEntries(&menu, &parent, notes, {0, "STAR", false, "", false},
                   [&said](const QString& problem) { said = problem; });
    // The entry is there and can be triggered although the notes are read-only; the refusal comes
    // from the write and reaches the user through the callback.
    entry(menu, "Leave out")->trigger();
    EXPECT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.contains(shown(path))) << said.toStdString();
    EXPECT_EQ(readFile(path), "{ not json");
}

}  // namespace
