#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "breeding/chunk_split.h"
#include "dosage/chef_table.h"
#include "mating/sire_list.h"
#include "shared/data_paths.h"

// A folder of 20,000 generated demo horses cut into chunks, with its chef table and its sire
// list of at least two stallions read.
struct DemoFolder {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    ChefTable table;
    std::vector<SireListRecord> list;
};

// Fills demo by running the demo data generator; call it through ASSERT_NO_FATAL_FAILURE.
inline void makeDemoFolder(DemoFolder& demo) {
    const QString generator = QStringLiteral(QUORVANE_DEMO_DATA);
    ASSERT_TRUE(QFileInfo::exists(generator)) << "build quorvane_demo_data first";
    ASSERT_EQ(QProcess::execute(generator, {demo.dir.path(), QStringLiteral("20000")}), 0);
    splitBreedingFile(demo.paths, {});
    demo.table = readChefTable(demo.paths.chefFile());
    demo.list = readSireList(demo.paths.sireListFile());
    ASSERT_GE(demo.list.size(), 2u);
}
