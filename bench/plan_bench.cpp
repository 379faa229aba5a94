#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "notes/breeder_notes.h"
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
            return k % 5 == 0 ? QStringLiteral("CHEF %1 (GB)").arg(k)
                              : QStringLiteral("CHEF %1").arg(k);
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
void plan(benchmark::State& state, bool noCloseDuplicates, bool preferDaughters = false) {
    const BenchData& d = data();
    PlanRequest request;
    request.band = classicBand();
    request.targetCd = 0.5;
    request.noCloseDuplicates = noCloseDuplicates;
    request.preferDaughters = preferDaughters;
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
// Ties of cost broken by the daughters' mates inside the band.
BENCHMARK_CAPTURE(plan, books_of_1_prefer_daughters, false, true)->Unit(benchmark::kMillisecond);

// The breeder's notes of 500 horses, among them the 50 mares: 20 pinned, some left out and some
// that must be bred; and 30 stallions left out.
const BreederNotes& notes() {
    static const BreederNotes made = [] {
        BreederNotes n;  // no file: kept in memory
        for (int i = 0; i < 500; ++i) {
            const qint32 id = i < kMares ? i + 1 : 1000 + i;
            HorseNote note;
            note.name =
                i < kMares ? QStringLiteral("MARE %1").arg(i) : QStringLiteral("H %1").arg(i);
            note.note = QStringLiteral("note %1").arg(i);
            if (i < 20) note.pin = QStringLiteral("STALLION %1").arg(i * 97 % kStallions);
            note.leftOut = i >= 20 && i < kMares && i % 9 == 0;
            note.mustBreed = i >= 20 && i < kMares && i % 3 == 0;
            (void)n.setHorse(id, note);
        }
        for (int s = 0; s < 30; ++s) {
            StallionNote note;
            note.leftOut = true;
            (void)n.setStallion(QStringLiteral("STALLION %1").arg(s * 61 % kStallions), note);
        }
        return n;
    }();
    return made;
}

// The plan of the same mares with the notes applied, as the window and the command line make it.
void planWithNotes(benchmark::State& state) {
    const BenchData& d = data();
    int placed = 0, pinned = 0;
    for (auto _ : state) {
        PlanRequest request;
        request.band = classicBand();
        request.targetCd = 0.5;
        applyNotes(notes(), d.mares, request);
        const Plan p = makePlan(d.table, d.sires, d.mares, request);
        placed = pinned = 0;
        for (const PlanRow& row : p.rows) {
            placed += row.planned();
            pinned += row.pinned;
        }
        benchmark::DoNotOptimize(placed);
    }
    state.counters["placed"] = placed;
    state.counters["pinned"] = pinned;
}
BENCHMARK(planWithNotes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The ratios come from the medians of repetitions interleaved across the benchmarks.
    BenchTimes times;
    if (!runBenchmarks(
            argc, argv, 5,
            [] {
                data();
                notes();
            },
            times))
        return 1;
    const double baseline = times.of("rankEachMare");
    std::printf("\nratios of real time to ranking the %d mares one by one (same run)\n", kMares);
    for (const char* name : {"plan/books_of_1", "plan/books_of_1_no_close_duplicates"})
        if (baseline > 0 && times.of(name) > 0)
            std::printf("%-44s %6.2f\n", name, times.of(name) / baseline);
    if (times.of("plan/books_of_1") > 0 && times.of("plan/books_of_1_prefer_daughters") > 0)
        std::printf("%-44s %6.2f\n", "prefer daughters / plan/books_of_1",
                    times.of("plan/books_of_1_prefer_daughters") / times.of("plan/books_of_1"));
    if (times.of("plan/books_of_1") > 0 && times.of("planWithNotes") > 0)
        std::printf("%-44s %6.2f\n", "planWithNotes / plan/books_of_1",
                    times.of("planWithNotes") / times.of("plan/books_of_1"));
    return 0;
}
