#include "shared/platform.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_WIN

// MinGW's C++ library defines NOMINMAX itself.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

void ignoreFileSizeSignal() {}

void paintWithoutDisplay() {}

namespace {

bool leadsNowhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

UINT g_consoleCodePage = 0;

void restoreConsoleCodePage() { SetConsoleOutputCP(g_consoleCodePage); }

}  // namespace

void setUpCommandLineOutput() {
    const bool noOut = leadsNowhere(STD_OUTPUT_HANDLE);
    const bool noErr = leadsNowhere(STD_ERROR_HANDLE);
    // Started from Explorer there is no console to attach to; the output is then lost, as any
    // GUI program's is.
    if ((noOut || noErr) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (noOut) std::freopen("CONOUT$", "w", stdout);
        if (noErr) std::freopen("CONOUT$", "w", stderr);
        g_consoleCodePage = GetConsoleOutputCP();
        if (g_consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
            std::atexit(restoreConsoleCodePage);
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

#else

#include <csignal>

void ignoreFileSizeSignal() {
    // SIGXFSZ is POSIX: the C library's <csignal> need not have it.
    static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    Q_UNUSED(ignored);
}

void setUpCommandLineOutput() {}

void paintWithoutDisplay() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

#endif
