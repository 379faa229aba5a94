// A data folder (or the folder of kept lists) that exists but that the user may not read is named
// with the system's reason and ends every mode with status 2, before a mode takes its files for
// missing ones. Root reads every folder whatever its permissions say: run as root, these tests
// start the program as the unprivileged user "nobody" (through setpriv), so that the permissions
// bind; where that cannot be done they are skipped, saying why.

#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>
#include <vector>

#include "notes/breeder_notes.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

constexpr QFileDevice::Permissions kOpen =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
// Search but no read, for everyone: what the folder holds can be opened, the folder not listed.
constexpr QFileDevice::Permissions kNoRead =
    QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kNothing = {};

// How the program is started so that folder permissions stop it; the reason in skip when they
// cannot.
struct Reader {
    CliStart start;
    QString skip;
};

Reader boundReader() {
#ifdef Q_OS_UNIX
    if (::geteuid() != 0) return {};
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return {{},
                QStringLiteral("the tests run as root, whom permissions do not stop, and there "
                               "is no setpriv to run the program as another user")};
    Reader reader;
    reader.start.command = {setpriv, QStringLiteral("--reuid=65534"),
                            QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    const CliRun version = runQuorvane({QStringLiteral("--version")}, reader.start);
    if (version.status != 0)
        reader.skip = QStringLiteral(
                          "the tests run as root and the program cannot be run as "
                          "the user nobody: ") +
                      version.err;
    return reader;
#else
    return {{},
            QStringLiteral("folder permissions here are access lists, which QFile does not set")};
#endif
}

// Every folder and file under the data's temporary folder open to every user, so that the user
// nobody reaches it; folders are closed again one by one by the cases, and opened at the end,
// so that the temporary folder can be removed.
class OpenFolders {
public:
    explicit OpenFolders(const QString& top) : m_top(top) { open(); }
    ~OpenFolders() { open(); }
    OpenFolders(const OpenFolders&) = delete;
    OpenFolders& operator=(const OpenFolders&) = delete;

private:
    void open() const {
        QFile::setPermissions(m_top, kOpen);
        QDirIterator it(m_top, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile::setPermissions(path, it.fileInfo().isDir() ? kOpen
                                                              : kOpen & ~(QFileDevice::ExeOwner |
                                                                          QFileDevice::ExeGroup |
                                                                          QFileDevice::ExeOther));
        }
    }
    QString m_top;
};

// The modes, each with what it gives on the data folder when it can be read.
struct ModeCase {
    QStringList args;
    int readableStatus;
};

const ModeCase kModes[] = {
    {{"show", "1"}, 0},
    {{"mate", "alpha", "delta", "echo"}, 0},
    {{"best-mates", "3"}, 0},
    {{"best-mares", "alpha"}, 0},
    {{"find", "a"}, 0},
    {{"plan", "--mares", "3"}, 0},
    {{"grid", "--mares", "3", "--csv"}, 0},
    {{"changes"}, 1},  // no list kept
    {{"notes"}, 1},    // no notes
};

}  // namespace

// Every mode, on a folder given with --data and on the standard folder (in the home folder), each
// with no permission at all and with search but no read: the folder named, "Permission denied".
TEST(UnreadableFolder, EveryModeNamesTheDataFolderWithTheSystemsReason) {
    const Reader reader = boundReader();
    if (!reader.skip.isEmpty()) GTEST_SKIP() << reader.skip.toStdString();
    CliData data;
    const OpenFolders opened(data.dir.path());
    CliStart standard = reader.start;
    standard.environment.insert(QStringLiteral("HOME"), data.dir.path());
    const CliRun probe = runQuorvane(data.args({"show", "1"}), reader.start);
    if (probe.status != 0)
        GTEST_SKIP() << "the unprivileged user cannot read the test's data folder: "
                     << probe.err.toStdString();

    const QString denied =
        QDir::toNativeSeparators(data.paths.dataDir) + QStringLiteral(": cannot be read: ");
    const struct {
        const char* what;
        QFileDevice::Permissions permissions;
    } closings[] = {{"no permission", kNothing}, {"no read permission", kNoRead}};
    for (const auto& closing : closings) {
        for (const ModeCase& mode : kModes) {
            for (const bool given : {true, false}) {
                const QStringList args = given ? data.args(mode.args) : mode.args;
                const CliStart& start = given ? reader.start : standard;
                const std::string what = std::string(closing.what) +
                                         (given ? ", --data: " : ", standard: ") +
                                         mode.args.join(u' ').toStdString();
                ASSERT_TRUE(QFile::setPermissions(data.paths.dataDir, kOpen)) << what;
                EXPECT_EQ(runQuorvane(args, start).status, mode.readableStatus) << what;
                ASSERT_TRUE(QFile::setPermissions(data.paths.dataDir, closing.permissions)) << what;
                const CliRun run = runQuorvane(args, start);
                EXPECT_EQ(run.status, 2) << what;
                EXPECT_EQ(run.out, "") << what;
                EXPECT_EQ(run.err, QStringLiteral("quorvane: ") + denied +
                                       QStringLiteral("Permission denied\n"))
                    << what;
            }
        }
    }
}

// The folder of kept lists that cannot be read is no folder without lists: changes names it.
TEST(UnreadableFolder, ChangesNamesTheFolderOfListsWithTheSystemsReason) {
    const Reader reader = boundReader();
    if (!reader.skip.isEmpty()) GTEST_SKIP() << reader.skip.toStdString();
    CliData data;
    const QString history = data.paths.dataDir + QStringLiteral("/history");
    ASSERT_TRUE(QDir().mkpath(history));
    const OpenFolders opened(data.dir.path());
    const CliRun probe = runQuorvane(data.args({"changes"}), reader.start);
    if (probe.status != 1)
        GTEST_SKIP() << "the unprivileged user cannot read the test's data folder: "
                     << probe.err.toStdString();
    EXPECT_EQ(probe.err, withFolder("quorvane: no list of changes is kept in %DATA%/history\n",
                                    "%DATA%", data.paths.dataDir));
    for (const QFileDevice::Permissions permissions : {kNothing, kNoRead}) {
        ASSERT_TRUE(QFile::setPermissions(history, permissions));
        for (const QStringList& args :
             {QStringList{"changes"}, QStringList{"changes", "--export", "2", "--csv"}}) {
            const CliRun run = runQuorvane(data.args(args), reader.start);
            const std::string what = args.join(u' ').toStdString();
            EXPECT_EQ(run.status, 2) << what;
            EXPECT_EQ(run.out, "") << what;
            EXPECT_EQ(run.err, withFolder("quorvane: %DATA%/history: cannot be read: Permission "
                                          "denied\n",
                                          "%DATA%", data.paths.dataDir))
                << what;
        }
    }
}

// A file of the data folder that cannot be read, one at a time: each mode that reads it names it
// with the system's reason and ends with status 2; a mode that does not read it runs as before.
TEST(UnreadableFolder, AFileThatCannotBeReadIsNamedByEveryModeThatReadsIt) {
    const Reader reader = boundReader();
    if (!reader.skip.isEmpty()) GTEST_SKIP() << reader.skip.toStdString();
    CliData data;
    const QString notes = BreederNotes::fileIn(data.paths.dataDir);
    writeFile(notes,
              R"({"version": 1, "horses": {"3": {"name": "RAIN, OR SHINE", "note": "keep"}}})");
    const OpenFolders opened(data.dir.path());
    const CliRun probe = runQuorvane(data.args({"notes"}), reader.start);
    if (probe.status != 0)
        GTEST_SKIP() << "the unprivileged user cannot read the test's data folder: "
                     << probe.err.toStdString();

    const struct {
        QString path;
        const char* problem;
    } files[] = {{data.paths.chefFile(), "cannot be opened"},
                 {data.paths.sireListFile(), "cannot be opened"},
                 {data.paths.breedingFile(), "cannot be opened"},
                 {notes, "cannot be read"}};
    // For each mode, the files above (by their place in the list) that it reads.
    const struct {
        QStringList args;
        std::vector<int> reads;
    } modes[] = {
        {{"show", "1"}, {0, 2, 3}},
        {{"mate", "alpha", "delta", "echo"}, {0, 1}},
        {{"best-mates", "3"}, {0, 1, 2, 3}},
        {{"best-mares", "alpha"}, {0, 1, 2, 3}},
        {{"find", "a"}, {2}},
        {{"plan", "--mares", "3"}, {0, 1, 2, 3}},
        {{"grid", "--mares", "3", "--csv"}, {0, 1, 2, 3}},
        {{"changes"}, {}},
        {{"notes"}, {1, 2, 3}},
    };
    for (const auto& mode : modes) {
        const CliRun readable = runQuorvane(data.args(mode.args), reader.start);
        for (int f = 0; f < int(std::size(files)); ++f) {
            const std::string what = QFileInfo(files[f].path).fileName().toStdString() + ": " +
                                     mode.args.join(u' ').toStdString();
            ASSERT_TRUE(QFile::setPermissions(files[f].path, kNothing)) << what;
            const CliRun run = runQuorvane(data.args(mode.args), reader.start);
            ASSERT_TRUE(QFile::setPermissions(files[f].path,
                                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther))
                << what;
            if (std::find(mode.reads.begin(), mode.reads.end(), f) == mode.reads.end()) {
                EXPECT_EQ(run.status, readable.status) << what;
                EXPECT_EQ(run.out, readable.out) << what;
                EXPECT_EQ(run.err, readable.err) << what;
                continue;
            }
            EXPECT_EQ(run.status, 2) << what;
            EXPECT_EQ(run.out, "") << what;
            EXPECT_EQ(run.err, QStringLiteral("quorvane: %1: %2: Permission denied\n")
                                   .arg(QDir::toNativeSeparators(files[f].path), files[f].problem))
                << what;
        }
    }
}
