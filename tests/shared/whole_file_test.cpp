/*
 * Checks that a file is replaced whole or not at all, both by writeWholeFile in one call and by
 * the streaming steps openWholeFile, writeAll and commitWholeFile on a QSaveFile. The tests look
 * at three things after a call: the error, the content at the path and the list of names in the
 * folder, where a forgotten temporary file would show. Failures are provoked with targets that are
 * no regular files and with a FileSizeLimit smaller than the data.
 */
#include "shared/whole_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <functional>

#include "tests/file_size_limit.h"
#include "tests/test_support.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Hidden and System entries are listed too, so that a leftover under a dot name is not missed.
QStringList entries(const QTemporaryDir& dir) {
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

TEST(WholeFileTest, WritesAndReplacesAFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    writeWholeFile(path, "one\r\n");
    EXPECT_EQ(readFile(path), QByteArray("one\r\n"));
    // Empty content is content: the file stays and becomes empty, and the old text must not
    // survive.
    writeWholeFile(path, QByteArray());
    EXPECT_EQ(readFile(path), QByteArray());
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("list.csv")});
}

// What stands where the file goes and is no regular file is refused before anything is opened:
// a folder, a FIFO (which an open would wait on), a device (which a rename would replace).
TEST(WholeFileTest, OnlyARegularFileIsWritten) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path;
        QString problem;
    };
    std::vector<Case> cases{{folder, QStringLiteral("cannot be written: a folder stands there")}};
#ifdef Q_OS_UNIX
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    cases.push_back({fifo, QStringLiteral("cannot be written: it is not a regular file")});
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        cases.push_back({QStringLiteral("/dev/full"),
                         QStringLiteral("cannot be written: it is not a regular file")});
#endif
    for (const Case& c : cases) {
        const std::string what = c.path.toStdString();
        FileError e = thrownFileError([&] { writeWholeFile(c.path, "picture"); });
        EXPECT_EQ(e.path(), shown(c.path)) << what;
        EXPECT_EQ(e.problem(), c.problem) << what;
        // A streaming caller does not go through writeWholeFile, so openWholeFile has to refuse
        // the same targets with the same words.
        QSaveFile file(c.path);
        e = thrownFileError([&] { openWholeFile(file); });
        EXPECT_EQ(e.problem(), c.problem) << what;
        EXPECT_FALSE(QFileInfo(c.path).isFile()) << what << " was replaced by a file";
    }
#ifdef Q_OS_UNIX
    // A rename onto the device, which root may do, would leave a regular file in its place; the
    // node must still be a character device.
    struct stat st {};
    if (::stat("/dev/full", &st) == 0) EXPECT_TRUE(S_ISCHR(st.st_mode));
#endif
}

// A write that falls short (a file-size limit) leaves the file as it was, and no temporary file.
TEST(WholeFileTest, AShortWriteKeepsTheFileAsItWas) {
    QUORVANE_NEEDS_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorvane.notes"));
    writeFile(path, "the notes before");
    const QByteArray big(64 * 1024, 'x');
    // The limit lasts until this lambda returns, so it covers the write alone and not the checks
    // that follow. 16 KiB against 65536 bytes of data makes the write fall short.
    const auto limited = [](const std::function<void()>& write) {
        FileSizeLimit limit(16 * 1024);
        return thrownFileError(write);
    };
    FileError e = limited([&] { writeWholeFile(path, big); });
    EXPECT_EQ(e.path(), shown(path));
    EXPECT_TRUE(e.problem().startsWith(QStringLiteral("cannot be written: ")))
        << e.message().toStdString();
    EXPECT_EQ(readFile(path), QByteArray("the notes before"));
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("Quorvane.notes")});

    // The same through a streaming writer.
    e = limited([&] {
        // The QSaveFile lives inside the lambda, so the exception destroys it, and with it the
        // uncommitted temporary file, before the folder is listed.
        QSaveFile file(path);
        openWholeFile(file);
        writeAll(file, big);
        // Only the commit puts the new bytes in the place of the old file, so a failure before it
        // leaves the notes untouched.
        commitWholeFile(file);
    });
    EXPECT_TRUE(e.problem().startsWith(QStringLiteral("cannot be written: ")));
    EXPECT_EQ(readFile(path), QByteArray("the notes before"));
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("Quorvane.notes")});
}

}  // namespace
