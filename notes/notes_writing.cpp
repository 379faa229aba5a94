#include "notes/notes_writing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "shared/file_error.h"
#include "shared/platform.h"

namespace {

const QByteArray kListHead = "Quorvane writes its notes; these names were here before:";
const QByteArray kListEnd = "end";
constexpr qint64 kMostListBytes = 1024 * 1024;

QString lockPathOf(const QString& path) { return path + QStringLiteral(".lock"); }
QString listPathOf(const QString& path) { return path + QStringLiteral(".writing"); }
QString backupNameOf(const QString& path) {
    return QFileInfo(path).fileName() + QStringLiteral(".bak");
}

// Something other than a regular file at path, which the program never opens nor replaces.
bool standsInTheWay(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

// The names beside the notes at path of the shape of QSaveFile's temporary files for the notes
// and their backup, whatever they are.
QStringList temporaryNamesBeside(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const QString backup = backupNameOf(path);
    QStringList names;
    for (const QString& entry : QFileInfo(path).dir().entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (isSaveFileTemporaryOf(entry, name) || isSaveFileTemporaryOf(entry, backup))
            names << entry;
    return names;
}

// With the lock held: a list left beside the notes means that the write that made it was killed.
void tidyWithLock(const QString& path) {
    const QString listPath = listPathOf(path);
    const QFileInfo list(listPath);
    if (!list.exists() || !list.isFile() || list.isSymLink() || list.size() > kMostListBytes)
        return;
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // Not of the program's making: left alone.
    if (lines.isEmpty() || lines.first() != kListHead) return;
    const bool whole =
        lines.size() >= 3 && lines[lines.size() - 2] == kListEnd && lines.last() == "";
    if (whole) {
        QStringList before;
        for (qsizetype i = 1; i + 2 < lines.size(); ++i) before << QString::fromUtf8(lines[i]);
        const QDir dir = QFileInfo(path).dir();
        for (const QString& name : temporaryNamesBeside(path)) {
            const QFileInfo left(dir.filePath(name));
            if (!before.contains(name) && left.isFile() && !left.isSymLink())
                QFile::remove(left.filePath());
        }
    }
    QFile::remove(listPath);
}

}  // namespace

FileStamp fileStampOf(const QString& path) {
    const QFileInfo info(path);
    FileStamp stamp;
    stamp.exists = info.exists();
    if (!stamp.exists) return stamp;
    stamp.regular = info.isFile();
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch();
    stamp.changed = info.metadataChangeTime().toMSecsSinceEpoch();
    // Finer than QFileInfo's milliseconds where the system keeps more (nanoseconds on Linux), so
    // that two writes in one millisecond differ.
    std::error_code error;
    stamp.modifiedFine =
        std::filesystem::last_write_time(std::filesystem::path(path.toStdU16String()), error)
            .time_since_epoch()
            .count();
    return stamp;
}

bool isSaveFileTemporaryOf(const QString& name, const QString& target) {
    if (name.size() != target.size() + 7 || !name.startsWith(target) || name[target.size()] != u'.')
        return false;
    for (qsizetype i = target.size() + 1; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

NotesWriteLock::NotesWriteLock(const QString& path, std::chrono::milliseconds wait) : m_path(path) {
    for (const QString& own : {lockPathOf(path), listPathOf(path)}) {
        if (standsInTheWay(own)) {
            m_problem = FileError(own, 0,
                                  QStringLiteral("cannot be written: it is not a regular file; "
                                                 "the notes were not changed"))
                            .message();
            return;
        }
    }
    m_lock = std::make_unique<QLockFile>(lockPathOf(path));
    if (!m_lock->tryLock(int(wait.count()))) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_problem = FileError(path, 0,
                                  QStringLiteral("cannot be written now: another window or "
                                                 "program is changing the notes; the notes were "
                                                 "not changed"))
                            .message();
        }
        m_lock.reset();
        return;
    }
    tidyWithLock(path);
}

NotesWriteLock::~NotesWriteLock() { written(); }

void NotesWriteLock::writing() {
    // A list that tidying left is another's: it is neither written over nor removed.
    if (!m_lock || QFileInfo::exists(listPathOf(m_path))) return;
    QByteArray list = kListHead + '\n';
    for (const QString& name : temporaryNamesBeside(m_path)) list += name.toUtf8() + '\n';
    list += kListEnd + '\n';
    ignoreFileSizeSignal();
    QFile file(listPathOf(m_path));
    m_listed = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Without a whole list a killed write's temporary files are left, never a file of another's
    // removed.
    if (m_listed && (file.write(list) != list.size() || !file.flush())) {
        file.close();
        QFile::remove(file.fileName());
        m_listed = false;
    }
}

void NotesWriteLock::written() {
    if (m_listed) QFile::remove(listPathOf(m_path));
    m_listed = false;
}

void tidyAfterKilledWrite(const QString& path) {
    const QString lockPath = lockPathOf(path);
    if (!QFileInfo::exists(lockPath) && !QFileInfo::exists(listPathOf(path))) return;
    if (standsInTheWay(lockPath)) return;
    QLockFile lock(lockPath);
    if (lock.tryLock(0)) tidyWithLock(path);
}
