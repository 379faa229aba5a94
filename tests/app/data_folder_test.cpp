/*
 * Switches a running program from one data folder to another and checks what it shows and which
 * files it writes. Each test builds a TwoFolders, with the program started on the first save and a
 * note on its horse 1. It then calls openDataFolder() directly or goes through the menu, and
 * compares the chart, the workspace's paths and the notes. File snapshots taken before the switch
 * show that a folder which should stay untouched did.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>

#include "app/additions_controller.h"
#include "notes/breeder_notes.h"
#include "shared/text_box.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

// The bytes of every file under folder, by path.
std::map<QString, QByteArray> filesUnder(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir()) {
            // Keys are full paths, so merging a subfolder's map loses no entry. An empty folder
            // adds nothing to the result.
            files.merge(filesUnder(info.filePath()));
            continue;
        }
        files[info.filePath()] = readFile(info.filePath());
    }
    return files;
}

// A second game save: the same reference files, its horses named "Second N".
void writeSecond(AppData& second) {
    second.writeAll();
    QByteArray bytes;
    for (int n = 1; n <= 12; ++n) bytes += breedingRecord(n);
    // Replaces the breeding file from writeAll(). The opening quote in the pattern limits the
    // change to fields that start with "Horse ", so "Horse 1" becomes "Second 1" and the chart
    // tells which save is loaded.
    second.writeBreedingBytes(bytes.replace("\"Horse ", "\"Second "));
}

// Matches the whole text exactly and returns null if there is no such entry.
QAction* entryNamed(const MainForm& window, const QString& text) {
    for (QAction* action : window.actions())
        if (action->text() == text) return action;
    return nullptr;
}

struct TwoFolders {
    AppData first;
    AppData second;
    StartedApp window;

    TwoFolders() {
        first.writeAll();
        writeSecond(second);
        // Both folders must be complete before this; the note below goes through the started
        // program's workspace and so lands in the first save.
        window = first.start();
        EXPECT_TRUE(window->started()) << first.startupMessage.toStdString();
        HorseNote note;
        note.name = "Horse 1";
        note.note = "from the first save";
        EXPECT_EQ(window.workspace().notes()->setHorse(1, note), "");
    }
};

TEST(DataFolder, ASecondFolderShowsItsHorsesAndLeavesTheFirstOnesFilesAlone) {
    TwoFolders t;
    t.window->lookUp(1);
    ASSERT_EQ(t.window->chartText(2), "Horse 1");
    // Taken after the start and the note, so it already holds the first save's chunk and notes
    // files; the two asserts make sure the later comparison covers them.
    const auto firstFiles = filesUnder(t.first.dir.path());
    ASSERT_TRUE(firstFiles.count(t.first.paths.chunkFile(0)));
    ASSERT_TRUE(firstFiles.count(BreederNotes::fileIn(t.first.paths.dataDir)));

    QString message;
    bool opened = false;
    message =
        closeModalDuring([&] { opened = t.window.app().openDataFolder(t.second.paths.dataDir); });
    ASSERT_TRUE(opened) << message.toStdString();
    EXPECT_EQ(message, "");
    // As a start with --data: the chart emptied, the second save's own chunks and stamp.
    EXPECT_EQ(t.window->chartText(2), "");
    EXPECT_EQ(t.window->searchID()->text(), "");
    const DataPaths given = DataPaths::given(t.second.paths.dataDir);
    EXPECT_EQ(t.window.workspace().paths().dataDir, given.dataDir);
    EXPECT_TRUE(QFile::exists(given.chunkFile(0)));
    EXPECT_TRUE(QFile::exists(given.stampFile()));
    t.window->lookUp(1);
    EXPECT_EQ(t.window->chartText(2), "Second 1");

    // Its own notes: none of the first save's, and a note made now goes to its own file.
    EXPECT_TRUE(t.window.workspace().notesToShow().horses().empty());
    HorseNote note;
    note.name = "Second 1";
    note.leftOut = true;
    ASSERT_EQ(t.window.workspace().notes()->setHorse(1, note), "");
    EXPECT_TRUE(BreederNotes::read(BreederNotes::fileIn(given.dataDir)).horse(1).leftOut);
    // Map equality compares paths and bytes, so a file added, removed or changed in the first
    // folder fails here, including by the note just made.
    EXPECT_EQ(filesUnder(t.first.dir.path()), firstFiles);
}

TEST(DataFolder, AFolderLackingAFileIsRefusedAndTheFirstStaysInUse) {
    // Each case pairs the name expected in the message with the DataPaths method that gives the
    // file to remove.
    const struct {
        const char* lacking;
        QString (DataPaths::*file)() const;
    } cases[] = {
        {"ChefTable", &DataPaths::chefFile},
        {"QV_SireList", &DataPaths::sireListFile},
        {"breeding.txt", &DataPaths::breedingFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lacking);
        TwoFolders t;
        ASSERT_TRUE(QFile::remove((t.second.paths.*c.file)()));
        const auto secondFiles = filesUnder(t.second.dir.path());
        // Starts true, so the check below passes only if the call ran and returned false.
        bool opened = true;
        const QString message = closeModalDuring(
            [&] { opened = t.window.app().openDataFolder(t.second.paths.dataDir); });
        EXPECT_FALSE(opened);
        // closeModalDuring() gives the box as "title|text".
        EXPECT_EQ(message, "File Error|" + DataPaths::given(t.second.paths.dataDir)
                                               .missingFileText(QString::fromLatin1(c.lacking)));
        EXPECT_EQ(t.window.workspace().paths().dataDir, t.first.paths.dataDir);
        t.window->lookUp(1);
        EXPECT_EQ(t.window->chartText(2), "Horse 1");
        // Nothing was written in the folder refused.
        EXPECT_EQ(filesUnder(t.second.dir.path()), secondFiles);
    }
}

TEST(DataFolder, TheMenuEntryAsksForAFolderAndTheRecentOnesOpenAgain) {
    TwoFolders t;
    QAction* open = entryNamed(*t.window, "Open data folder...");
    ASSERT_NE(open, nullptr);
    QString shownIn;
    // The dialog is inspected while open, then rejected; a cancelled choice must leave the current
    // folder in use.
    const bool asked =
        answerDuring<QFileDialog>([&] { open->trigger(); },
                                  [&](QFileDialog* dialog) {
                                      shownIn = dialog->directory().absolutePath();
                                      EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
                                      dialog->reject();
                                  });
    EXPECT_TRUE(asked);
    EXPECT_EQ(shownIn, QDir(t.first.paths.dataDir).absolutePath());
    EXPECT_EQ(t.window.workspace().paths().dataDir, t.first.paths.dataDir);

    QMenu* recent = t.window.additions().recentFoldersMenu();
    EXPECT_TRUE(recent->actions().isEmpty());
    ASSERT_TRUE(t.window.app().openDataFolder(t.second.paths.dataDir));
    QStringList offered;
    for (const QAction* action : recent->actions()) offered << action->text();
    // Newest first: the folder just opened, then the one it replaced, which is why index 1 below
    // leads back to the first save.
    EXPECT_EQ(offered, QStringList({QDir::toNativeSeparators(t.second.paths.dataDir),
                                    QDir::toNativeSeparators(t.first.paths.dataDir)}));
    // Back to the first save: its note is there again.
    recent->actions().at(1)->trigger();
    // Both sides go through QDir, so only the folder counts and not how its path is spelled.
    EXPECT_EQ(QDir(t.window.workspace().paths().dataDir).absolutePath(),
              QDir(t.first.paths.dataDir).absolutePath());
    EXPECT_EQ(t.window.workspace().notesToShow().horse(1).note, "from the first save");
}

}  // namespace
