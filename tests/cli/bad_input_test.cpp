// What the command line does with damaged input: each case damages one thing and checks the exit
// status and both outputs exactly ("%DATA%" stands for the data folder).

#include <gtest/gtest.h>

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <QFile>
#include <QTextStream>
#include <functional>
#include <new>
#include <stdexcept>

#include "cli/command_line.h"
#include "cli/mode.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

struct Case {
    QStringList args;  // after --data
    int status;
    QString out;
    QString err;
};

void expectCases(const CliData& data, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const CliRun run = runQuorvane(data.args(c.args));
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << what;
        EXPECT_EQ(run.err, withFolder(c.err, "%DATA%", data.paths.dataDir)) << what;
    }
}

// The output of a run that went well, to compare damaged runs with.
QString outputOf(const CliData& data, const QStringList& args) {
    const CliRun run = runQuorvane(data.args(args));
    EXPECT_EQ(run.status, 0) << args.join(u' ').toStdString() << "\n" << run.err.toStdString();
    return run.out;
}

// Windows has no FIFOs: there the cases with one are left out (docs/windows-build.md lists them).
bool makeFifo(const QString& path) {
#ifdef Q_OS_UNIX
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
    return true;
#else
    Q_UNUSED(path);
    return false;
#endif
}

const QByteArray kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Whatever a run throws ends in one line on standard error and exit 2, never in an abort.
TEST(BadInput, NoExceptionLeavesTheRun) {
    const struct {
        const char* what;
        std::function<int()> run;
        int status;
        QString err;
    } cases[] = {
        {"a status", [] { return 1; }, 1, ""},
        {"a usage error", []() -> int { throw UsageError{"bad"}; }, 2, "quorvane: bad\n"},
        {"a file error", []() -> int { throw FileError("/d/f", 3, "broken"); }, 2,
         "quorvane: " + shown("/d/f") + ", line 3: broken\n"},
        {"a standard exception",
         []() -> int { throw std::logic_error("assignMares: the flow has no optimum"); }, 2,
         "quorvane: assignMares: the flow has no optimum\n"},
        {"out of memory", []() -> int { throw std::bad_alloc(); }, 2, "quorvane: std::bad_alloc\n"},
        {"anything else", []() -> int { throw 42; }, 2,
         "quorvane: an unexpected error ended the run\n"},
    };
    for (const auto& c : cases) {
        QString text;
        QTextStream err(&text);
        EXPECT_EQ(runReporting(err, c.run), c.status) << c.what;
        err.flush();
        EXPECT_EQ(text, c.err) << c.what;
    }
}

// A target no CD can reach is refused before anything is read, however large; the ends of the
// range are targets like any other.
TEST(BadInput, ATargetOutsideTheCdRangeIsAUsageError) {
    CliData data;
    expectCases(data, {
                          {{"plan", "--mares", "3", "--cd-target", "1e10"},
                           2,
                           "",
                           "quorvane: the target CD 1e+10 is outside -2 to 2: nothing planned\n"},
                          {{"plan", "--mares", "3", "--cd-target", "5e9"},
                           2,
                           "",
                           "quorvane: the target CD 5e+09 is outside -2 to 2: nothing planned\n"},
                          {{"plan", "--mares", "3", "--cd-target", "-2.5"},
                           2,
                           "",
                           "quorvane: the target CD -2.5 is outside -2 to 2: nothing planned\n"},
                          {{"plan", "--mares", "3", "--cd-target", "1e308"},
                           2,
                           "",
                           "quorvane: the target CD 1e+308 is outside -2 to 2: nothing planned\n"},
                          {{"plan", "--mares", "3", "--cd-target", "inf"},
                           2,
                           "",
                           "quorvane: the target CD inf is outside -2 to 2: nothing planned\n"},
                      });
    for (const char* target : {"2", "-2", "1.9999"}) {
        const CliRun run =
            runQuorvane(data.args({"plan", "--mares", "3,2", "--cd-target", target}));
        EXPECT_EQ(run.status, 0) << target << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("RAIN, OR SHINE")) << target;
    }
}

// A breeding file the plan cannot read ends the run with one line, not one per mare.
TEST(BadInput, ABreedingFileThePlanCannotReadIsOneLine) {
    CliData data;
    const QString breeding = data.paths.breedingFile();
    QFile::remove(breeding);
    expectCases(data,
                {{{"plan", "--mares", "3,2,1"},
                  2,
                  "",
                  "quorvane: %DATA%/breeding.txt: cannot be opened: the file does not exist\n"},
                 {{"grid", "--mares", "3,2", "--csv"},
                  2,
                  "",
                  "quorvane: %DATA%/breeding.txt: cannot be opened: the file does not exist\n"}});

    ASSERT_TRUE(QDir().mkdir(breeding));
    expectCases(data, {{{"plan", "--mares", "3,2,1"},
                        2,
                        "",
                        "quorvane: %DATA%/breeding.txt: cannot be opened: it is not a regular "
                        "file\n"}});
    ASSERT_TRUE(QDir().rmdir(breeding));

    if (makeFifo(breeding)) {
        expectCases(data, {{{"plan", "--mares", "3,2,1"},
                            2,
                            "",
                            "quorvane: %DATA%/breeding.txt: cannot be opened: it is not a regular "
                            "file\n"}});
        QFile::remove(breeding);
    }

    // Horse 3's record is cut off after its first line: every mare of chunk 0 is behind it.
    data.writeBreeding(horse(1, "ONE", 3, "Mare", {"A", "B", "C", "D", "E", "F", "G"}) +
                       "2,\"TWO\",3,Mare\r\n");
    const CliRun cut = runQuorvane(data.args({"plan", "--mares", "2,1,5"}));
    EXPECT_EQ(cut.status, 2);
    EXPECT_TRUE(cut.out.isEmpty());
    EXPECT_TRUE(cut.err.startsWith("quorvane: " + shown(breeding) + ", line "))
        << cut.err.toStdString();
    EXPECT_EQ(cut.err.count(u'\n'), 1) << cut.err.toStdString();
}

// Every mode's output goes through one check: output that cannot be written is exit 2 with one
// line naming standard output, whatever the mode was about to say.
TEST(BadInput, OutputThatCannotBeWrittenIsAnError) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no device that refuses every write, as /dev/full does";
#endif
    CliData data;
    const QStringList modes[] = {
        {"show", "1"},
        {"show", "3", "--json"},
        {"mate", "alpha", "delta", "echo"},
        {"best-mates", "3", "--csv"},
        {"best-mares", "echo"},
        {"find", "a", "--csv"},
        {"plan", "--mares", "3,2"},
        {"grid", "--mares", "3", "--csv"},
        {"--help"},
        {"--version"},
    };
    for (const QStringList& mode : modes) {
        const CliRun run = runQuorvane(data.args(mode), QStringLiteral("/dev/full"));
        const std::string what = mode.join(u' ').toStdString();
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_EQ(run.err, "quorvane: standard output: cannot be written\n") << what;
    }
}

// --help lists only options that work.
TEST(BadInput, HelpListsNoHelpAll) {
    CliData data;
    const CliRun help = runQuorvane({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: ")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--help")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--data <DIR>")) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains("help-all")) << help.out.toStdString();
    EXPECT_EQ(help.err, "");
    expectCases(data, {{{"--help-all"}, 2, "", "quorvane: Unknown option 'help-all'.\n"},
                       {{"-h"}, 0, help.out, ""}});
}

// A name argument holds what a name box keeps; a line break or tab is named as an escape, so that
// the message stays one line.
TEST(BadInput, NamesWithLineBreaksOrTabsAreRefused) {
    CliData data;
    const QString rule = "quorvane: a name holds only A-Z, spaces and ' ( ) - . : ";
    expectCases(
        data,
        {
            {{"best-mares", "TALEN\nDRA"}, 2, "", rule + "\"TALEN\\nDRA\" has \"\\n\"\n"},
            {{"best-mares", "echo\r"}, 2, "", rule + "\"echo\\r\" has \"\\r\"\n"},
            {{"mate", "al\tpha", "delta", "echo"}, 2, "", rule + "\"al\\tpha\" has \"\\t\"\n"},
            {{"mate", "alpha", "\tdelta\n", "echo"},
             2,
             "",
             rule + "\"\\tdelta\\n\" has \"\\t\\n\"\n"},
            {{"mate", "alpha", "delta", "ec\x1bho\\"},
             2,
             "",
             rule + "\"ec\\x1bho\\\\\" has \"\\x1b\\\\\"\n"},
            // Empty names are allowed (a box may be empty) but found by no stallion.
            {{"best-mares", ""},
             1,
             "",
             "quorvane: no stallion with an empty name in %DATA%/QV_SireList\n"},
            {{"best-mares", "  "},
             1,
             "",
             "quorvane: no stallion with an empty name in %DATA%/QV_SireList\n"},
        });
}

// A stallion listed twice is one stallion, as his first record gives him, in every mode that
// lists stallions (mate completes the sire list as "Hypo Mate" does).
TEST(BadInput, AStallionListedTwiceIsOneStallion) {
    CliData data;
    const QList<QStringList> modes = {
        {"best-mates", "3", "--csv"},
        {"best-mates", "2"},
        {"best-mares", "delta", "--csv"},
        {"grid", "--mares", "3,2", "--csv"},
        {"plan", "--mares", "3,2", "--csv", "--book", "2"},
    };
    std::vector<QString> once;
    for (const QStringList& mode : modes) once.push_back(outputOf(data, mode));
    // DELTA again with another side, between the others and at the end.
    writeFile(data.paths.sireListFile(),
              "ALPHA,BRAVO,CHARLIE,DELTA\r\n"
              "DELTA,ECHO,ALPHA,FOXTROT\r\n"
              "DELTA,CHARLIE,CHARLIE,CHARLIE\r\n"
              "ECHO,ALPHA,BRAVO,CHARLIE\r\n"
              "DELTA,BRAVO,BRAVO,BRAVO\r\n");
    for (qsizetype i = 0; i < modes.size(); ++i)
        EXPECT_EQ(outputOf(data, modes[i]), once[size_t(i)]) << modes[i].join(u' ').toStdString();
}

// A byte-order mark at the start of the chef-de-race table or the sire list is skipped and said
// once on standard error; the breeding file keeps refusing one.
TEST(BadInput, AByteOrderMarkIsSkippedAndSaid) {
    CliData data;
    const QList<QStringList> modes = {
        {"show", "1"},
        {"mate", "alpha", "delta", "echo"},
        {"best-mates", "3", "--csv"},
        {"best-mares", "alpha", "--csv"},
        {"plan", "--mares", "3,2", "--csv"},
    };
    std::vector<QString> plain;
    for (const QStringList& mode : modes) plain.push_back(outputOf(data, mode));

    const QString chefNote =
        "quorvane: %DATA%/ChefTable: a UTF-8 byte-order mark at the start of "
        "the file was skipped\n";
    const QString listNote =
        "quorvane: %DATA%/QV_SireList: a UTF-8 byte-order mark at the start "
        "of the file was skipped\n";
    const QByteArray chef = readFile(data.paths.chefFile());
    const QByteArray list = readFile(data.paths.sireListFile());
    writeFile(data.paths.chefFile(), kByteOrderMark + chef);
    expectCases(data, {{modes[0], 0, plain[0], chefNote},
                       {modes[1], 0, plain[1], chefNote},
                       {modes[2], 0, plain[2], chefNote},
                       {modes[3], 0, plain[3], chefNote},
                       {modes[4], 0, plain[4], chefNote}});
    writeFile(data.paths.sireListFile(), kByteOrderMark + list);
    expectCases(data, {{modes[0], 0, plain[0], chefNote},
                       {modes[1], 0, plain[1], chefNote + listNote},
                       {modes[2], 0, plain[2], chefNote + listNote},
                       {modes[3], 0, plain[3], chefNote + listNote},
                       {modes[4], 0, plain[4], chefNote + listNote}});
    writeFile(data.paths.chefFile(), chef);
    expectCases(data, {{modes[1], 0, plain[1], listNote}});

    // Only at the very start: after a line end it is part of a name.
    writeFile(data.paths.sireListFile(), "\r\n" + kByteOrderMark + list);
    const CliRun later = runQuorvane(data.args({"best-mates", "3", "--csv"}));
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(later.err, "");
    EXPECT_TRUE(later.out.contains("\r\n\u00ef\u00bb\u00bfALPHA,")) << later.out.toStdString();

    data.writeBreeding(kByteOrderMark + smallBreedingFile());
    const CliRun breeding = runQuorvane(data.args({"show", "1"}));
    EXPECT_EQ(breeding.status, 2);
    EXPECT_TRUE(breeding.err.startsWith("quorvane: " + shown(data.paths.breedingFile()) +
                                        ", line 1: \"\u00ef\u00bb\u00bf1\" is not a whole number"))
        << breeding.err.toStdString();
    EXPECT_EQ(breeding.err.count(u'\n'), 1) << breeding.err.toStdString();
}

// --data names the data folder: a file or a FIFO there is said to be no folder, an empty name is
// a usage error; both also when the window would start.
TEST(BadInput, TheDataFolderIsAFolder) {
    CliData data;
    const QString file = data.paths.chefFile();
    const QString fifo = data.dir.path() + "/fifo";
    const bool withFifo = makeFifo(fifo);
    const struct {
        QStringList args;
        QString err;
    } allCases[] = {
        {{"--data", file, "show", "1"},
         "quorvane: " + shown(file) + ": the data folder is not a folder\n"},
        {{"--data", fifo, "find", "a"},
         "quorvane: " + shown(fifo) + ": the data folder is not a folder\n"},
        {{"--data=" + file, "show", "1"},
         "quorvane: " + shown(file) + ": the data folder is not a folder\n"},
        {{"--data", file}, "quorvane: " + shown(file) + ": the data folder is not a folder\n"},
        {{"--data", "", "show", "1"}, "quorvane: --data names no folder\n"},
        {{"--data=", "find", "a"}, "quorvane: --data names no folder\n"},
        {{"--data", ""}, "quorvane: --data names no folder\n"},
    };
    for (const auto& c : allCases) {
        if (!withFifo && c.args.contains(fifo)) continue;
        const CliRun run = runQuorvane(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(run.err, c.err) << what;
    }
}

// Every whole-number argument is read by one rule: digits, a minus sign at most, nothing else.
TEST(BadInput, OneRuleForWholeNumbers) {
    CliData data;
    data.writeBreeding(smallBreedingFile() +
                       horse(4, "LOWER CASE", 5, "mare", {"A", "B", "C", "D", "E", "F", "G"}) +
                       horse(5, "NO SEX", 5, "\"\"", {"A", "B", "C", "D", "E", "F", "G"}));
    expectCases(
        data,
        {
            {{"show", "+1"}, 2, "", "quorvane: an ID is a whole number from 1 up: \"+1\"\n"},
            {{"best-mates", "+3"}, 2, "", "quorvane: an ID is a whole number from 1 up: \"+3\"\n"},
            {{"best-mares", "1 "}, 2, "", "quorvane: an ID is a whole number from 1 up: \"1 \"\n"},
            {{"plan", "--mares", "+3"}, 2, "", "quorvane: --mares: \"+3\" is not a horse ID\n"},
            {{"plan", "--mares", "2, +3"}, 2, "", "quorvane: --mares: \" +3\" is not a horse ID\n"},
            {{"grid", "--mares", "3,0x2", "--csv"},
             2,
             "",
             "quorvane: --mares: \"0x2\" is not a horse ID\n"},
            {{"plan", "--mares", "3", "--book", "+2"},
             2,
             "",
             "quorvane: --book: \"+2\" is not a whole number\n"},
            {{"plan", "--mares", "3", "--book", " 2"},
             2,
             "",
             "quorvane: --book: \" 2\" is not a whole number\n"},
            {{"changes", "--export", "+1"},
             2,
             "",
             "quorvane: --export is a whole number from 1 up: \"+1\"\n"},
            {{"plan", "--mares", "3", "--book", "99999999999"},
             2,
             "",
             "quorvane: --book: \"99999999999\" is not a whole number\n"},
            // The sex as the record holds it, and what is wanted.
            {{"plan", "--mares", "4,5,1"},
             1,
             "",
             "quorvane: ID 4 (LOWER CASE): sex \"mare\" is not Mare or Filly\n"
             "quorvane: ID 5 (NO SEX): sex \"\" is not Mare or Filly\n"
             "quorvane: ID 1 (ZARIDOR): sex \"Colt\" is not Mare or Filly\n"},
        });
}

// A list of IDs is digits and commas only, as each ID argument is digits only: a blank or an
// empty item is named with its option, and nothing is planned. The forms it takes still plan.
TEST(BadInput, AListOfIdsIsDigitsAndCommasOnly) {
    CliData data;
    const QString notAnId = QStringLiteral("quorvane: --mares: \"%1\" is not a horse ID\n");
    const QString emptyId = QStringLiteral("quorvane: --mares: \"%1\" has an empty ID\n");
    const struct {
        QStringList args;
        QString err;
    } cases[] = {
        {{"plan", "--mares", "3,,2"}, emptyId.arg("3,,2")},
        {{"grid", "--mares", "3,,2", "--csv"}, emptyId.arg("3,,2")},
        {{"plan", "--mares", "3,2,"}, emptyId.arg("3,2,")},
        {{"plan", "--mares", ",3"}, emptyId.arg(",3")},
        {{"plan", "--mares", ","}, emptyId.arg(",")},
        {{"plan", "--mares", "3, 2"}, notAnId.arg(" 2")},
        {{"grid", "--mares", "3, 2", "--csv"}, notAnId.arg(" 2")},
        {{"plan", "--mares", " 3"}, notAnId.arg(" 3")},
        {{"plan", "--mares", "3 ,2"}, notAnId.arg("3 ")},
        {{"plan", "--mares", "3,\t2"}, notAnId.arg("\\t2")},
        {{"plan", "--mares", "3;2"}, notAnId.arg("3;2")},
        {{"plan", "--mares", "3,-2"}, notAnId.arg("-2")},
    };
    for (const auto& c : cases) {
        const CliRun run = runQuorvane(data.args(c.args));
        const std::string what = c.args.join(u'|').toStdString();
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_EQ(run.err, c.err) << what;
    }
    // What was taken before is taken as it was: one ID, IDs between commas, an ID given twice.
    const QString twoMares = outputOf(data, {"plan", "--mares", "3,2", "--csv"});
    EXPECT_TRUE(twoMares.contains(QStringLiteral("RAIN, OR SHINE"))) << twoMares.toStdString();
    EXPECT_EQ(outputOf(data, {"plan", "--mares", "3,2,3", "--csv"}), twoMares);
    EXPECT_FALSE(outputOf(data, {"grid", "--mares", "2", "--csv"}).isEmpty());
}
