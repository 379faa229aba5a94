#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

// Writing the notes file while others may write it too (a second window, a second program on
// the same data folder), and tidying what a write that was killed left beside it. Qt Core only.
//
// Beside the notes file NAME, during a change only, all of them the program's own:
//   NAME.lock     the lock of one change (a QLockFile: a lock whose program has ended is taken
//                 over);
//   NAME.writing  while the files are written: the names of QSaveFile's shape (NAME.XXXXXX and
//                 NAME.bak.XXXXXX, six letters or digits) that were there before, one a line,
//                 between a first line of its own and a last line "end";
//   NAME.XXXXXX, NAME.bak.XXXXXX  QSaveFile's temporary files, until each takes its file's place.
// A lock taken where NAME.writing is found means that the write before it was killed: the names
// of QSaveFile's shape that the list does not hold are its temporary files and are removed, then
// the list. Nothing else is ever removed; a list that is not whole (killed while it was written,
// before any temporary file) only removes itself.

// What tells whether a file changed since it was read or written: its kind, size and date-times.
struct FileStamp {
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
    qint64 modified = 0;      // ms since the epoch
    qint64 changed = 0;       // the metadata's change, ms since the epoch
    qint64 modifiedFine = 0;  // as std::filesystem gives it, in its own unit
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStampOf(const QString& path);

// Whether name is of the shape of a QSaveFile temporary file for a file named target.
bool isSaveFileTemporaryOf(const QString& name, const QString& target);

// The lock of one change of the notes file at path, held while it lives.
class NotesWriteLock {
public:
    static constexpr std::chrono::milliseconds kWait{3000};

    // Takes the lock, waiting up to wait while another change holds it, then tidies what a killed
    // write left. A folder where no lock can be made (one the program may not write to) leaves
    // the change to fail at its own write, with the system's reason.
    explicit NotesWriteLock(const QString& path, std::chrono::milliseconds wait = kWait);
    ~NotesWriteLock();
    NotesWriteLock(const NotesWriteLock&) = delete;
    NotesWriteLock& operator=(const NotesWriteLock&) = delete;

    // Why no change may be made (another change holds the lock, or a file of the program's own
    // beside the notes is no regular file), as a FileError message; empty when one may.
    const QString& problem() const { return m_problem; }

    // Lists the names of QSaveFile's shape beside the notes, before the files are written; the
    // list is removed by written() or when the lock ends. No list is made where a file of that
    // name is another's.
    void writing();
    void written();

private:
    QString m_path;
    QString m_problem;
    std::unique_ptr<QLockFile> m_lock;  // null when no lock could be made
    bool m_listed = false;
};

// Tidies what a killed write left beside the notes file at path, unless a change is at work. When
// nothing was left it looks at two names and writes nothing.
void tidyAfterKilledWrite(const QString& path);
