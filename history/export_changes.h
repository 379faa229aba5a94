#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "breeding/chunk_store.h"
#include "dosage/chef_table.h"
#include "dosage/exact_figures.h"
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
    // For "new" read from a list, or given so: the texts under changeFigureHeadings(); empty
    // otherwise, and unused while profile holds the figures.
    QStringList figures;
    // For "new" as a comparison makes it: the foal's profile, from which every figure follows;
    // its texts are made only when the change is shown or written (figureTexts). None otherwise.
    std::optional<Profile> profile;

    // The texts under changeFigureHeadings(): made from profile when it holds the figures, else
    // figures as they stand.
    QStringList figureTexts() const;

    // The same change: the same fields and the same figure texts, however they are held.
    friend bool operator==(const ExportChange& a, const ExportChange& b);
};

// B, I, C, S, P, total, cd, di, diExact, cdExact.
QStringList changeFigureHeadings();
// The texts under changeFigureHeadings() of a new foal with this profile, as the main window's
// cells and the exact figures show them (trimmed, CD and DI cut to the cells' five characters).
QStringList newFoalFigureTexts(const Profile& profile);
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

// True when fileName is the name of a list the program keeps: a real date-time as
// historyFileName makes it of a stamp, with " (N)" for copy N (from 2 on) before ".csv". Only
// these are listed, counted and removed; any other file in the history folder is the user's.
bool isKeptListName(const QString& fileName);

// The number of lists the history keeps; older ones are removed after each new one.
inline constexpr int kKeptExports = 50;

// Writes the list as CSV (a heading line, then one line per change, UTF-8, CRLF) into dir as
// historyFileName(stamp), atomically; a list already kept under that name is never written over:
// the new one takes the name with " (N)" before ".csv", N one more than the highest kept for the
// name (2 after the plain one). Then removes the oldest lists but the one written, so that
// `keep` stay; files not named as lists are left alone. Returns the path written. Throws
// FileError naming the folder when it cannot be made or written (with the system's reason, or
// "the file could not be written whole"), when something other than a folder stands there, or
// when stamp is no date-time (isStampText); no part of the new list is left then.
QString writeChangeList(const QString& dir, const QString& stamp,
                        const std::vector<ExportChange>& changes, int keep = kKeptExports);

// writeChangeList, unless a list kept in dir for stamp (its plain name or a copy of it) holds
// exactly the bytes this list would be written as: a cut done again after the program was
// killed once its list was kept finds that list and keeps no second one. Returns the path of
// the list kept. Throws FileError as writeChangeList does.
QString keepChangeList(const QString& dir, const QString& stamp,
                       const std::vector<ExportChange>& changes, int keep = kKeptExports);

// The lists kept in dir (isKeptListName), the newest first: by the date-time of their names,
// and for one name the later copy first ("(10)", "(9)", ..., "(2)", then the plain name). No
// file is opened.
QStringList keptChangeLists(const QString& dir);

// The kinds of line a list holds: "new", "gone", "changed" and "stopped".
enum class ChangeType : quint8 { New, Gone, Changed, Stopped };
QString changeTypeText(ChangeType type);

// One list of changes held compactly: each line's kind and ID as numbers and its texts as UTF-8
// bytes in one buffer, so that a list of any length takes about the size of its file in memory
// (no text object for each field). Texts are made when they are asked for.
class ChangeList {
public:
    // The texts of a line, in the order of its columns after change and id; the ten figures
    // (changeFigureHeadings) follow Was for a new foal, and are empty for other lines.
    enum Text : int { Name, Age, Sex, Sire, DamSire, Was, FirstFigure };
    static constexpr int kTexts = FirstFigure + 10;

    ChangeList() = default;
    // The changes in their order: not explicit, so that changes made in memory (the last cut's
    // when its list could not be kept) are a list too. A change of another kind than the four
    // is taken as "changed".
    ChangeList(const std::vector<ExportChange>& changes);

    // Reads a list written by writeChangeList: CSV as csvLine writes it, quoted fields holding
    // commas, quotes and line breaks too, streamed in chunks. Throws FileError (path, the line
    // on which the record that does not read begins, problem) when it cannot be read, is not a
    // regular file, or a record is not a list line.
    static ChangeList fromFile(const QString& path);

    void append(const ExportChange& change);

    qsizetype size() const { return m_rows.size(); }
    bool empty() const { return m_rows.isEmpty(); }
    ChangeType type(qsizetype i) const { return m_rows[i].type; }
    qint32 id(qsizetype i) const { return m_rows[i].id; }  // 0 for "stopped", whatever was given
    // Text t of line i as UTF-8 bytes, valid while the list is unchanged.
    QByteArrayView bytes(qsizetype i, int t) const;
    QString text(qsizetype i, int t) const;
    // Line i as a change: its figures are the ten texts for a new foal, none for others.
    ExportChange at(qsizetype i) const;
    ExportChange operator[](qsizetype i) const { return at(i); }
    std::vector<ExportChange> changes() const;

    // The bytes the list takes in memory, the spare room of its buffers too.
    qsizetype memoryBytes() const;

    friend bool operator==(const ChangeList& a, const ChangeList& b) {
        return a.m_text == b.m_text && a.m_rows == b.m_rows;
    }

private:
    struct Row {
        qint64 start = 0;  // where the line's texts begin in m_text
        qint32 id = 0;
        ChangeType type = ChangeType::Changed;
        friend bool operator==(const Row&, const Row&) = default;
    };
    void appendText(QByteArrayView utf8);
    void squeeze();

    QByteArray m_text;  // each line's texts, each after its length in 7-bit groups
    QList<Row> m_rows;  // grows in place, without a copy of the rows so far
};

// The values under changeHeadings() of line i, as changeFields(list.at(i)) gives them.
QStringList changeFields(const ChangeList& list, qsizetype i);

// The whole list at path as changes: ChangeList::fromFile(path).changes().
std::vector<ExportChange> readChangeList(const QString& path);

// True when text is a date-time as fileDateTimeText writes it, "yyyy-MM-dd hh:mm:ss", of a real
// day and time.
bool isStampText(const QString& text);

// True when the chunk folder of paths holds a whole earlier export to compare a cut with: all
// nine chunk files, no move into place left unfinished (chunksBeingReplaced), and a stamp file
// (closed by its comma, isStampText) naming another breeding file than the one with stamp and
// fingerprint: another date-time, or the same one with a record of the cut (cutRecordFile) of
// that date-time and another file, as a new export in the same second leaves it. A chunk file
// that stops at a damaged record still counts.
bool holdsEarlierExport(const DataPaths& paths, const QString& stamp,
                        const FileFingerprint& fingerprint);
// The same for the breeding file as it is now; false when it cannot be read.
bool holdsEarlierExport(const DataPaths& paths, const QString& stamp);

// The problem of the "stopped" row that a list of an export ending inside a record ends with:
// the horses after that place are missing from it (and so listed as gone).
inline const QString kEndsInsideARecord = QStringLiteral(
    "the export ends inside a record: the game may not have finished writing it, "
    "and the horses after that place are missing");

// What one cut recorded.
struct RecordedChanges {
    // false when the chunk folder held no whole earlier export (holdsEarlierExport): the first
    // cut, a chunk file missing, a stamp file missing or damaged
    bool compared = false;
    std::vector<ExportChange> changes;
    QString listPath;                  // the list written; empty when none was
    std::optional<FileError> problem;  // the history folder could not be written
    // The new chunk files' book, read when a book of the old ones was given; null otherwise.
    std::shared_ptr<const StudBook> book;
};

class ExportComparison;

// The comparison of the export in the chunk files with the earlier one that its cut kept aside
// (earlierChunkFile) or with a book kept of it, made in steps after the cut, so that the windows
// need not wait for it. Once done, its list is kept in the history folder of paths under stamp
// (keepChangeList) and the earlier chunk files are let go: a program that ends before that
// leaves them aside, and the next start makes the same list (pendingChangeRecording).
class ChangeRecording {
public:
    // before: a book of the earlier chunks, or null to read the files aside; after: a book of the
    // chunks in place (handed on in the result), or null to read the files.
    ChangeRecording(const DataPaths& paths, const QString& stamp, const ChefTable& table,
                    std::shared_ptr<const StudBook> before = nullptr,
                    std::shared_ptr<const StudBook> after = nullptr);
    ~ChangeRecording();

    // Compares about records more records of the two exports; once the comparison is done,
    // keeps the list and lets the earlier chunks go. True when all that is done.
    bool advance(qint64 records);
    bool done() const { return m_done; }
    // Runs it to its end.
    const RecordedChanges& finish();
    // What was recorded, whole once done; book is after from the start.
    const RecordedChanges& result() const { return m_result; }
    RecordedChanges takeResult() { return std::move(m_result); }

private:
    DataPaths m_paths;
    QString m_stamp;
    std::unique_ptr<ExportComparison> m_comparison;
    RecordedChanges m_result;
    bool m_done = false;
};

// The recording an earlier cut left to be made by a program that ended first: the earlier chunk
// files aside whole (earlierChunksKept), the chunks in place whole with their stamp, the list
// named by that stamp. Null when there is none.
std::unique_ptr<ChangeRecording> pendingChangeRecording(const DataPaths& paths,
                                                        const ChefTable& table);

// Cuts a new breeding file so that what it brought can be recorded after it. cut runs the cut
// (ChunkStore::cut) with the steps it is given, and throws FileError when it fails: the error
// goes on then, and whatever was kept aside stays for the next cut. Under the cut's lock, before
// its moves, a recording left by a program that ended first is made (pendingChangeRecording);
// then when the chunk files hold an earlier export (holdsEarlierExport, for the file as the cut
// read it) the cut keeps them aside, and so does a cut that goes on with an interrupted one. The
// result is then the recording to make; null when there is nothing to compare. current: the book
// of the chunk files about to be replaced when one is kept: it is compared from, and the new
// chunk files' book is read at once for the result (RecordedChanges::book); unused when the cut
// waited for another program or went on with an interrupted one.
std::unique_ptr<ChangeRecording> cutKeepingEarlier(
    const DataPaths& paths, const QString& stamp, const ChefTable& table,
    const std::function<void(const CutSteps&)>& cut,
    std::shared_ptr<const StudBook> current = nullptr);

// cutKeepingEarlier, with the recording made at once: a program killed at any point leaves the
// chunks as they were (the next cut records the same list again, as the one already kept), or
// the new ones with the earlier ones aside (the next cut or start makes the list), or the new
// ones with their list. A history folder that cannot be written leaves the cut done and the
// problem in the result.
RecordedChanges cutRecordingChanges(const DataPaths& paths, const QString& stamp,
                                    const ChefTable& table,
                                    const std::function<void(const CutSteps&)>& cut,
                                    std::shared_ptr<const StudBook> current = nullptr);
