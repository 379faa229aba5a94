// What the command line does with damaged input: each case damages one thing and checks the exit
// status and both outputs exactly ("%DATA%" stands for the data folder).

#include <gtest/gtest.h>
#include <sys/stat.h>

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
        EXPECT_EQ(run.err, QString(c.err).replace("%DATA%", data.paths.dataDir)) << what;
    }
}

// The output of a run that went well, to compare damaged runs with.
QString outputOf(const CliData& data, const QStringList& args) {
    const CliRun run = runQuorvane(data.args(args));
    EXPECT_EQ(run.status, 0) << args.join(u' ').toStdString() << "\n" << run.err.toStdString();
    return run.out;
}

void makeFifo(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

const QByteArray kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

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

