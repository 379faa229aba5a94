#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "breeding/export_changes.h"
#include "tests/app/app_fixture.h"
#include "tests/test_support.h"

namespace {

// Gives the breeding file a date-time of its own, so that a file written within the same second
// as the last one still counts as a new export.
void stampBreedingFile(const AppData& data, int day) {
    QFile file(data.paths.breedingFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 5, day), QTime(9, 30)),
                                 QFileDevice::FileModificationTime));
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
        EXPECT_FALSE(form->lastChanges().compared);
        EXPECT_FALSE(QFileInfo::exists(historyDir(data.paths.dataDir)));
    }
    data.writeBreeding(14);
    stampBreedingFile(data, 2);
    const auto form = data.start();
    ASSERT_TRUE(form->started());
    EXPECT_EQ(data.startupMessage, QString());
    const RecordedChanges& changes = form->lastChanges();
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
    ASSERT_TRUE(form->lastChanges().problem);
    EXPECT_EQ(form->lastChanges().problem->path(), QDir::toNativeSeparators(history));
    EXPECT_EQ(form->lastChanges().changes.size(), 1u);
    EXPECT_EQ(readFile(history), QByteArray("in the way"));
    EXPECT_EQ(StudBook::fromChunks(data.paths).size(), 11);
}
