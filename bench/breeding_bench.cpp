// Lookup by ID against a plain read of the same chunk file that only counts its lines.
// A lookup reads the chunk field by field; it should stay within about 3 times the plain read.

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "breeding/breeding_record.h"
#include "breeding/chunk_split.h"
#include "shared/text_files.h"

namespace {

constexpr qint32 kHorses = 100000;  // 400,000 lines: chunk 8 gets 80,004 of them

// Horse records shaped like the simulation's: the name and the stable quoted, the sire names
// not, with numbers among the skipped fields.
QByteArray breedingFile() {
    static const char* const words[] = {"AMBER",  "BRASS",   "CINDER", "COBALT", "DUSK",
                                        "EMBER",  "FABLE",   "GILDER", "HOLLOW", "IVORY",
                                        "JASPER", "KESTREL", "LOFT",   "MARBLE", "NIMBLE"};
    // The remainder picks the first word and the quotient the second: 17 gives words 2 and 1,
    // "CINDER BRASSER". The names repeat after 15 * 15 = 225 numbers.
    const auto name = [](qint32 n) {
        return QByteArray(words[n % 15]) + ' ' + words[(n / 15) % 15] + "ER";
    };
    static const char* const sexes[] = {"Colt", "Filly", "Horse", "Mare"};
    QByteArray out;
    // Room for 40 bytes a line, 16,000,000 in all, to spare the repeated growing of the array.
    out.reserve(qsizetype(kHorses) * 4 * 40);
    // Four lines for each horse, all starting with its ID, in rising order of ID. The first line
    // of horse 1 is 1,"BRASS AMBERER",3,Filly.
    for (qint32 id = 1; id <= kHorses; ++id) {
        const QByteArray n = QByteArray::number(id);
        out += n + ",\"" + name(id) + "\"," + QByteArray::number(2 + id % 6) + "," + sexes[id % 4] +
               "\r\n";
        out += n + "," + name(id * 7) + "," + name(id * 11) + "," + name(id * 13) + "," +
               name(id * 17) + "\r\n";
        out += n + "," + name(id * 19) + "," + name(id * 23) + "," + QByteArray::number(id % 9) +
               ",Bay\r\n";
        out += n + "," + name(id * 29) + "," + QByteArray::number(id % 60) + "," +
               QByteArray::number(id % 20) + ",\"STABLE " + name(id * 31) + "\"\r\n";
    }
    return out;
}

struct Data {
    QTemporaryDir dir;
    DataPaths paths{dir.path(), dir.path()};
    Data() {
        QFile file(paths.breedingFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(breedingFile()) < 0) std::abort();
        // Closing writes out what is still buffered; the cut opens the file by its path and would
        // otherwise miss the end of it.
        file.close();
        splitBreedingFile(paths, {});
    }
};

const Data& data() {
    // Built once, on the first call, which main() makes through prepare; the benchmarks then share
    // the same chunk files.
    static const Data d;
    return d;
}

void lookup(benchmark::State& state, int chunk, qint32 id) {
    const QString path = data().paths.chunkFile(chunk);
    BreedingRecord working;
    for (auto _ : state) {
        if (!findRecord(path, id, working)) state.SkipWithError("record not found");
        benchmark::DoNotOptimize(working);
    }
    // Counts the whole chunk file for each lookup, which suits only an ID whose record is the last
    // in its chunk, as in the captures below.
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void countOnly(benchmark::State& state, int chunk, qint64 expectedLines) {
    const QString path = data().paths.chunkFile(chunk);
    for (auto _ : state) {
        // A wrong count marks the run as an error, so a cut that put the horses elsewhere does not
        // pass as a valid baseline.
        if (countLines(path) != expectedLines) state.SkipWithError("wrong line count");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Stands between the other two: it goes through TextReader line by line but looks for no record,
// which separates the cost of reading lines from that of the search.
void readLines(benchmark::State& state, int chunk) {
    const QString path = data().paths.chunkFile(chunk);
    for (auto _ : state) {
        TextReader reader(path);
        qint64 lines = 0;
        while (!reader.atEnd()) {
            benchmark::DoNotOptimize(reader.readLine());
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}

// The captured name becomes part of the key main() asks for, "countOnly/chunk7_count_lines".
// Rename both together, or the ratio silently disappears from the output. 40,000 lines are 10,000
// horses of four lines, the last being 79999.
BENCHMARK_CAPTURE(countOnly, chunk7_count_lines, 7, 40000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readLines, chunk7_read_lines, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookup, chunk7_last_record, 7, 79999)->Unit(benchmark::kMicrosecond);
// The 80,004 lines are 20,001 horses of four lines: IDs 80000 to 100000, both ends included.
BENCHMARK_CAPTURE(countOnly, chunk8_count_lines, 8, 80004)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readLines, chunk8_read_lines, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookup, chunk8_last_record, 8, kHorses)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The ratios come from the medians of repetitions interleaved across the benchmarks.
    BenchTimes times;
    // Generate and cut before anything is timed.
    if (!runBenchmarks(argc, argv, 9, [] { data(); }, times)) return 1;
    // Prints how many times longer a takes than b, so 3.00 means three times the baseline. A
    // benchmark that did not run has time 0, and its line is left out.
    const auto ratio = [&](const char* what, const std::string& a, const std::string& b) {
        if (times.of(a) > 0 && times.of(b) > 0)
            std::printf("%-44s %6.2f\n", what, times.of(a) / times.of(b));
    };
    std::printf("\nratios of real time (medians when repeated, same run)\n");
    ratio("lookup / count lines, chunk 7 (40,000 lines)", "lookup/chunk7_last_record",
          "countOnly/chunk7_count_lines");
    ratio("lookup / count lines, chunk 8 (80,004 lines)", "lookup/chunk8_last_record",
          "countOnly/chunk8_count_lines");
    ratio("lookup / read lines, chunk 8", "lookup/chunk8_last_record",
          "readLines/chunk8_read_lines");
    return 0;
}
