/*
 * Checks the recent-folder list in two steps: first the pure rule that puts a folder into a list,
 * from a table of cases, then the class that keeps such a list in QSettings. The second test
 * writes through one settings object and reads through another on the same file.
 */
#include "workspace/recent_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "tests/test_support.h"

namespace {

TEST(RecentFolders, TheNewestFirstEachOnceAtMostFive) {
    // Starting from the root path makes the folders absolute on each system, with a drive on
    // Windows.
    const QString root = QDir::cleanPath(QDir::rootPath() + "saves");
    const auto at = [&root](const char* name) { return root + "/" + QString::fromLatin1(name); };
    const struct {
        const char* what;
        QStringList list;
        QString folder;
        QStringList expected;
    } cases[] = {
        {"the first", {}, at("a"), {at("a")}},
        {"a new one goes first", {at("a")}, at("b"), {at("b"), at("a")}},
        {"one again moves up", {at("b"), at("a")}, at("a"), {at("a"), at("b")}},
        {"the same folder by another name", {at("a")}, at("b/../a/"), {at("a")}},
        {"empty entries are dropped", {"", at("a")}, at("b"), {at("b"), at("a")}},
        {"the oldest goes",
         {at("1"), at("2"), at("3"), at("4"), at("5")},
         at("6"),
         {at("6"), at("1"), at("2"), at("3"), at("4")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withRecentFolder(c.list, c.folder, RecentFolders::kMost), c.expected);
    }
}

TEST(RecentFolders, AreKeptInTheSettings) {
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    {
        // This block ends before the file is opened again, so the first object has written its
        // values out by then.
        QSettings settings(file, QSettings::IniFormat);
        RecentFolders recent(settings);
        recent.add(dir.filePath("first"));
        recent.add(dir.filePath("second"));
    }
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(RecentFolders(settings).folders(),
              QStringList({dir.filePath("second"), dir.filePath("first")}));
}

}  // namespace
