// The stud book on the demo data of 100,000 horses and on 1,000,000: building it from the chunk
// files against a plain QFile::readLine pass over the same files (at most 2 times that), its size
// against the chunk files' bytes (at most half), and the name search of one keystroke against a
// plain case-insensitive scan of the same names.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/bench_support.h"
#include "breeding/chunk_split.h"
#include "breeding/stud_book.h"

namespace {

// One demo data set, made whole in its constructor: the generated files are split into chunk
// files, then the book is read from those chunks. The members rely on their order, since paths is
// initialised from dir and so must be declared after it. The folder lasts as long as the object,
// which lets the benchmarks reopen the chunk files.
struct Data {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    std::unique_ptr<StudBook> book;
    QStringList names;
    qint64 chunkBytes = 0;
    explicit Data(const char* horses) {
        generateDemoData(dir.path(), horses);
        splitBreedingFile(paths, {});
        for (int k = 0; k < kChunks; ++k) chunkBytes += QFileInfo(paths.chunkFile(k)).size();
        book = std::make_unique<StudBook>(StudBook::fromChunks(paths));
        // Taken from the book row by row, so the plain scan searches the very names the book
        // holds, and an index in names equals a row of the book.
        for (qsizetype r = 0; r < book->size(); ++r) names << book->text(book->name(r));
    }
};

// Makes each size on first use and keeps it until the program ends, so all benchmarks of a size
// share one data set. The size indexes both arrays and must lie in 0 to kDemoSizes - 1.
const Data& data(int size) {
    static std::unique_ptr<Data> made[kDemoSizes];
    if (!made[size]) made[size] = std::make_unique<Data>(kDemoHorses[size]);
    return *made[size];
}

void BM_BuildBook(benchmark::State& state) {
    const Data& d = data(int(state.range(0)));
    for (auto _ : state) {
        // The book is also destroyed inside the loop, so freeing it counts towards the measured
        // time.
        const StudBook built = StudBook::fromChunks(d.paths);
        if (built.size() != d.book->size()) state.SkipWithError("a different book");
    }
    state.counters["horses"] = double(d.book->size());
}
BENCHMARK(BM_BuildBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadChunkLines(benchmark::State& state) {
    const Data& d = data(int(state.range(0)));
    for (auto _ : state) {
        qint64 lines = 0;
        for (int k = 0; k < kChunks; ++k) {
            QFile file(d.paths.chunkFile(k));
            if (!file.open(QIODevice::ReadOnly)) std::abort();
            // readLine stores at most 4095 bytes and a terminating zero, so a longer line arrives
            // in pieces and counts more than once; its bytes are still all read.
            char line[4096];
            while (file.readLine(line, sizeof line) > 0) ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadChunkLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The texts typed: a first keystroke (many matches) and a longer text (few).
const char* const kTexts[] = {"a", "ber"};

void BM_Matching(benchmark::State& state) {
    const Data& d = data(0);
    // Here the argument picks the text, not the data size as in the two benchmarks above.
    const QString text = QString::fromLatin1(kTexts[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(d.book->matching(text).size());
}
BENCHMARK(BM_Matching)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainScan(benchmark::State& state) {
    const Data& d = data(0);
    const QString text = QString::fromLatin1(kTexts[state.range(0)]);
    for (auto _ : state) {
        // Starts empty in every pass, so the cost of growing it is part of the baseline.
        std::vector<qsizetype> rows;
        for (qsizetype i = 0; i < d.names.size(); ++i)
            if (d.names[i].contains(text, Qt::CaseInsensitive)) rows.push_back(i);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_PlainScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchTimes times;
    // Generate and cut both sizes before anything is timed.
    if (!runBenchmarks(
            argc, argv, 3, [] { data(0), data(1); }, times))
        return 1;
    std::printf("\nreal time, medians when repeated, same run\n");
    for (int size = 0; size < kDemoSizes; ++size) {
        const std::string arg = "/" + std::to_string(size);
        // The key must equal the registered name with its argument, such as "BM_BuildBook/1" for
        // the second size.
        const double build = times.of("BM_BuildBook" + arg);
        const double lines = times.of("BM_ReadChunkLines" + arg);
        const Data& d = data(size);
        // Guards the division: without both times the ratio is left out, while the size line below
        // is still printed. A build of 0.3 s against 0.2 s of reading prints 1.50.
        if (build > 0 && lines > 0)
            std::printf("%s horses: build the book / readLine pass (limit 2)   %6.2f\n",
                        kDemoHorses[size], build / lines);
        std::printf("%s horses: book bytes / chunk bytes (limit 0.5)      %6.2f  (%lld MiB)\n",
                    kDemoHorses[size], double(d.book->memoryBytes()) / double(d.chunkBytes),
                    static_cast<long long>(d.book->memoryBytes() >> 20));
    }
    for (int t = 0; t < 2; ++t) {
        // The suffix is now the index into kTexts, so "/1" stands for "ber".
        const std::string arg = "/" + std::to_string(t);
        const double match = times.of("BM_Matching" + arg);
        const double scan = times.of("BM_PlainScan" + arg);
        if (match > 0 && scan > 0)
            std::printf("find \"%s\" in 100,000: book / plain scan            %6.2f  (%.2f ms)\n",
                        kTexts[t], match / scan, match * 1e3);
    }
    return 0;
}
