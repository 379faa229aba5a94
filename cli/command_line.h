#pragma once

#include <QStringList>

#include "cli/mode.h"
#include "shared/data_paths.h"

// The program's arguments: no arguments (or only --data DIR) start the window; anything else is
// a command-line run, which needs no display and writes no file but a picture asked for.

// True when the arguments ask for a command-line run (a mode, --help, --version or an unknown
// option) rather than the window.
bool wantsCommandLine(const QStringList& arguments);

// The data folder for the window: the one after --data, or the standard one.
DataPaths windowDataPaths(const QStringList& arguments);

// True when the arguments of a command-line run ask for a picture (--png or --pdf), which needs a
// QGuiApplication.
bool wantsPicture(const QStringList& arguments);

// Runs the command line and returns the exit status: 0 when something was shown, 1 when nothing
// was found, 2 for a usage error or a bad file. It runs under the application that exists (main
// makes a QGuiApplication for a picture), or under a QCoreApplication of its own.
int runCommandLine(int argc, char** argv, const PictureWriters& pictures = {});
