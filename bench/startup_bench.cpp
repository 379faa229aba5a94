// What a start costs until the main window is shown, on the demo data of 100,000 horses and of
// 1,000,000: a start after a new export beside the earlier chunk files (the cut; the list of
// changes is made afterwards on the event loop) against a start with no cut plus the cut alone
// (at most 1.5 times). Then what making the list afterwards costs against the cut (at most 1.0).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "app/main_window.h"
#include "bench/bench_support.h"
#include "breeding/chunk_split.h"
#include "breeding/chunk_store.h"
#include "dosage/chef_table.h"
#include "history/export_changes.h"
#include "shared/text_files.h"

namespace {

const QString kEarlierStamp = QStringLiteral("2024-05-01 09:00:00");

// Two data folders of the next export: one whose chunks are of it (a start with no cut), one
// whose chunks hold the export before it (a start that cuts and compares).
struct Data {
    QTemporaryDir dir;
    DataPaths current{dir.filePath("current"), dir.filePath("current")};
    DataPaths earlier{dir.filePath("earlier"), dir.filePath("earlier")};
    QString oldChunks = dir.filePath("old");
    QString stamp;
    explicit Data(const char* horses) {
        generateDemoData(earlier.dataDir, horses, false);
        splitBreedingFile(earlier, {});
        QDir().mkpath(oldChunks);
        for (int k = 0; k < kChunks; ++k)
            copyFileOver(earlier.chunkFile(k), oldChunks + QStringLiteral("/file%1").arg(k));
        generateDemoData(current.dataDir, horses, true);
        copyFileOver(current.breedingFile(), earlier.breedingFile());
        stamp = fileDateTimeText(current.breedingFile());
        ChunkStore(current).cut(stamp, {});
        restore();
    }
    // The earlier export's chunk files back in place with their stamp, no list kept.
    void restore() const {
        removeEarlierChunks(earlier);
        for (int k = 0; k < kChunks; ++k)
            copyFileOver(oldChunks + QStringLiteral("/file%1").arg(k), earlier.chunkFile(k));
        QFile::remove(cutRecordFile(earlier));
        writeStamp(earlier.stampFile(), kEarlierStamp);
        QDir(historyDir(earlier.dataDir)).removeRecursively();
    }
};

const Data& data(int size) {
    static std::unique_ptr<Data> made[kDemoSizes];
    if (!made[size]) made[size] = std::make_unique<Data>(kDemoHorses[size]);
    return *made[size];
}

// Starts the program on paths and shows its main window; the program is ended untimed.
void start(benchmark::State& state, const DataPaths& paths) {
    auto program = std::make_unique<Application>(paths);
    if (!program->started()) state.SkipWithError("the start failed");
    program->window().show();
    state.PauseTiming();
    program.reset();  // a list still being made is made whole here
}

void BM_StartWithoutCut(benchmark::State& state) {
    const Data& d = data(int(state.range(0)));
    for (auto _ : state) {
        start(state, d.current);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartWithoutCut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StartAfterANewExport(benchmark::State& state) {
    const Data& d = data(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        d.restore();
        state.ResumeTiming();
        start(state, d.earlier);
        if (keptChangeLists(historyDir(d.earlier.dataDir)).size() != 1)
            state.SkipWithError("no list was kept");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartAfterANewExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The cut alone, as the start runs it.
void BM_Cut(benchmark::State& state) {
    const Data& d = data(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        d.restore();
        state.ResumeTiming();
        ChunkStore(d.earlier).cut(d.stamp, {});
    }
}
BENCHMARK(BM_Cut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The list made after the cut, as the start leaves it to the event loop.
void BM_RecordingAfterTheCut(benchmark::State& state) {
    const Data& d = data(int(state.range(0)));
    const ChefTable table = readChefTable(d.earlier.chefFile());
    for (auto _ : state) {
        state.PauseTiming();
        d.restore();
        ChunkStore store(d.earlier);
        std::unique_ptr<ChangeRecording> recording =
            cutKeepingEarlier(d.earlier, d.stamp, table,
                              [&](const CutSteps& steps) { store.cut(d.stamp, {}, {}, steps); });
        if (!recording) state.SkipWithError("nothing to compare");
        state.ResumeTiming();
        if (recording && recording->finish().listPath.isEmpty())
            state.SkipWithError("no list was kept");
    }
}
BENCHMARK(BM_RecordingAfterTheCut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window sizes and places the program keeps go to a folder of the run's own.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    BenchTimes times;
    if (!runBenchmarks(
            argc, argv, 3, [] { data(0), data(1); }, times))
        return 1;
    std::printf("\nreal time, medians when repeated, same run\n");
    for (int size = 0; size < kDemoSizes; ++size) {
        const std::string arg = "/" + std::to_string(size);
        const double plain = times.of("BM_StartWithoutCut" + arg);
        const double cut = times.of("BM_Cut" + arg);
        const double start = times.of("BM_StartAfterANewExport" + arg);
        const double recording = times.of("BM_RecordingAfterTheCut" + arg);
        if (plain > 0 && cut > 0 && start > 0)
            std::printf(
                "%s horses: a start after a new export / (a start with no cut + the cut) "
                "(limit 1.5)  %5.2f  (%.0f ms; %.0f ms + %.0f ms)\n",
                kDemoHorses[size], start / (plain + cut), start * 1e3, plain * 1e3, cut * 1e3);
        if (cut > 0 && recording > 0)
            std::printf(
                "%s horses: the list made after the cut / the cut (limit 1.0)  %5.2f  "
                "(%.0f ms; cut %.0f ms)\n",
                kDemoHorses[size], recording / cut, recording * 1e3, cut * 1e3);
    }
    return 0;
}
