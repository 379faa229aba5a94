#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "history/export_changes.h"

// The sizes of the demo data the benchmarks run on: 100,000 horses and 1,000,000.
constexpr int kDemoSizes = 2;
inline constexpr const char* kDemoHorses[kDemoSizes] = {"100000", "1000000"};

// Runs the demo data generator into dir for that many horses; later: the game's next export of
// them. Aborts when the generator fails.
void generateDemoData(const QString& dir, const char* horses, bool later = false);

// Copies from over to, replacing what was there. Aborts when the copy fails.
void copyFileOver(const QString& from, const QString& to);

// The figures of a new foal's line in a list of changes, the first one varying with i.
QStringList foalFigures(int i);

// count new foals (ids 1 to count), as a list of changes of the next export holds them.
std::vector<ExportChange> newFoals(int count);

// The baseline of the reading benchmarks: a plain read of the file that only counts its lines
// (read in 64 KiB blocks, line ends found with memchr).
qint64 countLines(const QString& path);

// The real time of each benchmark run, in seconds per iteration.
class BenchTimes {
public:
    // The median when the benchmark was repeated, else its single run; 0 when it did not run.
    double of(const std::string& name) const;

private:
    friend class TimesReporter;
    std::map<std::string, double> m_seconds;
};

// Runs the benchmarks as the command line asks. With no arguments, each runs repetitions times
// for at least 0.2 s, interleaved with the others so that a busy machine weighs on a measurement
// and its baseline alike, and only the aggregates (median...) are printed. Returns false on an
// argument that the benchmark library does not know. prepare runs once the arguments are read and
// before anything is timed.
bool runBenchmarks(int argc, char** argv, int repetitions, const std::function<void()>& prepare,
                   BenchTimes& times);
