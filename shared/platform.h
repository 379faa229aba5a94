#pragma once

// The calls that differ between Windows and the POSIX systems, each with a branch for both, so
// that the rest of the program needs none.

// Lets a write past the process's file-size limit fail with "File too large" rather than end the
// program; on Windows, which has no such limit or signal, it does nothing. Every writer calls it.
void ignoreFileSizeSignal();

// A command-line run's output reaches the console it was started from. The Windows program is of
// the GUI subsystem, which Windows starts with no standard output: when stdout or stderr lead
// nowhere, they are connected to the parent's console, which shows UTF-8 (what the program
// writes everywhere) until the program ends. Output sent to a file or a pipe is left as it is.
// Elsewhere it does nothing.
void useParentConsole();
