#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "dosage/chef_table.h"
#include "history/export_changes.h"
#include "shared/data_paths.h"

class StudBook;

// Where one side of a comparison reads its export: a book kept of it, or else its nine chunk
// files, chunk k read from fileOf(k) (the chunk files of the data folder when empty). A problem
// of a file read under another name names the chunk file it stands for.
struct ExportSide {
    std::shared_ptr<const StudBook> book;
    std::function<QString(int)> fileOf;
};

// The comparison of two exports as one forward merge: both are in ID order, so chunk by chunk
// the records a lookup reaches are compared as the two sides give them, without a book of either
// (a side given as a book is walked as it is). A chunk whose records are out of ID order on
// either side is compared from its records sorted, so that any data gives the rows compareBooks
// gives of the two books. It goes on in steps, so that a window can run it between events. No
// widgets.
class ExportComparison {
public:
    ExportComparison(const DataPaths& paths, ExportSide before, ExportSide after,
                     const ChefTable& table);
    ~ExportComparison();
    ExportComparison(const ExportComparison&) = delete;
    ExportComparison& operator=(const ExportComparison&) = delete;

    // Reads at most about records more records of the two sides; true once the comparison is
    // done.
    bool advance(qint64 records);
    bool done() const;
    // How many records of the two sides have been read so far.
    qint64 recordsRead() const;
    // The changes, in compareBooks' order; empty until done. Leaves the comparison empty.
    std::vector<ExportChange> takeChanges();

private:
    struct State;
    std::unique_ptr<State> m;
};

// Runs the comparison of before and after to its end.
std::vector<ExportChange> compareExports(const DataPaths& paths, ExportSide before,
                                         ExportSide after, const ChefTable& table);
