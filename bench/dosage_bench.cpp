#include <benchmark/benchmark.h>

#include "dosage/dosage.h"

namespace {

ChefTable benchTable() {
    ChefTable table(kChefRows);
    for (int i = 0; i < kChefRows; ++i) {
        table[i].name = QStringLiteral("CHEF DE RACE %1").arg(i);
        table[i].points = {qint16(i % 3), qint16(i % 2), qint16(i % 4 == 0), 0, qint16(i % 5 == 0)};
    }
    return table;
}

// Five names found at spread-out rows and two that are not in the table, so two of the seven
// scans run over all 200 rows.
const AncestorNames kChart = {
    QStringLiteral("CHEF DE RACE 199 (GB)"),
    QStringLiteral("CHEF DE RACE 150"),
    QStringLiteral("CHEF DE RACE 100 (IRE)"),
    QStringLiteral("UNKNOWN SIRE (USA)"),
    QStringLiteral("CHEF DE RACE 50"),
    QStringLiteral("CHEF DE RACE 10  (FR)"),
    QStringLiteral("NOBODY"),
};

// Baseline: one plain scan of the 200 names for a name that is not there.
void BM_PlainScanOf200Names(benchmark::State& state) {
    const ChefTable table = benchTable();
    const QString name = QStringLiteral("CHEF DE RACE 999");
    for (auto _ : state) {
        int found = -1;
        for (int i = 0; i < kChefRows; ++i) {
            if (table[i].name == name) {
                found = i;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainScanOf200Names);

// Seven chart texts in, ten figure texts out.
void BM_FullDosageComputation(benchmark::State& state) {
    const ChefTable table = benchTable();
    for (auto _ : state) {
        const DosageGrid grid = dosageGrid(table, kChart);
        DosageFigures figures = dosageFigures(grid);
        benchmark::DoNotOptimize(figures);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullDosageComputation);

}  // namespace

BENCHMARK_MAIN();
