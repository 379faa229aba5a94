// What recording a new export's changes adds to its cut, on the demo data of 100,000 horses and
// of 1,000,000, with the game's next export of them (1% new, 1% gone, 1% renamed): the cut of the
// chunk store with the comparison and the list (cutRecordingChanges: the old and the new chunk
// files compared in one pass, or the kept old book with the new one read for the windows, the
// list written) against the same cut alone (at most 2 times, that is at most 1.0 added); and the
// window "New in this export" made ready on a list of 100,000 new foals, against one frame.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/bench_support.h"
#include "breeding/breeding_record.h"
#include "breeding/chunk_split.h"
#include "breeding/chunk_store.h"
#include "breeding/stud_book.h"
#include "dosage/chef_table.h"
#include "history/change_table.h"
#include "history/export_changes.h"

namespace {

// A data folder whose chunk files hold the first export and whose breeding file is the next one.
struct Data {
    QTemporaryDir dir;
    DataPaths paths{dir.filePath("data"), dir.filePath("data")};
    ChefTable table;
    QString oldChunks = dir.filePath("old");
    std::shared_ptr<const StudBook> oldBook;  // as the windows keep it once one has asked
    explicit Data(const char* horses) {
        generateDemoData(paths.dataDir, horses, false);
        splitBreedingFile(paths, {});
        oldBook = std::make_shared<const StudBook>(StudBook::fromChunks(paths));
        QDir().mkpath(oldChunks);
        for (int k = 0; k < kChunks; ++k)
            copyFileOver(paths.chunkFile(k), oldChunks + QStringLiteral("/file%1").arg(k));
        writeStamp(paths.stampFile(), QStringLiteral("2024-05-01 09:00:00"));
        generateDemoData(dir.filePath("later"), horses, true);
        copyFileOver(dir.filePath("later/breeding.txt"), paths.breedingFile());
        table = readChefTable(paths.chefFile());
    }
    // The chunk files of the first export back in place with their stamp, no list kept.
    void restore() const {
        for (int k = 0; k < kChunks; ++k)
            copyFileOver(oldChunks + QStringLiteral("/file%1").arg(k), paths.chunkFile(k));
        QFile::remove(cutRecordFile(paths));
        writeStamp(paths.stampFile(), QStringLiteral("2024-05-01 09:00:00"));
        QDir(historyDir(paths.dataDir)).removeRecursively();
    }
};

const Data& data(int size) {
    static std::unique_ptr<Data> made[kDemoSizes];
    if (!made[size]) made[size] = std::make_unique<Data>(kDemoHorses[size]);
    return *made[size];
}

void BM_Cut(benchmark::State& state) {
    const Data& d = data(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        d.restore();
        state.ResumeTiming();
        ChunkStore(d.paths).cut(QStringLiteral("2025-05-01 09:00:00"), {});
    }
}
BENCHMARK(BM_Cut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg: the size; second arg 1: the windows keep the old book, which is compared from.
void BM_CutRecordingChanges(benchmark::State& state) {
    const Data& d = data(int(state.range(0)));
    const std::shared_ptr<const StudBook> kept = state.range(1) ? d.oldBook : nullptr;
    std::size_t changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.restore();
        state.ResumeTiming();
        const QString stamp = QStringLiteral("2025-05-01 09:00:00");
        ChunkStore store(d.paths);
        const RecordedChanges recorded = cutRecordingChanges(
            d.paths, stamp, d.table,
            [&](const CutSteps& steps) { store.cut(stamp, {}, {}, steps); }, kept);
        if (recorded.listPath.isEmpty()) state.SkipWithError("no list was kept");
        changes = recorded.changes.size();
    }
    state.counters["changes"] = double(changes);
}
BENCHMARK(BM_CutRecordingChanges)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// What the window does once the list is read: split it into its tabs and arrange the new foals
// (the model then makes texts only for the rows on the screen).
void BM_OpenWindowOnANewList(benchmark::State& state) {
    static const std::vector<ExportChange> list = newFoals(100000);  // as the window reads it
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ExportChange> read = list;  // as readChangeList hands it over
        state.ResumeTiming();
        const ChangeTable table = changeTableOf(std::move(read));
        benchmark::DoNotOptimize(arrangeChanges(table.changes, table.of(ChangeKind::New), {},
                                                std::nullopt, Qt::AscendingOrder)
                                     .size());
    }
}
BENCHMARK(BM_OpenWindowOnANewList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchTimes times;
    if (!runBenchmarks(
            argc, argv, 3, [] { data(0), data(1); }, times))
        return 1;
    std::printf("\nreal time, medians when repeated, same run\n");
    for (int size = 0; size < kDemoSizes; ++size) {
        const std::string arg = "/" + std::to_string(size);
        const double cut = times.of("BM_Cut" + arg);
        for (int kept = 0; kept < 2; ++kept) {
            const double recording =
                times.of("BM_CutRecordingChanges" + arg + "/" + std::to_string(kept));
            if (cut > 0 && recording > 0)
                std::printf(
                    "%s horses%s: recording the changes / the cut (limit 1.0)  %6.2f  "
                    "(cut %.0f ms, with the list %.0f ms)\n",
                    kDemoHorses[size], kept ? ", old book kept" : "", (recording - cut) / cut,
                    cut * 1e3, recording * 1e3);
        }
    }
    const double open = times.of("BM_OpenWindowOnANewList");
    if (open > 0)
        std::printf(
            "100,000 new foals: the window's rows made ready / one frame (16.7 ms)  "
            "%6.2f  (%.1f ms)\n",
            open / (1.0 / 60), open * 1e3);
    return 0;
}
