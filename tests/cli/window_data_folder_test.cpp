#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "breeding/breeding_record.h"
#include "breeding/chunk_store.h"
#include "cli/command_line.h"
#include "shared/text_files.h"
#include "tests/cli/cli_fixture.h"
#include "tests/test_support.h"

namespace {

TEST(WindowDataFolder, AGivenFolderKeepsItsOwnStampFile) {
    const DataPaths standard = DataPaths::standard();
    const struct Case {
        QStringList arguments;
        QString dataDir;
        QString stampFile;
    } cases[] = {
        {{"quorvane"}, standard.dataDir, QStringLiteral("./Quorvane.nnn")},
        {{"quorvane", "--data", "/games/save one"},
         QStringLiteral("/games/save one"),
         QStringLiteral("/games/save one/Quorvane.nnn")},
        {{"quorvane", "--data=/games/two"},
         QStringLiteral("/games/two"),
         QStringLiteral("/games/two/Quorvane.nnn")},
    };
    for (const Case& c : cases) {
        const DataPaths paths = windowDataPaths(c.arguments);
        EXPECT_EQ(paths.dataDir, c.dataDir) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(paths.stampFile(), c.stampFile) << c.arguments.join(u' ').toStdString();
    }
}

// Makes folder the current folder for the life of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder) : m_old(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(folder));
    }
    ~CurrentFolder() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

// Two saves of a game started one after the other from one folder, whose breeding files have
// the same date-time (one a copy of the other, say): each is cut, and each window looks up its
// own horses.
TEST(WindowDataFolder, TwoFoldersStartedFromOneFolderAreEachCut) {
    QTemporaryDir work;
    const CurrentFolder current(work.path());
    CliData saves[2];
    const QDateTime exported(QDate(2024, 5, 1), QTime(14, 0, 0));
    for (int i = 0; i < 2; ++i) {
        QByteArray bytes = smallBreedingFile();
        if (i == 1) bytes.replace("ZARIDOR", "ZORADIR");
        saves[i].writeBreeding(bytes);
        QFile file(saves[i].paths.breedingFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(exported, QFileDevice::FileModificationTime));
    }
    for (const char* name : {"ZARIDOR", "ZORADIR"}) {
        const CliData& save = saves[name[1] == 'A' ? 0 : 1];
        const DataPaths paths = windowDataPaths({"quorvane", "--data", save.paths.dataDir});
        ChunkStore store(paths);
        const QString stamp = fileDateTimeText(paths.breedingFile());
        ASSERT_EQ(stamp, QStringLiteral("2024-05-01 14:00:00"));
        // As the window's chunk check does at its start.
        if (!store.isCurrent(stamp)) store.cut(stamp, {});
        BreedingRecord record;
        ASSERT_TRUE(QFile::exists(store.chunkForLookup(1))) << name;
        ASSERT_TRUE(findRecord(store.chunkForLookup(1), 1, record)) << name;
        EXPECT_EQ(record.name, QLatin1String(name));
        EXPECT_EQ(readFile(paths.stampFile()), QByteArray("2024-05-01 14:00:00,")) << name;
    }
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("Quorvane.nnn"))));
}

}  // namespace
