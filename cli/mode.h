#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

#include "dosage/pedigree_text.h"
#include "shared/data_paths.h"

// The exit statuses of a command-line run.
enum ExitStatus : int {
    kShown = 0,         // something was shown
    kNothingFound = 1,  // no horse with that ID, no such stallion, no name matched
    kUsageError = 2,    // a usage error, or a file that is missing or malformed
};

// Thrown by a mode for arguments it cannot use; the run prints the message on standard error
// and exits with kUsageError.
struct UsageError {
    QString message;
};

class StudBook;

// Writes the page that "Save picture..." writes for a view, with its footer, to the file at
// path. Painting needs Qt Gui, which this folder does not see: main gives the writers. Throws
// FileError naming the path when the file cannot be written.
using PictureWriter =
    std::function<void(const PedigreeView& view, const QString& footer, const QString& path)>;
struct PictureWriters {
    PictureWriter png;
    PictureWriter pdf;
};

// What a mode is handed: the data folder, its own positional arguments (after its name), the
// parser that read its options, the two output streams, and the stud book of the breeding file
// (read on the first call, once per run; the chunk files are never opened), and the writers of
// the pictures that --png and --pdf ask for.
struct ModeRun {
    DataPaths paths;
    QStringList arguments;
    const QCommandLineParser& parser;
    QTextStream& out;
    QTextStream& err;
    std::function<const StudBook&()> book;
    const PictureWriters& pictures;
};

// One mode of the command line ("show", "mate", ...). A mode writes no file but the pictures
// that --png and --pdf name; it returns an ExitStatus and may throw UsageError or FileError.
struct CommandLineMode {
    QString name;
    QStringList argumentNames;  // its positional arguments, all required: {"ID"}
    QString description;        // one line for --help
    QList<QCommandLineOption> options;
    std::function<int(const ModeRun&)> run;
    QStringList argumentHelp;  // one line for each positional argument, in their order
    QString example;           // one command line of the mode for its --help: "quorvane show 1"
};

// The options two or more modes share.
QCommandLineOption jsonOption();
QCommandLineOption csvOption();
// --png FILE and --pdf FILE: the page of a horse or a foal instead of the text.
QCommandLineOption pngOption();
QCommandLineOption pdfOption();
// --ignore-notes: the data folder's notes file is not read; description says what the mode then
// does otherwise.
QCommandLineOption ignoreNotesOption(const QString& description);
// The same for a mode that ranks: the candidates the notes leave out are kept.
QCommandLineOption keepLeftOutOption();

// Each mode is made by a function of its own file, listed once in cli/mode_list.h.
#define QUORVANE_MODE(maker) CommandLineMode maker();
#include "cli/mode_list.h"
#undef QUORVANE_MODE

// Every mode in the order of the list.
const QList<CommandLineMode>& commandLineModes();
