#pragma once

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#define QUORVANE_HAS_FILE_SIZE_LIMIT 1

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
#endif
