/*
 * Runs a set of benchmarks and keeps their times, so that a program can print ratios between them
 * afterwards. runBenchmarks() settles the arguments, prepares the data, then runs everything
 * through TimesReporter, which fills the caller's BenchTimes while still printing to the console.
 */
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <vector>

qint64 countLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) std::abort();
    static char buffer[64 * 1024];
    qint64 lines = 0;
    // Each match moves p past its line end, so "a\nb" counts 1: a last line without '\n' is not
    // counted. A read error (-1) ends the loop just as the end of the file does.
    for (qint64 got; (got = file.read(buffer, sizeof buffer)) > 0;)
        for (const char* p = buffer;
             (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buffer + got - p)))) !=
             nullptr;
             ++p)
            ++lines;
    return lines;
}

double BenchTimes::of(const std::string& name) const {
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
        // Accumulated time is divided by iterations: 0.2 s over 100 gives 0.002. A name reported
        // twice keeps its last value.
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
    // A single argument from the user drops all four defaults, the repetitions included.
    if (argc == 1) args.insert(args.end(), {repeat.data(), interleave, aggregates, minTime});
    argc = static_cast<int>(args.size());
    benchmark::Initialize(&argc, args.data());
    if (benchmark::ReportUnrecognizedArguments(argc, args.data())) return false;
    prepare();
    TimesReporter reporter(times);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}
