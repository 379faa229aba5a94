#include "shared/side_by_side.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "tests/test_support.h"

// Runs follow the files in order, split where the bytes reach each run's share; small files all
// go in one run.
TEST(SideBySideRuns, SplitsTheFilesInOrderByTheirBytes) {
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        files << dir.filePath(QString::number(i));
        writeFile(files.back(), QByteArray(i == 2 ? 0 : 400 * 1024, 'x'));
    }
    const std::vector<FileRun> runs = sideBySideRuns(files);
    QStringList joined;
    for (const FileRun& run : runs) {
        EXPECT_FALSE(run.files.isEmpty());
        joined += run.files;
    }
    EXPECT_EQ(joined, files);
    const auto processors = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(runs.size(), std::min<std::size_t>(processors, 4));
    if (runs.size() == 2) {
        EXPECT_EQ(runs[0].files.size(), 4);  // 1.2 MB of the 2 MB, the empty file among them
        EXPECT_EQ(runs[1].bytes, 2 * 400 * 1024);
    }

    const std::vector<FileRun> small = sideBySideRuns(files.mid(0, 2));
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].files, files.mid(0, 2));
    EXPECT_EQ(small[0].bytes, 2 * 400 * 1024);
}

// Every run is worked; of the runs that fail, the first in order is the one thrown.
TEST(WorkSideBySide, WorksEveryRunAndThrowsTheFirstFailure) {
    std::atomic<int> worked = 0;
    workSideBySide(3, [&](std::size_t) { ++worked; });
    EXPECT_EQ(worked, 3);
    try {
        workSideBySide(4, [&](std::size_t r) {
            if (r >= 1) throw std::runtime_error("run " + std::to_string(r));
        });
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "run 1");
    }
}
