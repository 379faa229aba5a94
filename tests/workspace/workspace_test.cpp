#include "workspace/workspace.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "notes/breeder_notes.h"
#include "tests/support/record_builder.h"
#include "tests/test_support.h"
#include "tests/wait_until.h"

namespace {

// A data folder with the three reference files; its horses are named by names.
struct Folder {
    QTemporaryDir dir;
    DataPaths paths = DataPaths::given(dir.path());

    Folder() {
        QByteArray chef;
        for (int i = 0; i < 200; ++i) chef += "NAME " + QByteArray::number(i) + ",1,0,0,1,0\r\n";
        writeFile(paths.chefFile(), chef);
        writeFile(paths.sireListFile(), "ALPHA,BRAVO,CHARLIE,DELTA\r\n");
        writeHorses({"First", "Second"}, 1);
    }
    // A new export: the breeding file with these names, its date-time a day later each time.
    void writeHorses(const QList<QByteArray>& names, int day) {
        QByteArray bytes;
        for (int i = 0; i < names.size(); ++i)
            bytes += TestRecord{.id = QByteArray::number(i + 1), .name = names[i]}.bytes();
        writeFile(paths.breedingFile(), bytes);
        QFile file(paths.breedingFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 5, day), QTime(9, 30)),
                                     QFileDevice::FileModificationTime));
    }
};

TEST(Workspace, ReadsTheFolderOnceAndTellsOfANewExport) {
    Folder folder;
    Workspace ws(folder.paths);
    ASSERT_TRUE(ws.readReferenceFiles().ok());
    QSignalSpy replaced(&ws, &Workspace::bookReplaced);
    QSignalSpy recorded(&ws, &Workspace::changesRecorded);
    ASSERT_EQ(ws.checkChunks(), "");
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(recorded.count(), 0);  // a first cut compares nothing
    EXPECT_EQ(ws.books().book()->lookUp(2)->name, "Second");
    EXPECT_EQ(ws.books().builds(), 1);

    // The chunks of this date-time are current: nothing is cut or read again.
    ASSERT_EQ(ws.checkChunks(), "");
    EXPECT_EQ(replaced.count(), 1);

    folder.writeHorses({"First", "Renamed", "Third"}, 2);
    ws.followBreedingFile();
    EXPECT_EQ(replaced.count(), 2);
    // The list is made after the cut, on the event loop.
    EXPECT_EQ(recorded.count(), 0);
    EXPECT_TRUE(ws.recordingChanges());
    WAIT_UNTIL(!ws.recordingChanges());
    EXPECT_EQ(recorded.count(), 1);
    EXPECT_TRUE(ws.lastChanges().compared);
    EXPECT_FALSE(ws.lastChanges().changes.empty());
    // The book the comparison read is the one the windows ask: the export is read once.
    EXPECT_EQ(ws.books().book()->lookUp(2)->name, "Renamed");
    EXPECT_EQ(ws.books().builds(), 1);
}

// A new export while the list of the one before is still being made: that list is made first,
// of the chunks it was begun on, and then the new one's after its cut; each kept once.
TEST(Workspace, AListBeingMadeIsMadeBeforeTheNextCut) {
    Folder folder;
    Workspace ws(folder.paths);
    ASSERT_TRUE(ws.readReferenceFiles().ok());
    ASSERT_EQ(ws.checkChunks(), "");
    QSignalSpy recorded(&ws, &Workspace::changesRecorded);
    ws.holdRecording(true);
    folder.writeHorses({"First", "Renamed"}, 2);
    ws.followBreedingFile();
    EXPECT_TRUE(ws.recordingChanges());
    EXPECT_EQ(recorded.count(), 0);

    folder.writeHorses({"First", "Renamed", "Third"}, 3);
    ws.followBreedingFile();
    ASSERT_EQ(recorded.count(), 1);  // the list of the second export, made before the cut
    EXPECT_TRUE(ws.recordingChanges());
    ws.holdRecording(false);
    WAIT_UNTIL(!ws.recordingChanges());
    ASSERT_EQ(recorded.count(), 2);
    ASSERT_EQ(ws.lastChanges().changes.size(), 1u);
    EXPECT_EQ(ws.lastChanges().changes[0].change, QStringLiteral("new"));
    EXPECT_EQ(ws.lastChanges().changes[0].id, 3);
    const QStringList lists = keptChangeLists(historyDir(folder.paths.dataDir));
    ASSERT_EQ(lists.size(), 2);
    const std::vector<ExportChange> second = readChangeList(lists[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].change, QStringLiteral("changed"));
    EXPECT_EQ(second[0].was, QStringLiteral("name: Second"));
}

TEST(Workspace, TellsWhichNoteChanged) {
    Folder folder;
    Workspace ws(folder.paths);
    ASSERT_TRUE(ws.readReferenceFiles().ok());
    QSignalSpy changed(&ws, &Workspace::notesChanged);
    HorseNote horse;
    horse.name = "First";
    horse.leftOut = true;
    ASSERT_EQ(ws.notes()->setHorse(1, horse), "");
    StallionNote stallion;
    stallion.note = "fast";
    ASSERT_EQ(ws.notes()->setStallion("ALPHA", stallion), "");
    ASSERT_EQ(ws.notes()->setMyMares({1}), "");
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed[0], QVariantList({1, QString()}));
    EXPECT_EQ(changed[1], QVariantList({0, QString("ALPHA")}));
    EXPECT_EQ(changed[2], QVariantList({0, QString()}));

    // A change the notes refuse tells nothing.
    writeFile(BreederNotes::fileIn(folder.paths.dataDir), "{ not json");
    EXPECT_NE(ws.notes()->setMyMares({}), "");
    EXPECT_EQ(changed.count(), 3);
}

TEST(Workspace, TellsOfANewSireList) {
    Folder folder;
    Workspace ws(folder.paths);
    QSignalSpy changed(&ws, &Workspace::sireListChanged);
    EXPECT_EQ(ws.sireNames(), QSet<QString>{"ALPHA"});
    EXPECT_EQ(ws.sireNames(), QSet<QString>{"ALPHA"});
    EXPECT_EQ(changed.count(), 0);
    writeFile(folder.paths.sireListFile(),
              "ALPHA,BRAVO,CHARLIE,DELTA\r\nECHO,ALPHA,BRAVO,CHARLIE\r\n");
    QFile file(folder.paths.sireListFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 6, 1), QTime(9, 30)),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(ws.sireNames(), (QSet<QString>{"ALPHA", "ECHO"}));
    EXPECT_EQ(changed.count(), 1);
}

TEST(Workspace, NamesTheFileAFolderLacks) {
    const struct {
        const char* lacking;
        QString (DataPaths::*file)() const;
        ReferenceProblem problem;
    } cases[] = {
        {"ChefTable", &DataPaths::chefFile, ReferenceProblem::ChefMissing},
        {"QV_SireList", &DataPaths::sireListFile, ReferenceProblem::SireListMissing},
        {"breeding.txt", &DataPaths::breedingFile, ReferenceProblem::BreedingMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lacking);
        Folder folder;
        ASSERT_TRUE(QFile::remove((folder.paths.*c.file)()));
        Workspace ws(folder.paths);
        const ReferenceCheck check = ws.readReferenceFiles();
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.message, folder.paths.missingFileText(QString::fromLatin1(c.lacking)));
    }
    Folder bad;
    writeFile(bad.paths.chefFile(), "ALPHA,1,0,0,0,0\r\n");
    Workspace ws(bad.paths);
    const ReferenceCheck check = ws.readReferenceFiles();
    EXPECT_EQ(check.problem, ReferenceProblem::ChefUnreadable);
    EXPECT_TRUE(check.message.contains(shown(bad.paths.chefFile()))) << check.message.toStdString();
}

}  // namespace
