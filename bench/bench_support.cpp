/*
 * Supplies what the benchmarks share: demo files, made-up foals, a line-counting baseline and the
 * run itself. runBenchmarks passes a TimesReporter to the library, which prints results as usual
 * and also files each time in BenchTimes, where callers look it up by name to compare two
 * measurements. Failed file or generator steps abort the process, so no timing is taken on
 * incomplete data.
 */
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <cstring>
#include <vector>

qint64 countLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) std::abort();
    // The buffer is static to keep 64 KiB off the stack, so calls must not overlap.
    static char buffer[64 * 1024];
    qint64 lines = 0;
    // Both the end of the file (0) and a read error (-1) end the loop. Only newlines count: "a\nb"
    // gives 1.
    for (qint64 got; (got = file.read(buffer, sizeof buffer)) > 0;)
        for (const char* p = buffer;
             (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buffer + got - p)))) !=
             nullptr;
             ++p)
            ++lines;
    return lines;
}

void generateDemoData(const QString& dir, const char* horses, bool later) {
    QStringList arguments{dir, QString::fromLatin1(horses)};
    if (later) arguments << QStringLiteral("--later");
    if (QProcess::execute(QStringLiteral(QUORVANE_DEMO_DATA), arguments) != 0) std::abort();
}

void copyFileOver(const QString& from, const QString& to) {
    // QFile::copy refuses to replace an existing file.
    QFile::remove(to);
    if (!QFile::copy(from, to)) std::abort();
}

QStringList foalFigures(int i) {
    return QStringList{
        QString::number(i % 9), "2", "3", "1", "0", "16", "0.75", "3.57", "3.5714", "0.7500"};
}

std::vector<ExportChange> newFoals(int count) {
    std::vector<ExportChange> changes;
    for (qint32 id = 1; id <= count; ++id) {
        ExportChange c;
        c.change = QStringLiteral("new");
        c.id = id;
        c.name = QStringLiteral("FOAL %1").arg(id);
        c.age = QStringLiteral("2");
        c.sex = QStringLiteral("Filly");
        // Sires repeat every 500 foals and dam-sires every 700, so foals 1 and 501 share a sire
        // but not a dam-sire.
        c.sire = QStringLiteral("SIRE %1").arg(id % 500);
        c.damSire = QStringLiteral("DAM SIRE %1").arg(id % 700);
        c.figures = foalFigures(id);
        changes.push_back(std::move(c));
    }
    return changes;
}

double BenchTimes::of(const std::string& name) const {
    // Repeated runs are filed under the name with "_median" added, so that key is tried first.
    for (const std::string& key : {name + "_median", name}) {
        const auto it = m_seconds.find(key);
        if (it != m_seconds.end()) return it->second;
    }
    return 0;
}

class TimesReporter : public benchmark::ConsoleReporter {
public:
    explicit TimesReporter(BenchTimes& times) : m_times(times) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // Dividing the accumulated seconds by the iterations keeps results in seconds, whatever
        // unit a benchmark displays.
        for (const Run& run : runs)
            m_times.m_seconds[run.benchmark_name()] =
                run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    BenchTimes& m_times;
};

bool runBenchmarks(int argc, char** argv, int repetitions, const std::function<void()>& prepare,
                   BenchTimes& times) {
    std::vector<char*> args(argv, argv + argc);
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    char minTime[] = "--benchmark_min_time=0.2";
    // Defaults apply only when no argument was given; a single argument replaces them all. The
    // library gets pointers into the local strings above, which therefore live until the run ends.
    if (argc == 1) args.insert(args.end(), {repeat.data(), interleave, aggregates, minTime});
    argc = static_cast<int>(args.size());
    benchmark::Initialize(&argc, args.data());
    // Checked before prepare, so a mistyped option costs no data generation.
    if (benchmark::ReportUnrecognizedArguments(argc, args.data())) return false;
    prepare();
    TimesReporter reporter(times);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}
