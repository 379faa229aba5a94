#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// What stands where a file is to be written and is no regular file, for the tests of the writers
// that must refuse it and leave it as it was.

// What stands at path: "folder", "file", "fifo", "character device", "other" or "nothing". A link
// is not followed.
inline QString kindAt(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("nothing");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("folder");
    if (S_ISREG(st.st_mode)) return QStringLiteral("file");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("fifo");
    if (S_ISCHR(st.st_mode)) return QStringLiteral("character device");
    return QStringLiteral("other");
#else
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("nothing");
    return info.isDir() ? QStringLiteral("folder") : QStringLiteral("file");
#endif
}

// The entries of a folder, hidden ones and temporary files too, by name.
inline QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

#ifdef Q_OS_UNIX
// Makes a FIFO at path; false when it cannot.
inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Makes at path a device that discards what is written to it, as /dev/null does; only root can.
// False when it cannot.
inline bool makeNullDevice(const QString& path) {
    struct stat null {};
    return ::geteuid() == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, null.st_rdev) == 0;
}
#endif

// A target a writer must refuse, the problem it must give and what stands there.
struct RefusedTarget {
    QString path;
    QString problem;
    QString kind;  // as kindAt gives it, before and after the write
};

#ifdef Q_OS_UNIX
// Puts a device back when a writer that should have refused it replaced it with a file, so that a
// failing test as root leaves the machine's /dev/full as it found it.
class DeviceKept {
public:
    explicit DeviceKept(const QString& path) : m_path(QFile::encodeName(path)) {
        m_saved = ::stat(m_path.constData(), &m_before) == 0 && S_ISCHR(m_before.st_mode);
    }
    ~DeviceKept() {
        struct stat now {};
        if (!m_saved || (::stat(m_path.constData(), &now) == 0 && S_ISCHR(now.st_mode))) return;
        ::unlink(m_path.constData());
        ::mknod(m_path.constData(), m_before.st_mode, m_before.st_rdev);
        ::chmod(m_path.constData(), m_before.st_mode & 07777);
    }
    DeviceKept(const DeviceKept&) = delete;
    DeviceKept& operator=(const DeviceKept&) = delete;

private:
    QByteArray m_path;
    struct stat m_before {};
    bool m_saved = false;
};
#endif

// The targets that no writer may write, made in dir: a folder (named "folder"), on POSIX systems a
// FIFO (named "fifo", which an open for writing would wait on) and, when the tests run as root and
// it exists, /dev/full (which a file put in its place would replace). deviceKept puts /dev/full
// back should a writer replace it: keep the whole while the targets are written.
struct RefusedTargets {
    std::vector<RefusedTarget> targets;
    QStringList madeIn;  // the names of those made in dir, sorted
#ifdef Q_OS_UNIX
    std::unique_ptr<DeviceKept> deviceKept;
#endif
};

inline RefusedTargets refusedTargets(const QTemporaryDir& dir) {
    RefusedTargets made;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QDir().mkpath(folder);
    made.targets.push_back({folder, QStringLiteral("cannot be written: a folder stands there"),
                            QStringLiteral("folder")});
    made.madeIn << QStringLiteral("folder");
#ifdef Q_OS_UNIX
    const QString notRegular = QStringLiteral("cannot be written: it is not a regular file");
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    if (makeFifo(fifo)) {
        made.targets.push_back({fifo, notRegular, QStringLiteral("fifo")});
        made.madeIn.prepend(QStringLiteral("fifo"));
    } else
        ADD_FAILURE() << "no FIFO could be made at " << fifo.toStdString();
    const QString full = QStringLiteral("/dev/full");
    if (::geteuid() == 0 && kindAt(full) == QStringLiteral("character device")) {
        made.deviceKept = std::make_unique<DeviceKept>(full);
        made.targets.push_back({full, notRegular, QStringLiteral("character device")});
    }
#endif
    return made;
}
