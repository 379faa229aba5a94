// What the notes file meets beside the program: a hand edit or a second window while the window
// runs, something other than a regular file where it or a file beside it stands, a full disk, and
// a write that was killed.

#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>

#include "notes/breeder_notes.h"
#include "notes/notes_writing.h"
#include "tests/file_size_limit.h"
#include "tests/test_support.h"

namespace {

const QString kReadOnly =
    QStringLiteral("The notes are read-only until the file is mended or removed: ");
const QString kNotAFile = QStringLiteral("cannot be opened: it is not a regular file");

// Every name in the folder, FIFOs and folders too.
QStringList namesIn(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

HorseNote noted(const QString& text) {
    HorseNote note;
    note.note = text;
    return note;
}

// The note of each horse, by ID.
using Notes = std::map<qint32, QString>;
Notes notesOf(const BreederNotes& notes) {
    Notes texts;
    for (const auto& [id, note] : notes.horses()) texts[id] = note.note;
    return texts;
}

enum class Kind { Folder, Fifo, LinkToDevice };

// Makes something other than a regular file at path; false where the system has none of the kind
// (Windows: no FIFOs, no devices to link to).
bool makeNoFile(Kind kind, const QString& path) {
    switch (kind) {
        case Kind::Folder:
            return QDir().mkpath(path);
        case Kind::Fifo:
#ifdef Q_OS_UNIX
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
            return false;
#endif
        case Kind::LinkToDevice:
#ifdef Q_OS_UNIX
            return QFileInfo::exists(QStringLiteral("/dev/null")) &&
                   QFile::link(QStringLiteral("/dev/null"), path);
#else
            return false;
#endif
    }
    return false;
}

// Whether path is still the kind of thing it was made.
bool stillThere(Kind kind, const QString& path) {
    const QFileInfo info(path);
    switch (kind) {
        case Kind::Folder:
            return info.isDir();
        case Kind::Fifo:
            return info.exists() && !info.isFile() && !info.isDir() && !info.isSymLink();
        case Kind::LinkToDevice:
            return info.isSymLink() && !info.isFile();
    }
    return false;
}

// Runs action, which must not wait on the FIFO at path. Should it wait there, the FIFO is opened
// for writing and closed, which ends the wait, and the test fails.
template <class Action>
auto withoutWaitingOn(const QString& path, Action action) {
    auto done = std::async(std::launch::async, action);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "waited on " << path.toStdString();
#ifdef Q_OS_UNIX
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
#endif
    }
    return done.get();
}

// A hand edit while the window runs, a second window on the same folder, a hand edit half done
// and mended, the file removed: each change is made on what the file holds then, and none loses
// another's notes.
TEST(NotesFileTest, EachChangeIsMadeOnWhatTheFileHoldsNow) {
    QTemporaryDir dir;
    const QString path = BreederNotes::fileIn(dir.path());
    const QString backup = path + ".bak";
    BreederNotes window = BreederNotes::read(path);
    ASSERT_EQ(window.setHorse(1, noted("one")), "");

    QByteArray byHand = readFile(path);
    ASSERT_TRUE(byHand.contains("\"horses\": {\n")) << byHand.toStdString();
    byHand.replace("\"horses\": {\n", "\"horses\": {\n        \"7\": {\"note\": \"by hand\"},\n");
    writeFile(path, byHand);
    ASSERT_EQ(window.setHorse(2, noted("two")), "");
    EXPECT_EQ(notesOf(BreederNotes::read(path)), (Notes{{1, "one"}, {2, "two"}, {7, "by hand"}}));
    EXPECT_EQ(window.horse(7).note, "by hand");
    EXPECT_EQ(readFile(backup), byHand);

    BreederNotes second = BreederNotes::read(path);
    ASSERT_EQ(second.setMyMares({7, 1}), "");
    ASSERT_EQ(window.setHorse(3, noted("three")), "");
    ASSERT_EQ(second.removeHorse(1), "");
    const BreederNotes both = BreederNotes::read(path);
    EXPECT_EQ(both.myMares(), (std::vector<qint32>{7, 1}));
    EXPECT_EQ(notesOf(both), (Notes{{2, "two"}, {3, "three"}, {7, "by hand"}}));

    // Half done: the change is refused, and neither file is touched.
    const QByteArray half = "{\n    \"horses\": {\n        \"7\": {\"note\": \"by ha";
    writeFile(path, half);
    const QByteArray backupBefore = readFile(backup);
    QJsonParseError error;
    QJsonDocument::fromJson(half, &error);
    const FileError notJson(path, 3, "not JSON: " + error.errorString());
    EXPECT_EQ(window.setHorse(4, noted("four")), kReadOnly + notJson.message());
    EXPECT_TRUE(window.readOnly());
    EXPECT_EQ(readFile(path), half);
    EXPECT_EQ(readFile(backup), backupBefore);
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"Quorvane.notes", "Quorvane.notes.bak"}));
    EXPECT_EQ(window.horse(3).note, "three") << "the notes shown stay as they were";

    const QByteArray mended =
        R"({"horses": {"7": {"note": "by hand, mended"}, "8": {"leftOut": true}}})";
    writeFile(path, mended);
    ASSERT_EQ(window.setHorse(4, noted("four")), "");
    EXPECT_FALSE(window.readOnly());
    EXPECT_EQ(notesOf(BreederNotes::read(path)),
              (Notes{{4, "four"}, {7, "by hand, mended"}, {8, ""}}));
    EXPECT_EQ(readFile(backup), mended);

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(window.setMyMares({5}), "");
    const BreederNotes removed = BreederNotes::read(path);
    EXPECT_EQ(removed.myMares(), std::vector<qint32>{5});
    EXPECT_TRUE(removed.horses().empty());
}

// A folder, a FIFO or a device where the notes file stands, at the start or put there while the
// window runs, is never opened (a FIFO would hold the reader for ever) nor replaced.
TEST(NotesFileTest, ANotesFileThatIsNoRegularFileIsNeitherOpenedNorReplaced) {
    const struct {
        const char* why;
        Kind kind;
        bool whileRunning;
    } cases[] = {
        {"a folder at the start", Kind::Folder, false},
        {"a FIFO at the start", Kind::Fifo, false},
        {"a link to a device at the start", Kind::LinkToDevice, false},
        {"a folder while the window runs", Kind::Folder, true},
        {"a FIFO while the window runs", Kind::Fifo, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = BreederNotes::fileIn(dir.path());
        QStringList names{"Quorvane.notes"};
        BreederNotes notes;
        if (c.whileRunning) {
            notes = BreederNotes::read(path);
            ASSERT_EQ(notes.setHorse(1, noted("one")), "") << c.why;
            ASSERT_EQ(notes.setHorse(2, noted("two")), "") << c.why;
            ASSERT_TRUE(QFile::remove(path)) << c.why;
            names << "Quorvane.notes.bak";
        }
        const QByteArray backup = readFile(path + ".bak");
        if (!makeNoFile(c.kind, path)) continue;
        if (!c.whileRunning) {
            notes = withoutWaitingOn(path, [&] { return BreederNotes::read(path); });
            ASSERT_TRUE(notes.readOnly()) << c.why;
            EXPECT_TRUE(notes.found()) << c.why;
            EXPECT_EQ(notes.problem()->path(), path) << c.why;
            EXPECT_EQ(notes.problem()->line(), 0) << c.why;
            EXPECT_EQ(notes.problem()->problem(), kNotAFile) << c.why;
        }
        const QString refused = withoutWaitingOn(path, [&] { return notes.setMyMares({5}); });
        EXPECT_EQ(refused, kReadOnly + FileError(path, 0, kNotAFile).message()) << c.why;
        EXPECT_TRUE(stillThere(c.kind, path)) << c.why;
        EXPECT_EQ(readFile(path + ".bak"), backup) << c.why;
        EXPECT_EQ(namesIn(dir.path()), names) << c.why;
    }
}

// The same beside the notes file: where the backup or a file of the program's own stands, a
// folder or a FIFO refuses the change, names itself, and stays; so does the notes file.
TEST(NotesFileTest, NoRegularFileBesideTheNotesRefusesTheChange) {
    const QString notChanged = QStringLiteral("; the notes were not changed");
    const struct {
        const char* name;
        Kind kind;
        QString problem;
    } cases[] = {
        {"Quorvane.notes.bak", Kind::Folder, "cannot be written: a folder stands there"},
        {"Quorvane.notes.bak", Kind::Fifo, "cannot be written: it is not a regular file"},
        {"Quorvane.notes.lock", Kind::Fifo, "cannot be written: it is not a regular file"},
        {"Quorvane.notes.lock", Kind::Folder, "cannot be written: it is not a regular file"},
        {"Quorvane.notes.writing", Kind::Fifo, "cannot be written: it is not a regular file"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = BreederNotes::fileIn(dir.path());
        const QString beside = dir.filePath(c.name);
        BreederNotes notes = BreederNotes::read(path);
        ASSERT_EQ(notes.setHorse(1, noted("one")), "") << c.name;
        if (!makeNoFile(c.kind, beside)) continue;
        const QByteArray before = readFile(path);
        // A restart reads the notes as they are.
        const BreederNotes again =
            withoutWaitingOn(beside, [&] { return BreederNotes::read(path); });
        EXPECT_FALSE(again.readOnly()) << c.name;
        EXPECT_EQ(notesOf(again), (Notes{{1, "one"}})) << c.name;
        const QString refused =
            withoutWaitingOn(beside, [&] { return notes.setHorse(2, noted("two")); });
        EXPECT_EQ(refused, FileError(beside, 0, c.problem + notChanged).message()) << c.name;
        EXPECT_EQ(notesOf(notes), (Notes{{1, "one"}})) << c.name;
        EXPECT_EQ(readFile(path), before) << c.name;
        EXPECT_TRUE(stillThere(c.kind, beside)) << c.name;
        EXPECT_EQ(namesIn(dir.path()), (QStringList{"Quorvane.notes", c.name})) << c.name;
    }
}

// A write that falls short (a full disk, a file-size limit), of the new notes or of the backup of
// the notes before, refuses the change: both files stay byte for byte as they were, no temporary
// file is left, and the message names the file that could not be written.
TEST(NotesFileTest, ARefusedChangeLeavesTheFileAndItsBackupAsTheyWere) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    const QString longNote(3000, u'x');
    const struct {
        const char* why;
        QString before;  // horse 9's note before the change
        QString after;
        bool backupFails;
    } cases[] = {
        {"the new notes do not fit", "short", longNote, false},
        {"the notes before do not fit in their backup", longNote, "short", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = BreederNotes::fileIn(dir.path());
        const QString backup = path + ".bak";
        BreederNotes notes = BreederNotes::read(path);
        ASSERT_EQ(notes.setHorse(1, noted("one")), "") << c.why;
        ASSERT_EQ(notes.setHorse(9, noted(c.before)), "") << c.why;
        const QByteArray fileBefore = readFile(path);
        const QByteArray backupBefore = readFile(backup);
        ASSERT_FALSE(backupBefore.isEmpty()) << c.why;
        QString refused;
        {
            FileSizeLimit limit(2048);
            refused = notes.setHorse(9, noted(c.after));
        }
        const FileError expected =
            c.backupFails
                ? FileError(backup, 0,
                            "cannot be written: File too large; the notes were not changed")
                : FileError(path, 0, "cannot be written: File too large");
        EXPECT_EQ(refused, expected.message()) << c.why;
        EXPECT_EQ(readFile(path), fileBefore) << c.why;
        EXPECT_EQ(readFile(backup), backupBefore) << c.why;
        EXPECT_EQ(namesIn(dir.path()), (QStringList{"Quorvane.notes", "Quorvane.notes.bak"}))
            << c.why;
        EXPECT_EQ(notes.horse(9).note, c.before) << c.why;

        EXPECT_EQ(notes.setHorse(9, noted(c.after)), "") << c.why << ": without the limit";
        EXPECT_EQ(readFile(backup), fileBefore) << c.why;
    }
}

// What a write killed just before its files took their places leaves beside the notes (the list
// of the names that were there before, QSaveFile's temporary files, the lock) is gone after a
// restart; a file of another's is never removed, though its name has the temporary files' shape.
TEST(NotesFileTest, NothingOfAKilledWriteIsLeftAfterARestart) {
    const QStringList users{"Quorvane.notes.backup", "Quorvane.notes.old", "Quorvane.notes~",
                            "notes.txt"};
    const QStringList temporary{"Quorvane.notes.QxWvBn", "Quorvane.notes.bak.PlMnK0"};
    const QByteArray halfWritten = "{\n    \"version\": 1,\n    \"myMares\": [";
    const struct {
        const char* why;
        int list;  // 0: none, 1: as a write makes it, 2: cut before its end, 3: not the program's
        QStringList kept;  // of the temporary files and the list
    } cases[] = {
        {"killed before the rename", 1, {}},
        {"killed while the list was written", 2, temporary},
        {"killed before the list", 0, temporary},
        {"a list that is not the program's", 3, temporary + QStringList{"Quorvane.notes.writing"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = BreederNotes::fileIn(dir.path());
        BreederNotes notes = BreederNotes::read(path);
        ASSERT_EQ(notes.setHorse(1, noted("one")), "");
        ASSERT_EQ(notes.setHorse(2, noted("two")), "");
        for (const QString& name : users) writeFile(dir.filePath(name), "the user's own");
        QByteArray list;
        {
            NotesWriteLock lock(path);
            ASSERT_EQ(lock.problem(), "");
            lock.writing();
            list = readFile(path + ".writing");
        }
        EXPECT_TRUE(list.contains("\nQuorvane.notes.backup\n")) << list.toStdString();
        if (c.list == 2) list.chop(4);
        if (c.list == 3) list = "Quorvane.notes.writing: my own\nend\n";
        if (c.list != 0) writeFile(path + ".writing", list);
        for (const QString& name : temporary) writeFile(dir.filePath(name), halfWritten);

        QStringList expected = QStringList{"Quorvane.notes", "Quorvane.notes.bak"} + users + c.kept;
        expected.sort();
        const BreederNotes restarted = BreederNotes::read(path);
        EXPECT_FALSE(restarted.readOnly()) << c.why;
        EXPECT_EQ(notesOf(restarted), (Notes{{1, "one"}, {2, "two"}})) << c.why;
        EXPECT_EQ(namesIn(dir.path()), expected) << c.why;
        EXPECT_EQ(readFile(dir.filePath("Quorvane.notes.backup")), "the user's own") << c.why;
        BreederNotes again = restarted;
        EXPECT_EQ(again.setHorse(3, noted("three")), "") << c.why;
        EXPECT_EQ(namesIn(dir.path()), expected) << c.why;
    }
}

// A change at work in another window holds the lock: a start beside it leaves its files alone.
// Its lock, once its program has ended, is taken over and removed.
TEST(NotesFileTest, AChangeAtWorkIsLeftAloneAndTheLockOfAnEndedOneIsTakenOver) {
    QTemporaryDir dir;
    const QString path = BreederNotes::fileIn(dir.path());
    BreederNotes notes = BreederNotes::read(path);
    ASSERT_EQ(notes.setHorse(1, noted("one")), "");
    const QString temporary = path + ".AbCdEf";
    {
        NotesWriteLock atWork(path);
        ASSERT_EQ(atWork.problem(), "");
        atWork.writing();
        writeFile(temporary, "{");
        const QStringList names{"Quorvane.notes", "Quorvane.notes.AbCdEf", "Quorvane.notes.lock",
                                "Quorvane.notes.writing"};
        ASSERT_EQ(namesIn(dir.path()), names);
        EXPECT_EQ(notesOf(BreederNotes::read(path)), (Notes{{1, "one"}}));
        EXPECT_EQ(namesIn(dir.path()), names);
        EXPECT_EQ(notes.setHorse(2, noted("two")),
                  FileError(path, 0,
                            "cannot be written now: another window or program is changing the "
                            "notes; the notes were not changed")
                      .message());
        EXPECT_EQ(namesIn(dir.path()), names);
    }
    ASSERT_TRUE(QFile::remove(temporary));
#ifdef Q_OS_UNIX
    // Windows' death tests start the test again in a process of their own, in another folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            NotesWriteLock killed(path);
            killed.writing();
            writeFile(temporary, "{");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(namesIn(dir.path()), (QStringList{"Quorvane.notes", "Quorvane.notes.AbCdEf",
                                                "Quorvane.notes.lock", "Quorvane.notes.writing"}));
    EXPECT_EQ(notesOf(BreederNotes::read(path)), (Notes{{1, "one"}}));
    EXPECT_EQ(namesIn(dir.path()), QStringList{"Quorvane.notes"});
#endif
}

}  // namespace
