#pragma once

// The calls that differ between Windows and the POSIX systems, each with a branch for both, so
// that the rest of the program needs none.

// Lets a write past the process's file-size limit fail with "File too large" rather than end the
// program; on Windows, which has no such limit or signal, it does nothing. Every writer calls it.
void ignoreFileSizeSignal();
