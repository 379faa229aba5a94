#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>

#include "cli/mode.h"
#include "shared/data_paths.h"

// The program's arguments: no arguments (or only --data DIR) start the window; anything else is
// a command-line run, which needs no display and writes no file but a picture asked for.

// True when the arguments ask for a command-line run (a mode, --help, --version or an unknown
// option) rather than the window; also for a --data that names no folder, which the command
// line refuses.
bool wantsCommandLine(const QStringList& arguments);

// The data folder for the window: the one after --data, with the stamp file in it, or the
// standard one.
DataPaths windowDataPaths(const QStringList& arguments);

// True when the arguments of a command-line run ask for a picture (--png or --pdf), which needs a
// QGuiApplication.
bool wantsPicture(const QStringList& arguments);

// What `quorvane MODE --help` writes: the mode's usage line and description, its arguments,
// its options with their values ("--png FILE"), --data and --help, and its example.
QString modeHelp(const CommandLineMode& mode);

// Runs the command line and returns the exit status: 0 when something was shown, 1 when nothing
// was found, 2 for a usage error, a bad file or output that could not be written. It runs under
// the application that exists (main makes a QGuiApplication for a picture), or under a
// QCoreApplication of its own.
int runCommandLine(int argc, char** argv, const PictureWriters& pictures = {});

// Returns run's status. Whatever it throws ends there: a UsageError or FileError as its one line
// on err, any other exception by what it says; the status is then 2.
int runReporting(QTextStream& err, const std::function<int()>& run);
