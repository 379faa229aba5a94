// Reading a kept list of changes of about 50 MB (600,000 lines: new foals, gone and changed
// horses, and stops of two lines), as "quorvane changes" and "New in this export" read it:
// the time against a plain read of the same file (countLines), and the memory the list then
// takes, in bytes per byte of the file (at most 3). And the window made ready on a list of
// 100,000 new foals, read from its file and once read, against one frame.

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_support.h"
#include "history/change_table.h"
#include "history/export_changes.h"

namespace {

constexpr int kLines = 600000;

std::vector<ExportChange> changes() {
    std::vector<ExportChange> all;
    all.reserve(kLines);
    for (int i = 1; i <= kLines; ++i) {
        ExportChange c;
        const int k = i % 10;
        c.change = k < 6   ? QStringLiteral("new")
                   : k < 8 ? QStringLiteral("gone")
                   : k < 9 ? QStringLiteral("changed")
                           : QStringLiteral("stopped");
        if (k == 9) {
            c.was = QStringLiteral("file%1, line %2:\nthe file ends where a text was expected")
                        .arg(i % 9)
                        .arg(i);
        } else {
            c.id = i;
            c.name = QStringLiteral("FOAL NUMBER %1").arg(i);
            c.age = QString::number(i % 20);
            c.sex = QStringLiteral("Filly");
            c.sire = QStringLiteral("SIRE %1").arg(i % 500);
            c.damSire = QStringLiteral("DAM SIRE %1").arg(i % 700);
        }
        if (k == 8) c.was = QStringLiteral("name: OLD NAME %1; sire: SIRE X").arg(i);
        if (k < 6) c.figures = foalFigures(i);
        all.push_back(std::move(c));
    }
    return all;
}

struct List {
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
    List() {
        path = writeChangeList(dir.path(), QStringLiteral("2024-05-02 09:30:00"), changes());
        size = QFileInfo(path).size();
    }
};

const List& list() {
    static const List made;
    return made;
}

// 100,000 new foals (newFoals), the list bench/history_bench.cpp opens the window on too.
struct NewFoals {
    QTemporaryDir dir;
    QString path;
    ChangeList read;
    NewFoals() {
        path = writeChangeList(dir.path(), QStringLiteral("2024-05-02 09:30:00"), newFoals(100000));
        read = ChangeList::fromFile(path);
    }
};

const NewFoals& newFoals() {
    static const NewFoals made;
    return made;
}

std::size_t windowRows(ChangeList changes) {
    const ChangeTable table = changeTableOf(std::move(changes));
    return arrangeChanges(table.changes, table.of(ChangeKind::New), {}, std::nullopt,
                          Qt::AscendingOrder)
        .size();
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(countLines(list().path));
    state.SetBytesProcessed(state.iterations() * list().size);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_ReadChangeList(benchmark::State& state) {
    qsizetype memory = 0;
    for (auto _ : state) {
        const ChangeList read = ChangeList::fromFile(list().path);
        memory = read.memoryBytes();
        benchmark::DoNotOptimize(read.size());
    }
    state.SetBytesProcessed(state.iterations() * list().size);
    state.counters["memory/file"] = double(memory) / double(list().size);
}
BENCHMARK(BM_ReadChangeList)->Unit(benchmark::kMillisecond);

// The window once the list is read: split by kind, the new foals arranged in the list's order.
void BM_ReadAndMakeTheWindowsTable(benchmark::State& state) {
    for (auto _ : state) {
        const ChangeTable table = changeTableOf(ChangeList::fromFile(list().path));
        benchmark::DoNotOptimize(arrangeChanges(table.changes, table.of(ChangeKind::New), {},
                                                std::nullopt, Qt::AscendingOrder)
                                     .size());
    }
}
BENCHMARK(BM_ReadAndMakeTheWindowsTable)->Unit(benchmark::kMillisecond);

// Arg 1: from the file; 0: once read.
void BM_WindowOnNewFoals(benchmark::State& state) {
    const NewFoals& foals = newFoals();
    for (auto _ : state) {
        if (state.range(0)) {
            benchmark::DoNotOptimize(windowRows(ChangeList::fromFile(foals.path)));
        } else {
            state.PauseTiming();
            ChangeList read = foals.read;
            state.ResumeTiming();
            benchmark::DoNotOptimize(windowRows(std::move(read)));
        }
    }
}
BENCHMARK(BM_WindowOnNewFoals)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchTimes times;
    if (!runBenchmarks(
            argc, argv, 3, [] { list(); }, times))
        return 1;
    const ChangeList read = ChangeList::fromFile(list().path);
    const double plain = times.of("BM_PlainRead");
    const double reading = times.of("BM_ReadChangeList");
    const double table = times.of("BM_ReadAndMakeTheWindowsTable");
    std::printf("\nlist of %d lines, %.1f MB\n", kLines, double(list().size) / 1e6);
    std::printf("memory of the list read / its file's bytes (limit 3)  %6.2f  (%.1f MB)\n",
                double(read.memoryBytes()) / double(list().size), double(read.memoryBytes()) / 1e6);
    if (plain > 0 && reading > 0)
        std::printf("reading the list / a plain read  %6.2f  (%.0f ms against %.0f ms)\n",
                    reading / plain, reading * 1e3, plain * 1e3);
    if (table > 0) std::printf("read and made ready for the window  %.0f ms\n", table * 1e3);
    for (const int fromFile : {1, 0}) {
        const double window = times.of("BM_WindowOnNewFoals/" + std::to_string(fromFile));
        if (window > 0)
            std::printf(
                "100,000 new foals %s: the window's rows made ready / one frame (16.7 ms)  "
                "%6.2f  (%.1f ms)\n",
                fromFile ? "read from the list" : "once read", window / (1.0 / 60), window * 1e3);
    }
    return 0;
}
