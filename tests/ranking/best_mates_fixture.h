#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "breeding/chunk_split.h"
#include "ranking/best_mates_window.h"
#include "ranking/ranking_model.h"
#include "tests/ranking/ranking_fixture.h"
#include "tests/test_support.h"

// A data folder with the example chef table and settings of its own (the windows keep their
// filter in the settings: each test starts from empty ones). A test's SetUp writes its sire list
// and horses with writeData; open shows a best-mates window on them.
class BestMatesFolderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    ChefTable chef = exampleTable();
    // The lines of the horses opened from the window, in order.
    std::vector<AncestorNames> opened;

    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           dir.filePath(QStringLiteral("config")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           dir.filePath(QStringLiteral("config")));
    }

    // Writes the sire list and the breeding file, and cuts the latter into chunks.
    void writeData(const QByteArray& sireList, const QByteArray& breeding) {
        writeFile(paths.sireListFile(), sireList);
        writeFile(paths.breedingFile(), breeding);
        splitBreedingFile(paths, {});
    }

    // The window shown, its opened horses kept in opened. The tests of what the rows hold read
    // them in the files' order; the order the window opens in (best first) has tests of its own.
    std::unique_ptr<BestMatesWindow> open(CandidateKind kind) {
        auto window = std::make_unique<BestMatesWindow>(
            kind, chef, paths, std::make_shared<StudBookShelf>(paths),
            std::make_shared<SireListShelf>(paths.sireListFile()));
        window->setOpenHandler([this](const AncestorNames& line) { opened.push_back(line); });
        window->show();
        window->model()->sort(-1);
        return window;
    }
};
