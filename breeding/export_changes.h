#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dosage/chef_table.h"
#include "shared/data_paths.h"
#include "shared/file_error.h"

class StudBook;

// What one new breeding file brought compared with the chunk files it replaced, horse by horse
// (matched by the ID a lookup reaches), and the history of such lists in the data folder. No
// widgets: the main window and the command line pass the books and the folder.

struct ExportChange {
    QString change;  // "new", "gone", "changed", or "stopped" for a file that could not be read
    qint32 id = 0;   // 0 for "stopped"
    QString name, age, sex, sire, damSire;  // the new record's; the old one's for "gone"
    // For "changed": what changed, "name: OLD; sire: OLD; sex: OLD", the old texts. For
    // "stopped": the file, line and problem that ended the comparison of its horses.
    QString was;
    // For "new": the texts under changeFigureHeadings(); empty otherwise.
    QStringList figures;

    friend bool operator==(const ExportChange&, const ExportChange&) = default;
};

// B, I, C, S, P, total, cd, di, diExact, cdExact.
QStringList changeFigureHeadings();
// change, id, name, age, sex, sire, damSire, was, then changeFigureHeadings().
QStringList changeHeadings();
// The values under changeHeadings(): the ID empty for "stopped" only, the figure columns empty
// when the change has none.
QStringList changeFields(const ExportChange& change);

// True when a horse's sex going from before to after is its growing up (Filly to Mare, Colt to
// Horse, Colt or Horse to Gelding) or no change at all.
bool isGrowingUp(const QString& before, const QString& after);

// The changes from before to after: the new horses (with their figures from table), then the
// gone, then the changed, each by ascending ID, then one "stopped" entry for each problem of
// either book. IDs whose records a problem kept from either book are not compared.
std::vector<ExportChange> compareBooks(const StudBook& before, const StudBook& after,
                                       const ChefTable& table);

// history in the data folder.
QString historyDir(const QString& dataDir);
// The file name of the list of the breeding file with this stamp (its date-time text): the
// stamp with every character a file name cannot hold made "-", then ".csv":
// "2024-05-01 14-03-22.csv". writeChangeList keeps a second list of that name as
// "2024-05-01 14-03-22 (2).csv", a third as "... (3).csv", and so on.
QString historyFileName(const QString& stamp);

// The number of lists the history keeps; older ones are removed after each new one.
inline constexpr int kKeptExports = 50;

// Writes the list as CSV (a heading line, then one line per change, UTF-8, CRLF) into dir as
// historyFileName(stamp), atomically; a list already kept under that name is never written over:
// the new one takes the name with " (N)" before ".csv", N one more than the highest kept for the
// name (2 after the plain one). Then removes the oldest lists but the one written, so that
// `keep` stay. Returns the path written. Throws FileError naming the folder when it cannot be
// made or written; no part of the new list is left then.
QString writeChangeList(const QString& dir, const QString& stamp,
                        const std::vector<ExportChange>& changes, int keep = kKeptExports);

// The lists kept in dir, the newest first: by the date-time of their names, and for one name
// the later copy first ("(10)", "(9)", ..., "(2)", then the plain name).
QStringList keptChangeLists(const QString& dir);

// Reads a list written by writeChangeList: CSV as csvLine writes it, quoted fields holding
// commas, quotes and line breaks too. Throws FileError (path, the line on which the record that
// does not read begins, problem) when it cannot be read or a record is not a list line.
std::vector<ExportChange> readChangeList(const QString& path);

// True when text is a date-time as fileDateTimeText writes it, "yyyy-MM-dd hh:mm:ss", of a real
// day and time.
bool isStampText(const QString& text);

// True when the chunk folder of paths holds a whole earlier export to compare a cut with: all
// nine chunk files, and a stamp file naming another breeding file's date-time (closed by its
// comma, isStampText, not stamp itself). A chunk file that stops at a damaged record still counts.
bool holdsEarlierExport(const DataPaths& paths, const QString& stamp);

// What one cut recorded.
struct RecordedChanges {
    // false when the chunk folder held no whole earlier export (holdsEarlierExport): the first
    // cut, a chunk file missing, a stamp file missing or damaged
    bool compared = false;
    std::vector<ExportChange> changes;
    QString listPath;                  // the list written; empty when none was
    std::optional<FileError> problem;  // the history folder could not be written
    // The new chunk files' book as the comparison read it; null when there was none to compare.
    std::shared_ptr<const StudBook> book;
};

// Cuts a new breeding file and records what it brought: when the chunk files hold an earlier
// export (holdsEarlierExport), reads their book; runs cut (which replaces the chunk files and
// throws FileError when it fails: nothing is recorded then and the error goes on); then, when
// there was an earlier export, reads the new book, compares, and writes the list into the
// history folder of paths when anything changed. A history folder that cannot be written leaves
// the cut done and the problem in the result. current: the book of the chunk files about to be
// replaced when one is kept, so that they are not read again.
RecordedChanges cutRecordingChanges(const DataPaths& paths, const QString& stamp,
                                    const ChefTable& table, const std::function<void()>& cut,
                                    std::shared_ptr<const StudBook> current = nullptr);
