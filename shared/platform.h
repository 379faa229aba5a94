#pragma once

// The calls that differ between Windows and the POSIX systems, each with a branch for both, so
// that the rest of the program needs none.

// Lets a write past the process's file-size limit fail with "File too large" rather than end the
// program; on Windows, which has no such limit or signal, it does nothing. Every writer calls it.
void ignoreFileSizeSignal();

// Makes a command-line run's output the same bytes on every system and lets it reach the console
// it was started from. On Windows, stdout and stderr are switched to binary mode, so that lines
// end in LF as elsewhere; and since the program is of the GUI subsystem, which Windows starts
// with no standard output, a stdout or stderr that leads nowhere is connected to the parent's
// console, which then shows UTF-8 (what the program writes everywhere) until the program ends.
// Output sent to a file or a pipe is kept there. Elsewhere it does nothing.
void setUpCommandLineOutput();

// Lets a run that paints (the command line's pictures) start Qt Gui without a display: the
// offscreen platform on POSIX systems; on Windows, which always has a desktop to paint on and
// whose offscreen platform would have no fonts, the system's own.
void paintWithoutDisplay();
