#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Big files read side by side: a run of files for each processor, each run read one file after
// another, the runs joined in file order afterwards.
struct FileRun {
    QStringList files;  // in the order given
    qint64 bytes = 0;   // their size in all
};

// The files in runs of about equal bytes, one for each of up to four processors; a single run
// when the files hold less than kSideBySideBytes in all (a thread would cost more than it saves)
// or the machine has one processor.
std::vector<FileRun> sideBySideRuns(const QStringList& files);
inline constexpr qint64 kSideBySideBytes = 1 << 20;

// Calls work(r) for every run r, run 0 on this thread and each other on a thread of its own, and
// returns when all are done. An exception that leaves a call is thrown again here, the first
// run's first.
void workSideBySide(std::size_t runs, const std::function<void(std::size_t)>& work);
