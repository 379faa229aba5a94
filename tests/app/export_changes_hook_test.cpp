#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "breeding/chunk_split.h"
#include "breeding/chunk_store.h"
#include "history/changes_window.h"
#include "history/export_changes.h"
#include "notes/breeder_notes.h"
#include "shared/text_box.h"
#include "shared/text_files.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

// Shows the main window and waits until it is the active window and what its activation set
// going has run: a window that opens by itself opens then.
void showUntilActive(MainForm& form) {
    form.show();
    WAIT_UNTIL(form.isActiveWindow());
    QApplication::processEvents();
}

// The user's settings of the test kept in its own folder.
void keepSettingsIn(const AppData& data) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, data.dir.filePath("config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, data.dir.filePath("config"));
}

// The data folder's first export cut at a start, then a new export of horses 1 to horses a day
// later, as the next start finds it.
void cutThenExport(AppData& data, int horses) {
    data.writeAll();
    stampBreedingFile(data, 1);
    data.start();
    data.writeBreeding(horses);
    stampBreedingFile(data, 2);
}

}  // namespace

// The first start cuts without a list; a start after a new export compares and keeps one.
TEST(ExportChangesHook, AStartAfterANewExportKeepsTheList) {
    AppData data;
    data.writeAll();
    stampBreedingFile(data, 1);
    {
        const auto form = data.start();
        ASSERT_TRUE(form->started());
        EXPECT_FALSE(form->workspace().lastChanges().compared);
        EXPECT_FALSE(QFileInfo::exists(historyDir(data.paths.dataDir)));
    }
    data.writeBreeding(14);
    stampBreedingFile(data, 2);
    const auto form = data.start();
    ASSERT_TRUE(form->started());
    EXPECT_EQ(data.startupMessage, QString());
    WAIT_UNTIL(!form->workspace().recordingChanges());
    const RecordedChanges& changes = form->workspace().lastChanges();
    EXPECT_TRUE(changes.compared);
    ASSERT_EQ(changes.changes.size(), 2u);
    EXPECT_EQ(changes.changes[0].change, QStringLiteral("new"));
    EXPECT_EQ(changes.changes[0].id, 13);
    EXPECT_EQ(changes.changes[1].id, 14);
    EXPECT_EQ(keptChangeLists(historyDir(data.paths.dataDir)), QStringList{changes.listPath});
}

// A history folder that cannot be written: the start goes on without a message box, the new
// chunks are in place and the problem names the folder.
TEST(ExportChangesHook, AnUnwritableHistoryFolderHoldsUpNoStart) {
    AppData data;
    data.writeAll();
    stampBreedingFile(data, 1);
    data.start();
    const QString history = historyDir(data.paths.dataDir);
    writeFile(history, "in the way");
    data.writeBreeding(11);
    stampBreedingFile(data, 2);
    const auto form = data.start();
    ASSERT_TRUE(form->started());
    EXPECT_EQ(data.startupMessage, QString());
    WAIT_UNTIL(!form->workspace().recordingChanges());
    ASSERT_TRUE(form->workspace().lastChanges().problem);
    EXPECT_EQ(form->workspace().lastChanges().problem->path(), QDir::toNativeSeparators(history));
    EXPECT_EQ(form->workspace().lastChanges().changes.size(), 1u);
    EXPECT_EQ(readFile(history), QByteArray("in the way"));
    EXPECT_EQ(StudBook::fromChunks(data.paths).size(), 11);
}

// After a start that cut a new export the window "New in this export" opens by itself, once the
// main window is up; Enter shows the horse in the main window. With its box cleared it stays
// shut, and F11 opens it on the latest list.
TEST(ExportChangesHook, TheWindowOpensAfterANewExportUnlessItsBoxIsCleared) {
    AppData data;
    keepSettingsIn(data);
    const auto changesWindow = [](const MainForm& form) {
        return form.findChild<ChangesWindow*>(QStringLiteral("NewInThisExport"));
    };
    data.writeAll();
    stampBreedingFile(data, 1);
    {
        const auto first = data.start();
        QApplication::processEvents();
        EXPECT_EQ(changesWindow(*first), nullptr);  // the first cut compares nothing
    }
    data.writeBreeding(14);
    stampBreedingFile(data, 2);
    {
        const auto form = data.start();
        ASSERT_TRUE(form->started());
        EXPECT_EQ(changesWindow(*form), nullptr);  // not before the main window is up
        showUntilActive(*form);
        ChangesWindow* w = changesWindow(*form);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->kinds()->tabText(0), QStringLiteral("New (2)"));
        w->table()->setFocus();
        w->table()->selectRow(1);
        QTest::keyClick(w->table(), Qt::Key_Return);
        EXPECT_EQ(form->chartText(2), QStringLiteral("Horse 14"));
        w->showAfterBox()->click();
    }
    data.writeBreeding(15);
    stampBreedingFile(data, 3);
    const auto form = data.start();
    showUntilActive(*form);
    EXPECT_EQ(changesWindow(*form), nullptr);
    QTest::keyClick(form.get(), Qt::Key_F11);
    ChangesWindow* w = changesWindow(*form);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kinds()->tabText(0), QStringLiteral("New (1)"));
    EXPECT_EQ(w->exportChoice()->count(), 2);
}

// With a notes file in the data folder the box is kept there, apart from other game saves; the
// settings are left as they were.
TEST(ExportChangesHook, TheBoxIsKeptInTheNotesFileWhenThereIsOne) {
    AppData data;
    keepSettingsIn(data);
    const QString notes = BreederNotes::fileIn(data.paths.dataDir);
    writeFile(notes, "{\"version\": 1}\n");
    cutThenExport(data, 14);
    {
        const auto form = data.start();
        showUntilActive(*form);
        auto* w = form->findChild<ChangesWindow*>(QStringLiteral("NewInThisExport"));
        ASSERT_NE(w, nullptr);
        w->showAfterBox()->click();
    }
    EXPECT_EQ(BreederNotes::read(notes).showAfterEachExport(), false);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("changes/showAfterExport")));
    data.writeBreeding(15);
    stampBreedingFile(data, 3);
    const auto form = data.start();
    showUntilActive(*form);
    EXPECT_EQ(form->findChild<ChangesWindow*>(QStringLiteral("NewInThisExport")), nullptr);
}

// A start whose chunk folder holds no whole earlier export (a chunk file missing) cuts the new
// breeding file but compares nothing: no list is kept and "New in this export" stays shut.
TEST(ExportChangesHook, AStartOnMissingChunkFilesOpensNoWindow) {
    const struct {
        const char* what;
        std::vector<int> removed;  // the chunk files removed before the second start
    } cases[] = {
        {"only file8 left", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"file3 missing", {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppData data;
        keepSettingsIn(data);
        data.writeAll();
        stampBreedingFile(data, 1);
        data.start();
        for (const int k : c.removed) ASSERT_TRUE(QFile::remove(data.paths.chunkFile(k)));
        data.writeBreeding(14);
        stampBreedingFile(data, 2);
        const auto form = data.start();
        ASSERT_TRUE(form->started());
        EXPECT_EQ(data.startupMessage, QString());
        EXPECT_FALSE(form->workspace().recordingChanges());
        EXPECT_FALSE(form->workspace().lastChanges().compared);
        EXPECT_TRUE(form->workspace().lastChanges().changes.empty());
        showUntilActive(*form);
        EXPECT_EQ(form->findChild<ChangesWindow*>(QStringLiteral("NewInThisExport")), nullptr);
        EXPECT_FALSE(QFileInfo::exists(historyDir(data.paths.dataDir)));
        EXPECT_EQ(StudBook::fromChunks(data.paths).size(), 14);  // the cut itself is done
    }
}

// At a start after a new export the main window is shown and answers before the list of
// changes is made: a lookup reads the new chunks, the earlier ones wait aside, no list is kept
// yet and "New in this export" is not open. Once the list is made the window opens beside,
// without taking the keyboard, and the earlier chunks are gone.
TEST(ExportChangesHook, TheMainWindowAnswersBeforeTheListIsMade) {
    AppData data;
    keepSettingsIn(data);
    cutThenExport(data, 14);
    const auto form = data.start();
    ASSERT_TRUE(form->started());
    form->workspace().holdRecording(true);
    ASSERT_TRUE(form->workspace().recordingChanges());
    showUntilActive(*form);
    QTest::keyClicks(form->searchID(), QStringLiteral("14"));
    QTest::keyClick(form->searchID(), Qt::Key_Return);
    EXPECT_EQ(form->chartText(2), QStringLiteral("Horse 14"));
    EXPECT_TRUE(form->workspace().recordingChanges());
    EXPECT_FALSE(form->workspace().lastChanges().compared);
    EXPECT_TRUE(keptChangeLists(historyDir(data.paths.dataDir)).isEmpty());
    EXPECT_TRUE(earlierChunksKept(data.paths));
    EXPECT_EQ(form->findChild<ChangesWindow*>(QStringLiteral("NewInThisExport")), nullptr);

    form->workspace().holdRecording(false);
    WAIT_UNTIL(!form->workspace().recordingChanges());
    ChangesWindow* w = nullptr;
    WAIT_UNTIL((w = form->findChild<ChangesWindow*>(QStringLiteral("NewInThisExport"))) &&
               w->isVisible());
    EXPECT_EQ(w->kinds()->tabText(0), QStringLiteral("New (2)"));
    // Shown without activation (the offscreen platform activates it all the same; the
    // end-to-end suite sees the main window keep the keyboard on a real desktop).
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(form->focusWidget(), form->searchID());
    EXPECT_EQ(keptChangeLists(historyDir(data.paths.dataDir)).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(earlierChunkDir(data.paths)));
}

// A list still being made when the program ends is made whole first.
TEST(ExportChangesHook, TheEndMakesAListStillBeingMade) {
    AppData data;
    cutThenExport(data, 13);
    {
        const auto form = data.start();
        form->workspace().holdRecording(true);
        ASSERT_TRUE(form->workspace().recordingChanges());
    }
    const QStringList lists = keptChangeLists(historyDir(data.paths.dataDir));
    ASSERT_EQ(lists.size(), 1);
    ASSERT_EQ(readChangeList(lists[0]).size(), 1u);
    EXPECT_EQ(readChangeList(lists[0])[0].id, 13);
    EXPECT_FALSE(QFileInfo::exists(earlierChunkDir(data.paths)));
}

// A program that ended after its cut and before it made the list (killed, say) left the earlier
// chunks aside: the next start makes the list of that export and opens it once the main window
// is up.
TEST(ExportChangesHook, AStartMakesTheListAnEndedProgramLeft) {
    AppData data;
    keepSettingsIn(data);
    cutThenExport(data, 14);
    const QString stamp = fileDateTimeText(data.paths.breedingFile());
    ChunkStore store(data.paths);
    // The cut done, the recording it leaves dropped as a program that ended would drop it.
    ASSERT_NE(cutKeepingEarlier(data.paths, stamp, readChefTable(data.paths.chefFile()),
                                [&](const CutSteps& steps) { store.cut(stamp, {}, {}, steps); }),
              nullptr);
    ASSERT_TRUE(earlierChunksKept(data.paths));
    EXPECT_TRUE(keptChangeLists(historyDir(data.paths.dataDir)).isEmpty());

    const auto form = data.start();
    ASSERT_TRUE(form->started());
    EXPECT_FALSE(form->splashShown());  // nothing is cut again
    EXPECT_TRUE(form->workspace().recordingChanges());
    showUntilActive(*form);
    WAIT_UNTIL(!form->workspace().recordingChanges());
    ChangesWindow* w = nullptr;
    WAIT_UNTIL((w = form->findChild<ChangesWindow*>(QStringLiteral("NewInThisExport"))) &&
               w->isVisible());
    EXPECT_EQ(w->kinds()->tabText(0), QStringLiteral("New (2)"));
    const QStringList lists = keptChangeLists(historyDir(data.paths.dataDir));
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(QFileInfo(lists[0]).fileName(), historyFileName(stamp));
    EXPECT_FALSE(QFileInfo::exists(earlierChunkDir(data.paths)));
}
