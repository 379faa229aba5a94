/*
 * Splits a list of files into consecutive runs of similar size and carries out work on the runs in
 * parallel. The runs keep the file order, so results stored by run number can be joined in that
 * order.
 */
#include "shared/side_by_side.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <thread>

std::vector<FileRun> sideBySideRuns(const QStringList& files) {
    std::vector<qint64> bytes;
    qint64 total = 0;
    for (const QString& path : files) total += bytes.emplace_back(QFileInfo(path).size());
    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that one run.
    const qint64 count = total < kSideBySideBytes
                             ? 1
                             : std::clamp<qint64>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<FileRun> runs(1);
    qint64 done = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // A new run begins once the runs so far hold their share of the bytes.
        const auto made = static_cast<qint64>(runs.size());
        // With four files of 3 MiB and count 2, the second run starts at the third file, once done
        // reaches 6 of 12 MiB. Files are never split, so shares are only roughly equal.
        if (!runs.back().files.isEmpty() && made < count && done >= total * made / count)
            runs.emplace_back();
        runs.back().files << files[i];
        runs.back().bytes += bytes[static_cast<std::size_t>(i)];
        done += bytes[static_cast<std::size_t>(i)];
    }
    return runs;
}

void workSideBySide(std::size_t runs, const std::function<void(std::size_t)>& work) {
    std::vector<std::exception_ptr> failures(runs);
    const auto run = [&](std::size_t r) {
        try {
            work(r);
        } catch (...) {
            failures[r] = std::current_exception();
        }
    };
    {
        // The block's end joins the threads, so failures is complete before it is read below.
        std::vector<std::jthread> threads;
        for (std::size_t r = 1; r < runs; ++r) threads.emplace_back(run, r);
        if (runs > 0) run(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}
