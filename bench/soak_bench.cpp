// Before a release, not in CI: cuts a 1,000,000-horse breeding file and looks up 10,000 random
// horses in the chunks, then prints the time of the cut, the distribution of the lookup times
// and the peak memory of the process.
//   build/bench/soak_bench [FOLDER [LOOKUPS]]   (a temporary folder when none is given; about
//   400 MB with the chunks). Most random IDs lie in file8, which holds every horse from 80,000
//   on, so a lookup there reads far more than one of the other chunks.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "breeding/breeding_record.h"
#include "breeding/chunk_store.h"
#include "shared/file_error.h"

namespace {

constexpr int kHorses = 1000000;
constexpr int kLookups = 10000;

void writeBreedingFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s cannot be created\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray out;
    for (int id = 1; id <= kHorses; ++id) {
        const QByteArray n = QByteArray::number(id);
        out += n + ",\"HORSE " + n + "\"," + QByteArray::number(2 + id % 20) + ",Mare\r\n";
        out += n + ",SIRE " + n + ",SS " + n + ",SDS " + n + ",SSS " + n + "\r\n";
        out += n + ",DS " + n + ",DSS " + n + ",0,0\r\n";
        out += n + ",DDS " + n + ",0,0,Bay\r\n";
        if (out.size() > (1 << 20) || id == kHorses) {
            if (file.write(out) != out.size()) std::exit(1);
            out.clear();
        }
    }
}

long peakKiB() {
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return -1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // An empty folder would put the files in the root of the file system.
    if (argc > 1 && argv[1][0] == '\0') {
        std::fprintf(stderr, "soak_bench: the folder is empty; give a folder or none\n");
        return 2;
    }
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const int lookups = argc > 2 ? std::max(1, std::atoi(argv[2])) : kLookups;
    QDir().mkpath(folder);
    const DataPaths paths{folder, folder};
    writeBreedingFile(paths.breedingFile());
    const long beforeCut = peakKiB();

    ChunkStore store(paths);
    QElapsedTimer timer;
    timer.start();
    try {
        store.cut(QStringLiteral("soak"), {});
    } catch (const FileError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    const double cutMs = timer.nsecsElapsed() / 1e6;

    std::mt19937 random(20261216);
    std::uniform_int_distribution<qint32> ids(1, kHorses);
    std::vector<double> times;
    times.reserve(lookups);
    int wrong = 0;
    for (int i = 0; i < lookups; ++i) {
        const qint32 id = ids(random);
        BreedingRecord record;
        timer.restart();
        const bool found = findRecord(store.chunkForLookup(id), id, record);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!found || record.name != QStringLiteral("HORSE %1").arg(id)) ++wrong;
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[size_t(q * (times.size() - 1))]; };
    std::printf("cut of %d horses: %.1f ms\n", kHorses, cutMs);
    std::printf("%d random lookups, ms: min %.2f  median %.2f  p90 %.2f  p99 %.2f  max %.2f\n",
                lookups, times.front(), at(0.5), at(0.9), at(0.99), times.back());
    std::printf("lookups that did not find their horse: %d\n", wrong);
    std::printf("peak memory: %ld KiB (%ld KiB before the cut)\n", peakKiB(), beforeCut);
    return wrong == 0 ? 0 : 1;
}
