// Best mates and best mares on the demo data, each against a baseline of the same run:
// - every stallion of a 2,000-stallion sire list for one mare (at most 10 us a stallion), beside
//   the row-by-row computation of the same rows;
// - every mare of the 100,000-horse demo file for one stallion from the stud book, against
//   counting the lines of the chunk files (at most 0.25 times that: it reads no file);
// - sorting 50,000 rows in the table model (under 100 ms);
// - the daughters' two columns for 2,000 stallions (4 million pairs: each stallion's daughter by
//   the mare with every stallion), at most 3 times ranking the 2,000 stallions for the mare and
//   under 50 ms, with memory of one result per stallion whatever the pairs;
// - the stallions of the 2,000-record sire list as a ranking asks for them: made of the list's
//   reading at each ask (named in the book, or only made distinct as each ranking did before the
//   shelf kept them), against asked of the shelf that made them once for the list and the book.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "breeding/chunk_split.h"
#include "breeding/record_reader.h"
#include "dosage/chef_table.h"
#include "mating/sire_stallions.h"
#include "ranking/column_fit.h"
#include "ranking/daughters.h"
#include "ranking/ranking.h"
#include "ranking/ranking_model.h"

namespace {

constexpr int kSireListSize = 2000;
constexpr int kSortedRows = 50000;

struct DemoData {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    ChefTable chef;
    std::vector<SireListRecord> sireList;  // the demo list repeated up to 2,000 stallions
    BreedingRecord mare;                   // the first mare of the file
    SireListRecord stallion;               // the first stallion of the list
    Ranking manyRows;                      // 50,000 rows for the sort
    std::shared_ptr<const StudBook> book;  // the book of the chunk files

    DemoData() {
        // The generator is built beside the bench folder.
        const QString generator = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                                  QStringLiteral("/../quorvane_demo_data");
        if (QProcess::execute(generator, {dir.path(), QStringLiteral("100000")}) != 0) {
            std::fprintf(stderr, "cannot run %s\n", qPrintable(generator));
            std::abort();
        }
        splitBreedingFile(paths, {});
        chef = readChefTable(paths.chefFile());
        const std::vector<SireListRecord> list = readSireList(paths.sireListFile());
        for (int i = 0; i < kSireListSize; ++i)
            sireList.push_back(list[static_cast<std::size_t>(i) % list.size()]);
        stallion = list.front();
        BreedingRecordReader reader(paths.chunkFile(0));
        while (reader.next(mare) && !isFemale(mare.sex)) {
        }
        book = std::make_shared<const StudBook>(StudBook::fromChunks(paths));
        const Ranking mares = rankMares(chef, stallion, book);
        manyRows.source = mares.source;
        manyRows.rows.reserve(kSortedRows);
        for (std::size_t i = 0; manyRows.rows.size() < kSortedRows; ++i)
            manyRows.rows.push_back(mares.rows[i % mares.rows.size()]);
    }
};

const DemoData& demo() {
    static const DemoData d;
    return d;
}

qint64 chunkBytes() {
    qint64 bytes = 0;
    for (int k = 0; k < kChunks; ++k) bytes += QFileInfo(demo().paths.chunkFile(k)).size();
    return bytes;
}

void perStallion(benchmark::State& state) {
    state.counters["per_stallion"] = benchmark::Counter(
        kSireListSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BestMates2000Stallions(benchmark::State& state) {
    const DemoData& d = demo();
    for (auto _ : state) benchmark::DoNotOptimize(rankStallions(d.chef, d.sireList, d.mare));
    perStallion(state);
}

// The 2,000-record list in a file of its own, read by a shelf as the windows share it.
struct ListedStallions {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("QV_SireList"));
    SireListShelf shelf{path};
    ListedStallions() {
        QByteArray bytes;
        for (const SireListRecord& s : demo().sireList)
            bytes += (QStringList{s.name, s.sire, s.damSire, s.siresSire}.join(u',') +
                      QStringLiteral("\r\n"))
                         .toLatin1();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
    }
};

ListedStallions& listed() {
    static ListedStallions l;
    return l;
}

void BM_StallionsMadeAtEachAsk(benchmark::State& state) {
    const DemoData& d = demo();
    ListedStallions& l = listed();
    for (auto _ : state) benchmark::DoNotOptimize(sireStallions(l.shelf.reading(), d.book.get()));
}

// As each ranking made them before the shelf kept them: the list's distinct records, no book.
void BM_DistinctStallionsAtEachAsk(benchmark::State& state) {
    ListedStallions& l = listed();
    for (auto _ : state) benchmark::DoNotOptimize(distinctStallions(l.shelf.reading().records));
}

void BM_StallionsAskedOfTheShelf(benchmark::State& state) {
    const DemoData& d = demo();
    ListedStallions& l = listed();
    if (l.shelf.stallions(d.book)->size() == 0) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(l.shelf.stallions(d.book));
}

void BM_BestMates2000StallionsRowByRow(benchmark::State& state) {
    const DemoData& d = demo();
    const DamSide dam = damSideOf(d.mare);
    for (auto _ : state) {
        std::vector<LineFigures> rows(d.sireList.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = computeFigures(d.chef, foalLine(d.sireList[i], dam));
        benchmark::DoNotOptimize(rows);
    }
    perStallion(state);
}

// Both columns for every stallion of the list as the sire of the mare's daughter, in the classic
// band, the stallions' sides made once as the window makes them once per ranking.
void BM_DaughterColumns2000Stallions(benchmark::State& state) {
    const DemoData& d = demo();
    const DaughterRule rule = daughterRuleOf(classicBand(), false);
    std::size_t bytes = 0, shares = 0;
    qint64 inBand = 0;
    for (auto _ : state) {
        DaughterCounter counter(d.chef, d.sireList);
        shares = counter.shares();
        const std::vector<DaughterFigures> daughters = counter.daughters(damSideOf(d.mare), rule);
        bytes = daughters.capacity() * sizeof(DaughterFigures);
        inBand = 0;
        for (const DaughterFigures& f : daughters) inBand += f.matesInBand;
        benchmark::DoNotOptimize(daughters.data());
    }
    state.counters["pairs"] = double(d.sireList.size()) * double(d.sireList.size());
    state.counters["pairs_in_band"] = double(inBand);
    state.counters["result_bytes"] = double(bytes);
    state.counters["stallion_shares"] = double(shares);
}

void BM_CountLinesOfChunks(benchmark::State& state) {
    for (auto _ : state) {
        qint64 lines = 0;
        for (int k = 0; k < kChunks; ++k) lines += countLines(demo().paths.chunkFile(k));
        if (lines != 400000) state.SkipWithError("wrong line count");
    }
    state.SetBytesProcessed(state.iterations() * chunkBytes());
}

void BM_BestMaresDemoFile(benchmark::State& state) {
    const DemoData& d = demo();
    std::size_t mares = 0;
    for (auto _ : state) {
        Ranking ranking = rankMares(d.chef, d.stallion, d.book);
        if (!ranking.problems.empty()) state.SkipWithError("a chunk could not be read");
        mares = ranking.rows.size();
        benchmark::DoNotOptimize(ranking);
    }
    state.SetBytesProcessed(state.iterations() * chunkBytes());
    state.counters["mares"] = static_cast<double>(mares);
}

// The widest cell of every column of best mares' table over all the rows of one ranking, as the
// window measures them once per ranking: against BM_BestMaresDemoFile, the ranking itself.
void BM_WidestCellsDemoFile(benchmark::State& state) {
    const DemoData& d = demo();
    const Ranking ranking = rankMares(d.chef, d.stallion, d.book);
    const std::vector<RankColumn> columns = rankingColumns(CandidateKind::Mare);
    CharWidths widths;
    widths.latin1.fill(7 * 64);
    widths.beyond = 12 * 64;
    int widestName = 0;
    for (auto _ : state) {
        const std::vector<int> widest = widestCells(*ranking.source, ranking.rows, columns, widths);
        benchmark::DoNotOptimize(widest.data());
        widestName = widest[1];
    }
    state.counters["widest name px"] = widestName;
    state.counters["mares"] = static_cast<double>(ranking.rows.size());
    state.counters["cells"] = static_cast<double>(ranking.rows.size() * columns.size());
}

void sortRows(benchmark::State& state, RankColumn column) {
    RankingModel model(CandidateKind::Mare);
    model.setRows(demo().manyRows.source, demo().manyRows.rows);
    const auto& columns = model.columns();
    const int section =
        static_cast<int>(std::find(columns.begin(), columns.end(), column) - columns.begin());
    bool descending = false;
    for (auto _ : state) {
        model.sort(section, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
        benchmark::DoNotOptimize(model.shown().data());
    }
    state.counters["rows"] = model.rowCount();
}

BENCHMARK(BM_BestMates2000Stallions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StallionsMadeAtEachAsk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DistinctStallionsAtEachAsk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StallionsAskedOfTheShelf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BestMates2000StallionsRowByRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DaughterColumns2000Stallions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLinesOfChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestMaresDemoFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WidestCellsDemoFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortRows, by_DI_50000, RankColumn::DI)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortRows, by_CD_50000, RankColumn::CD)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortRows, by_name_50000, RankColumn::Name)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortRows, by_dams_dam_sire_50000, RankColumn::DamsDamSire)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The ratios come from the medians of repetitions interleaved across the benchmarks.
    BenchTimes times;
    // Generate, cut, build the book and rank once before anything is timed.
    if (!runBenchmarks(
            argc, argv, 5, [] { demo(); }, times))
        return 1;

    const double stallions = times.of("BM_BestMates2000Stallions");
    const double rowByRow = times.of("BM_BestMates2000StallionsRowByRow");
    const double mares = times.of("BM_BestMaresDemoFile");
    const double count = times.of("BM_CountLinesOfChunks");
    std::printf("\nreal time, medians when repeated, same run; a row takes %zu bytes\n",
                sizeof(RankingRow));
    if (stallions > 0)
        std::printf("best mates, per stallion of 2,000 (limit 2 us)      %8.2f us\n",
                    stallions / kSireListSize * 1e6);
    if (stallions > 0 && rowByRow > 0)
        std::printf("best mates, row by row / fast path                  %8.2f\n",
                    rowByRow / stallions);
    if (mares > 0 && count > 0)
        std::printf("best mares from the book / count lines (limit 0.25) %8.2f\n", mares / count);
    const double daughters = times.of("BM_DaughterColumns2000Stallions");
    if (daughters > 0 && stallions > 0) {
        std::printf("daughters' columns, 2,000 x 2,000 (limit 50 ms)     %8.2f ms\n",
                    daughters * 1e3);
        std::printf("daughters' columns / best mates (limit 3)           %8.2f\n",
                    daughters / stallions);
        std::printf("daughters' columns, memory a stallion               %8zu bytes\n",
                    sizeof(DaughterFigures));
    }
    const double made = times.of("BM_StallionsMadeAtEachAsk");
    const double asked = times.of("BM_StallionsAskedOfTheShelf");
    if (made > 0 && asked > 0 && stallions > 0) {
        std::printf("stallions of the list, asked of the shelf / made    %8.3f\n", asked / made);
        std::printf("stallions of the list, made / best mates            %8.3f\n",
                    made / stallions);
    }
    const double distinct = times.of("BM_DistinctStallionsAtEachAsk");
    if (distinct > 0 && asked > 0)
        std::printf("stallions, asked of the shelf / distinct at each ask %7.3f\n",
                    asked / distinct);
    for (const char* sort : {"sortRows/by_DI_50000", "sortRows/by_CD_50000",
                             "sortRows/by_name_50000", "sortRows/by_dams_dam_sire_50000"}) {
        const double t = times.of(sort);
        if (t > 0) std::printf("%-46s (limit 100 ms) %6.2f ms\n", sort, t * 1e3);
    }
    return 0;
}
