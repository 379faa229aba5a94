// The name index over the 100,000 demo horses: filtering the names for one keystroke against a
// plain case-insensitive scan of the same names, and building the index against a plain read of
// the chunk files that only counts their lines.

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "breeding/chunk_split.h"
#include "finder/name_index.h"

namespace {

struct Data {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    Data() {
        // The demo data generator writes the 100,000-horse demo breeding file.
        if (QProcess::execute(QStringLiteral(QUORVANE_DEMO_DATA), {dir.path()}) != 0) std::abort();
        splitBreedingFile(paths, {});
    }
};

const Data& data() {
    static const Data d;
    return d;
}

const NameIndex& index() {
    static const NameIndex i = NameIndex::read(data().paths);
    return i;
}

const QStringList& names() {
    static const QStringList n = [] {
        QStringList out;
        for (qsizetype i = 0; i < index().size(); ++i) out << index().text(i, NameIndex::kName);
        return out;
    }();
    return n;
}

// The texts typed: a first keystroke (many matches) and a longer text (few).
const char* const kTexts[] = {"a", "ber"};

void BM_Filter(benchmark::State& state) {
    const QString text = QString::fromLatin1(kTexts[state.range(0)]);
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<qsizetype> rows = index().matching(text);
        found = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["matches"] = double(found);
}
BENCHMARK(BM_Filter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainScan(benchmark::State& state) {
    const QString text = QString::fromLatin1(kTexts[state.range(0)]);
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<qsizetype> rows;
        const QStringList& n = names();
        for (qsizetype i = 0; i < n.size(); ++i)
            if (n[i].contains(text, Qt::CaseInsensitive)) rows.push_back(i);
        found = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["matches"] = double(found);
}
BENCHMARK(BM_PlainScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildIndex(benchmark::State& state) {
    for (auto _ : state) {
        const NameIndex built = NameIndex::read(data().paths);
        benchmark::DoNotOptimize(built.size());
    }
    state.counters["horses"] = double(index().size());
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

void BM_CountChunkLines(benchmark::State& state) {
    for (auto _ : state) {
        qint64 lines = 0;
        for (int k = 0; k < 9; ++k) lines += countLines(data().paths.chunkFile(k));
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_CountChunkLines)->Unit(benchmark::kMillisecond);

// For context: the same count through QFile::readLine, the way a plain program reads lines.
void BM_ReadChunkLines(benchmark::State& state) {
    for (auto _ : state) {
        qint64 lines = 0;
        for (int k = 0; k < 9; ++k) {
            QFile file(data().paths.chunkFile(k));
            if (!file.open(QIODevice::ReadOnly)) std::abort();
            char line[4096];
            while (file.readLine(line, sizeof line) > 0) ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadChunkLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
