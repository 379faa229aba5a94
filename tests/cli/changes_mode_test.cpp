#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include "history/export_changes.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

// Serves both as the first line of the kept lists and as the start of the expected CSV. It names
// 18 columns, so a row without figures still needs its trailing commas: the "gone" row fills 7
// fields and ends in 11 commas.
const char kHeadings[] =
    "change,id,name,age,sex,sire,damSire,was,B,I,C,S,P,total,cd,di,diExact,cdExact\r\n";

// Two kept lists (the older holds one gone horse); when damaged, a newest list that is not a
// list; with the user's files, CSV files of the user's own that are named as no list is.
struct History {
    CliData data;
    // Computed from data, so it must stay declared after it: members are initialised in
    // declaration order.
    QString dir = historyDir(data.paths.dataDir);

    explicit History(bool damaged, bool userFiles = false) {
        QDir().mkpath(dir);
        writeFile(dir + QStringLiteral("/2024-05-01 14-00-00.csv"),
                  QByteArray(kHeadings) + "gone,3,OLD TIMER,9,Horse,SIRE B,DAMSIRE,,,,,,,,,,,\r\n");
        writeFile(dir + QStringLiteral("/2024-05-02 09-30-00.csv"),
                  QByteArray(kHeadings) +
                      "new,4,\"RAIN, OR SHINE\",1,Colt,ALPHA,ECHO,,8,0,0,0,0,8,2.00,INF,inf,"
                      "2.0000\r\n"
                      "changed,1,ZARIDOR II,3,Colt,ALPHA,ECHO,name: ZARIDOR,,,,,,,,,,\r\n");
        if (damaged) writeFile(dir + QStringLiteral("/2024-05-03 10-00-00.csv"), "garbage\r\n");
        if (userFiles)
            for (const char* name : {"notes.csv", "zz newest.csv", "2024-05-04 10-00-00 (1).csv"})
                writeFile(dir + u'/' + QLatin1String(name), QByteArray(kHeadings));
    }
};

// The program run on data with args after --data: it ends well, its standard output is out
// exactly and its standard error empty.
void expectShows(const CliData& data, const QStringList& args, const QByteArray& out) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    const CliRun run = runQuorvane(data.args(args));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QString::fromUtf8(out));
    EXPECT_EQ(run.err, QString());
}

}  // namespace

// Each case: the arguments after --data, whether a damaged newest list lies in the history and
// whether the user's own CSV files do, the exit status, standard output and standard error
// exactly ("%HISTORY%" stands for the folder). A damaged list is named and shows nothing, and
// --export N counts every kept list, readable or not, reading only the one it shows.
TEST(ChangesMode, ATableOfCases) {
    const QString latestTable =
        "Export of 2024-05-02 09-30-00: 1 new, 0 gone, 1 changed\n"
        "change   id  name            age  sex   sire   damSire  was            B  I  C  S  P  "
        "total  cd    di   diExact  cdExact\n"
        "new      4   RAIN, OR SHINE  1    Colt  ALPHA  ECHO                    8  0  0  0  0  "
        "8      2.00  INF  inf      2.0000\n"
        "changed  1   ZARIDOR II      3    Colt  ALPHA  ECHO     name: ZARIDOR\n";
    const QString latestCsv = QString::fromLatin1(kHeadings) +
                              "new,4,\"RAIN, OR SHINE\",1,Colt,ALPHA,ECHO,,8,0,0,0,0,8,2.00,INF,"
                              "inf,2.0000\r\n"
                              "changed,1,ZARIDOR II,3,Colt,ALPHA,ECHO,name: ZARIDOR,,,,,,,,,,\r\n";
    const QString damagedLine =
        "quorvane: %HISTORY%/2024-05-03 10-00-00.csv, line 1: not a list of changes: the "
        "headings differ\n";
    const QString olderCsv =
        QString::fromLatin1(kHeadings) + "gone,3,OLD TIMER,9,Horse,SIRE B,DAMSIRE,,,,,,,,,,,\r\n";
    // The answers to --export n when only kept lists are kept, and to --export 0.
    const auto noExport = [](int kept, int n) {
        return QStringLiteral("quorvane: %1 lists of changes kept in %HISTORY%, no export %2\n")
            .arg(kept)
            .arg(n);
    };
    const QString notANumberFrom1 = "quorvane: --export is a whole number from 1 up: \"0\"\n";
    const struct {
        QStringList args;
        bool damaged;
        int status;
        QString out;
        QString err;
        bool userFiles = false;
    } cases[] = {
        {{"changes"}, false, 0, latestTable, ""},
        {{"changes", "--csv"}, false, 0, latestCsv, ""},
        {{"changes", "--export", "1", "--csv"}, false, 0, latestCsv, ""},
        {{"changes", "--export", "2", "--csv"}, false, 0, olderCsv, ""},
        {{"changes", "--export", "3"}, false, 1, "", noExport(2, 3)},
        {{"changes", "--export", "0"}, false, 2, "", notANumberFrom1},
        {{"changes", "--csv"}, true, 2, "", damagedLine},
        {{"changes"}, true, 2, "", damagedLine},
        {{"changes", "--export", "1"}, true, 2, "", damagedLine},
        {{"changes", "--export", "2", "--csv"}, true, 0, latestCsv, ""},
        {{"changes", "--export", "3", "--csv"}, true, 0, olderCsv, ""},
        {{"changes", "--export", "4"}, true, 1, "", noExport(3, 4)},
        {{"changes"}, false, 0, latestTable, "", true},
        {{"changes", "--export", "2", "--csv"}, false, 0, olderCsv, "", true},
        {{"changes", "--export", "3"}, false, 1, "", noExport(2, 3), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString() + (c.damaged ? " (damaged)" : "") +
                     (c.userFiles ? " (the user's files)" : ""));
        History history(c.damaged, c.userFiles);
        const QStringList before = filesUnder(history.data.dir.path());
        const CliRun run = runQuorvane(history.data.args(c.args));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        QString err = c.err;
        EXPECT_EQ(run.err, withFolder(err, QStringLiteral("%HISTORY%"), history.dir));
        EXPECT_EQ(filesUnder(history.data.dir.path()), before);
    }
}

TEST(ChangesMode, NoListKept) {
    CliData data;
    const CliRun run = runQuorvane(data.args({"changes"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, QStringLiteral("quorvane: no list of changes is kept in ") +
                           shown(historyDir(data.paths.dataDir)) + QStringLiteral("\n"));
    // Looking for lists must not create the folder either.
    EXPECT_FALSE(QDir(historyDir(data.paths.dataDir)).exists());
}

// Copies of one export's list come the later first, "(10)" before "(9)"; a stop whose text
// holds a line break comes out of --csv as the list holds it.
TEST(ChangesMode, CopiesOfOneExportComeTheLaterFirst) {
    CliData data;
    const QString dir = historyDir(data.paths.dataDir);
    QDir().mkpath(dir);
    const QByteArray plain =
        QByteArray(kHeadings) + "gone,3,OLD TIMER,9,Horse,SIRE B,DAMSIRE,,,,,,,,,,,\r\n";
    const QByteArray ninth =
        QByteArray(kHeadings) + "gone,9,NINTH,9,Horse,SIRE B,DAMSIRE,,,,,,,,,,,\r\n";
    const QByteArray tenth = QByteArray(kHeadings) +
                             "new,4,\"CAF\xC3\x89, NOIR \",1,Colt,ALPHA,ECHO,,8,0,0,0,0,8,2.00,"
                             "INF,inf,2.0000\r\n"
                             "stopped,,,,,,,\"file1, line 5:\nthe file ends\",,,,,,,,,,\r\n";
    writeFile(dir + QStringLiteral("/2024-05-02 09-30-00.csv"), plain);
    writeFile(dir + QStringLiteral("/2024-05-02 09-30-00 (9).csv"), ninth);
    writeFile(dir + QStringLiteral("/2024-05-02 09-30-00 (10).csv"), tenth);
    const struct {
        QStringList args;
        QByteArray out;
    } cases[] = {
        {{"changes", "--csv"}, tenth},
        {{"changes", "--export", "2", "--csv"}, ninth},
        {{"changes", "--export", "3", "--csv"}, plain},
        {{"changes", "--export", "2"},
         "Export of 2024-05-02 09-30-00 (9): 0 new, 1 gone, 0 changed\n"
         "change  id  name   age  sex    sire    damSire  was  B  I  C  S  P  total  cd  di  "
         "diExact  cdExact\n"
         "gone    9   NINTH  9    Horse  SIRE B  DAMSIRE\n"},
    };
    for (const auto& c : cases) expectShows(data, c.args, c.out);
    const CliRun latest = runQuorvane(data.args({"changes"}));
    EXPECT_TRUE(latest.out.startsWith(
        QStringLiteral("Export of 2024-05-02 09-30-00 (10): 1 new, 0 gone, 0 changed\n")))
        << latest.out.toStdString();
}

// Without --csv each row stays on its line: a line break in a stop's text (LF or CRLF) and a tab
// are shown as a space; --csv keeps them as the list holds them.
TEST(ChangesMode, TheTableKeepsEachRowOnItsLine) {
    CliData data;
    const QString dir = historyDir(data.paths.dataDir);
    QDir().mkpath(dir);
    const QByteArray list = QByteArray(kHeadings) +
                            "gone,3,OLD\tTIMER,9,Horse,SIRE B,DAMSIRE,,,,,,,,,,,\r\n"
                            "stopped,,,,,,,\"file1, line 5:\r\nthe file ends\",,,,,,,,,,\r\n"
                            "stopped,,,,,,,\"file2, line 7:\nexpected 5 fields\",,,,,,,,,,\r\n";
    writeFile(dir + QStringLiteral("/2024-05-02 09-30-00.csv"), list);
    const struct {
        QStringList args;
        QByteArray out;
    } cases[] = {
        {{"changes"},
         "Export of 2024-05-02 09-30-00: 0 new, 1 gone, 0 changed\n"
         "change   id  name       age  sex    sire    damSire  was                               B "
         " "
         "I  C  S  P  total  cd  di  diExact  cdExact\n"
         "gone     3   OLD TIMER  9    Horse  SIRE B  DAMSIRE\n"
         "stopped                                              file1, line 5: the file ends\n"
         "stopped                                              file2, line 7: expected 5 fields\n"},
        {{"changes", "--csv"}, list},
    };
    for (const auto& c : cases) expectShows(data, c.args, c.out);
}
