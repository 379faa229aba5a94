#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

// Windows has no file-size limit: a test that needs one starts with this and is skipped there.
#ifdef Q_OS_WIN
#define QUORVANE_NEEDS_FILE_SIZE_LIMIT() \
    GTEST_SKIP() << "Windows has no file-size limit to make a write fall short"
#else
#define QUORVANE_NEEDS_FILE_SIZE_LIMIT() static_cast<void>(0)
#endif

#ifdef Q_OS_UNIX
#include <sys/resource.h>

// Lowers the process's file-size limit while it lives. It leaves SIGXFSZ alone: the program's
// own writers must ignore it, or a write past the limit ends the test process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit low = m_old;
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
};
#else
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long) {}
};
#endif
