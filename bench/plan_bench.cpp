#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <cstdio>
#include <string>

#include "plan/plan.h"

namespace {

constexpr int kStallions = 2000;
constexpr int kMares = 50;

// A small fixed generator, so every run plans the same data.
struct Numbers {
    quint32 state = 12345;
    int next(int bound) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<quint32>(bound));
    }
};

struct BenchData {
    ChefTable table;
    std::vector<SireListRecord> sires;
    std::vector<BreedingRecord> mares;
};

// Names are chefs de race about half the time, some with a country suffix, so the figures
// spread over and around the classic band.
const BenchData& data() {
    static const BenchData made = [] {
        BenchData d;
        Numbers n;
        for (int i = 0; i < kChefRows; ++i)
            d.table.push_back({QStringLiteral("CHEF %1").arg(i),
                               {qint16(n.next(6)), qint16(n.next(5)), qint16(n.next(4)),
                                qint16(n.next(4)), qint16(n.next(3))}});
        const auto name = [&] {
            const int k = n.next(2 * kChefRows);
            if (k >= kChefRows) return QStringLiteral("OTHER %1").arg(k);
            return k % 5 == 0 ? QStringLiteral("CHEF %1 (GB)").arg(k) : QStringLiteral("CHEF %1").arg(k);
        };
        for (int s = 0; s < kStallions; ++s)
            d.sires.push_back({QStringLiteral("STALLION %1").arg(s), name(), name(), name()});
        for (int m = 0; m < kMares; ++m) {
            BreedingRecord mare;
            mare.id = m + 1;
            mare.name = QStringLiteral("MARE %1").arg(m);
            mare.sex = QStringLiteral("Mare");
            mare.sire = name();
            mare.siresSire = name();
            mare.damSire = name();
            d.mares.push_back(mare);
        }
        return d;
    }();
    return made;
}

// Baseline: the 50 mares ranked one by one against the whole sire list.
void rankEachMare(benchmark::State& state) {
    const BenchData& d = data();
    for (auto _ : state)
        for (const BreedingRecord& mare : d.mares) {
            auto rows = rankStallions(d.table, d.sires, mare);
            benchmark::DoNotOptimize(rows);
        }
}
BENCHMARK(rankEachMare)->Unit(benchmark::kMillisecond);

// The plan for the same mares, book limits of 1; with the duplicate rule on as well.
void plan(benchmark::State& state, bool noCloseDuplicates) {
    const BenchData& d = data();
    PlanRequest request;
    request.band = classicBand();
    request.targetCd = 0.5;
    request.noCloseDuplicates = noCloseDuplicates;
    int placed = 0;
    for (auto _ : state) {
        const Plan p = makePlan(d.table, d.sires, d.mares, request);
        placed = 0;
        for (const PlanRow& row : p.rows) placed += row.planned();
        benchmark::DoNotOptimize(placed);
    }
    state.counters["placed"] = placed;
}
BENCHMARK_CAPTURE(plan, books_of_1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plan, books_of_1_no_close_duplicates, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The ratios come from the medians of repetitions interleaved across the benchmarks.
    BenchTimes times;
    if (!runBenchmarks(argc, argv, 5, [] { data(); }, times)) return 1;
    const double baseline = times.of("rankEachMare");
    std::printf("\nratios of real time to ranking the %d mares one by one (same run)\n", kMares);
    for (const char* name : {"plan/books_of_1", "plan/books_of_1_no_close_duplicates"})
        if (baseline > 0 && times.of(name) > 0)
            std::printf("%-44s %6.2f\n", name, times.of(name) / baseline);
    return 0;
}
