#pragma once

#include <QStringList>

#include "shared/data_paths.h"

// The program's arguments: no arguments (or only --data DIR) start the window; anything else is
// a command-line run, which needs no display and never writes a file.

// True when the arguments ask for a command-line run (a mode, --help, --version or an unknown
// option) rather than the window.
bool wantsCommandLine(const QStringList& arguments);

// The data folder for the window: the one after --data, or the standard one.
DataPaths windowDataPaths(const QStringList& arguments);

// Runs the command line under its own QCoreApplication and returns the exit status: 0 when
// something was shown, 1 when nothing was found, 2 for a usage error or a bad file.
int runCommandLine(int argc, char** argv);
