#include "shared/data_paths.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

// On Windows the standard folder is named "C:\QMX\" whatever its spelling; any other data folder
// (one given on the command line) is named as it is, in the system's separators.
TEST(DataPathsTest, MissingFileNamesTheDataFolderInUse) {
    const struct Case {
        const char* dataDir;
        bool windows;
        const char* expected;
    } cases[] = {
        {"C:/qmx", true, "Missing file:  C:\\QMX\\ChefTable"},
        {"C:\\qmx", true, "Missing file:  C:\\QMX\\ChefTable"},
        {"c:/QMX", true, "Missing file:  C:\\QMX\\ChefTable"},
        {"C:\\Qmx\\", true, "Missing file:  C:\\QMX\\ChefTable"},
        {"D:/games/qmx", true, "Missing file:  D:\\games\\qmx\\ChefTable"},
        {"C:/qmx2", true, "Missing file:  C:\\qmx2\\ChefTable"},
        {"C:/qmx/save two", true, "Missing file:  C:\\qmx\\save two\\ChefTable"},
        {"\\\\server\\share\\qmx", true, "Missing file:  \\\\server\\share\\qmx\\ChefTable"},
        {"/home/ann/qmx", false, "Missing file:  /home/ann/qmx/ChefTable"},
        {"C:/qmx", false, "Missing file:  C:/qmx/ChefTable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataPaths::missingFileTextFor(QString::fromUtf8(c.dataDir),
                                                QStringLiteral("ChefTable"), c.windows),
                  QString::fromUtf8(c.expected))
            << c.dataDir << (c.windows ? " on Windows" : " elsewhere");
    }
}

// The standard start keeps the stamp file in the current folder; a data folder given by name
// keeps its own, so that two of them started from one folder never share one.
TEST(DataPathsTest, StampFileOfTheStandardAndOfAGivenFolder) {
    const DataPaths standard = DataPaths::standard();
    EXPECT_EQ(standard.stampFile(), QStringLiteral("./Quorvane.nnn"));
    EXPECT_EQ(standard.chunkDir(), standard.dataDir + QStringLiteral("/QVsubBtxt"));
    const DataPaths first = DataPaths::given(QStringLiteral("/games/save one"));
    const DataPaths second = DataPaths::given(QStringLiteral("/games/save two"));
    EXPECT_EQ(first.dataDir, QStringLiteral("/games/save one"));
    EXPECT_EQ(first.stampFile(), QStringLiteral("/games/save one/Quorvane.nnn"));
    EXPECT_EQ(first.chunkFile(8), QStringLiteral("/games/save one/QVsubBtxt/file8"));
    EXPECT_EQ(second.stampFile(), QStringLiteral("/games/save two/Quorvane.nnn"));
}

TEST(DataPathsTest, MissingFileOnThisSystem) {
    // Of the two folders given here, the text must use the first.
    const DataPaths paths{QStringLiteral("/home/ann/qmx"), QStringLiteral(".")};
#ifdef Q_OS_WIN
    const QString expected = QStringLiteral("Missing file:  \\home\\ann\\qmx\\breeding.txt");
#else
    const QString expected = QStringLiteral("Missing file:  /home/ann/qmx/breeding.txt");
#endif
    EXPECT_EQ(paths.missingFileText(QStringLiteral("breeding.txt")), expected);
}

}  // namespace
