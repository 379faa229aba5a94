#include "shared/platform.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

void ignoreFileSizeSignal() {}

#else

#include <csignal>

void ignoreFileSizeSignal() {
    // SIGXFSZ is POSIX: the C library's <csignal> need not have it.
    static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    Q_UNUSED(ignored);
}

#endif
