#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "breeding/chunk_split.h"
#include "ranking/best_mates_window.h"
#include "tests/file_size_limit.h"
#include "tests/ranking/ranking_fixture.h"
#include "tests/refused_targets.h"
#include "tests/test_support.h"

namespace {

// "Export CSV..." of best mates for mare 1 of a data folder of two stallions, exported into a
// folder of its own.
class ExportTargetTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    QTemporaryDir out;
    DataPaths paths{data.path(), data.path()};
    ChefTable chef = exampleTable();
    std::unique_ptr<BestMatesWindow> window;

    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           data.filePath(QStringLiteral("config")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           data.filePath(QStringLiteral("config")));
        writeFile(paths.sireListFile(),
                  "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
                  "DELTA,ECHO,ALPHA,FOXTROT\r\n");
        writeFile(paths.breedingFile(), horseLines(1, "Mare", "ALPHA", "DELTA"));
        splitBreedingFile(paths, {});
        window = std::make_unique<BestMatesWindow>(
            CandidateKind::Stallion, chef, paths, std::make_shared<StudBookShelf>(paths),
            std::make_shared<SireListShelf>(paths.sireListFile()));
        window->show();
        window->rankForId(1);
    }
};

}  // namespace

// A folder, a FIFO or a device chosen for the export is named in a "File Error" box and left as
// it was; nothing is written beside it.
TEST_F(ExportTargetTest, OnlyARegularFileIsWritten) {
    const RefusedTargets refused = refusedTargets(out);
    for (const RefusedTarget& target : refused.targets) {
        const QString box = closeModalDuring([&] { window->exportCsv(target.path); });
        EXPECT_EQ(box, QString("File Error|" + shown(target.path) + ":\n" + target.problem))
            << target.path.toStdString();
        EXPECT_EQ(kindAt(target.path), target.kind) << target.path.toStdString();
    }
    EXPECT_EQ(entriesOf(out.path()), refused.madeIn);
}

// An export that cannot be written whole is named with the system's reason, and the file chosen
// keeps what it held.
TEST_F(ExportTargetTest, AShortWriteKeepsTheFileAsItWas) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    const QString path = out.filePath(QStringLiteral("best-mates.csv"));
    writeFile(path, "the export before\r\n");
    QString box;
    {
        FileSizeLimit limit(16);
        box = closeModalDuring([&] { window->exportCsv(path); });
    }
    EXPECT_EQ(box, QString("File Error|" + shown(path) + ":\ncannot be written: File too large"));
    EXPECT_EQ(readFile(path), QByteArray("the export before\r\n"));
    EXPECT_EQ(entriesOf(out.path()), QStringList{QStringLiteral("best-mates.csv")});

    // Without the limit the same export is written whole.
    EXPECT_EQ(closeModalDuring([&] { window->exportCsv(path); }), QString());
    EXPECT_TRUE(readFile(path).startsWith("Sire,")) << readFile(path).toStdString();
    EXPECT_EQ(readFile(path).count("\r\n"), 3);
}
