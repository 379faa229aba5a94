#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/bench_support.h"
#include "notes/breeder_notes.h"

namespace {

constexpr int kHorses = 10000;

struct BenchFiles {
    QTemporaryDir dir;
    QString notesPath;  // a notes file of kHorses horses
    QString plainPath;  // the same bytes, read and written as a plain file
    QByteArray bytes;
    BreederNotes notes;
};

BenchFiles& files() {
    static BenchFiles made = [] {
        BenchFiles f;
        f.notesPath = BreederNotes::fileIn(f.dir.path());
        f.plainPath = f.dir.filePath(QStringLiteral("plain.json"));
        BreederNotes notes;  // no file: built in memory, then written once
        std::vector<qint32> mares;
        for (int i = 0; i < kHorses; ++i) {
            const qint32 id = 10000 + i * 7;
            HorseNote note;
            note.name = QStringLiteral("HORSE NAME %1").arg(i);
            note.leftOut = i % 11 == 0;
            note.mustBreed = i % 13 == 0;
            if (i % 17 == 0) note.pin = QStringLiteral("STALLION %1").arg(i % 300);
            note.note = QStringLiteral("a note of the breeder's own, number %1").arg(i);
            (void)notes.setHorse(id, note);
            if (i < 50) mares.push_back(id);
        }
        (void)notes.setMyMares(mares);
        f.bytes = notes.toJson();
        QFile out(f.notesPath);
        if (out.open(QIODevice::WriteOnly)) out.write(f.bytes);
        out.close();
        f.notes = BreederNotes::read(f.notesPath);
        return f;
    }();
    return made;
}

// Baselines: the file's bytes read and written whole as a plain file.
void plainRead(benchmark::State& state) {
    const BenchFiles& f = files();
    for (auto _ : state) {
        QFile file(f.notesPath);
        if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read");
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(plainRead)->Unit(benchmark::kMillisecond);

void plainWrite(benchmark::State& state) {
    const BenchFiles& f = files();
    for (auto _ : state) {
        QFile file(f.plainPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(f.bytes) < 0)
            state.SkipWithError("cannot write");
    }
}
BENCHMARK(plainWrite)->Unit(benchmark::kMillisecond);

// The same bytes written as a change of the notes is: through QSaveFile, the file before copied
// to a backup. The difference to the notes' write is the JSON alone.
void atomicWrite(benchmark::State& state) {
    const BenchFiles& f = files();
    for (auto _ : state) {
        QSaveFile file(f.plainPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(f.bytes) < 0)
            state.SkipWithError("cannot write");
        QFile::remove(f.plainPath + QStringLiteral(".bak"));
        QFile::copy(f.plainPath, f.plainPath + QStringLiteral(".bak"));
        if (!file.commit()) state.SkipWithError("cannot commit");
    }
}
BENCHMARK(atomicWrite)->Unit(benchmark::kMillisecond);

void notesRead(benchmark::State& state) {
    const BenchFiles& f = files();
    for (auto _ : state) {
        BreederNotes notes = BreederNotes::read(f.notesPath);
        if (notes.horses().size() != size_t(kHorses)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(notes);
    }
}
BENCHMARK(notesRead)->Unit(benchmark::kMillisecond);

// One change of my mares: the whole file made and written as every change writes it.
void notesWrite(benchmark::State& state) {
    BenchFiles& f = files();
    std::vector<qint32> mares = f.notes.myMares();
    for (auto _ : state) {
        std::swap(mares.front(), mares.back());
        if (!f.notes.setMyMares(mares).isEmpty()) state.SkipWithError("not written");
    }
}
BENCHMARK(notesWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchTimes times;
    if (!runBenchmarks(
            argc, argv, 5, [] { files(); }, times))
        return 1;
    std::printf("\nnotes file of %d horses, %lld bytes; ratios of real time (same run)\n", kHorses,
                static_cast<long long>(files().bytes.size()));
    const struct {
        const char* name;
        const char* baseline;
    } ratios[] = {{"notesRead", "plainRead"},
                  {"notesWrite", "plainWrite"},
                  {"notesWrite", "atomicWrite"},
                  {"atomicWrite", "plainWrite"}};
    for (const auto& r : ratios)
        if (times.of(r.baseline) > 0 && times.of(r.name) > 0)
            std::printf("%-12s / %-12s %8.2f\n", r.name, r.baseline,
                        times.of(r.name) / times.of(r.baseline));
    return 0;
}
