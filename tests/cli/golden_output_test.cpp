// Every mode's output on data folders with awkward records, compared byte for byte with the
// expected files in tests/cli/golden (made by make_expected.sh there).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/cli/cli_process.h"
#include "tests/test_support.h"

namespace {

const QString kGolden = QStringLiteral(QUORVANE_GOLDEN_DIR);

// One line of cases.txt: the case's name, then the mode's arguments, tab-separated.
struct GoldenCase {
    QString name;
    QStringList arguments;
};

std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    const QList<QByteArray> lines = readFile(kGolden + QStringLiteral("/cases.txt")).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) continue;
        QStringList fields = QString::fromUtf8(line).split(u'\t');
        const QString name = fields.takeFirst();
        cases.push_back({name, fields});
    }
    return cases;
}

// The messages name paths with the system's separators; the expected files name the data folder
// @DATA@ and separate with '/'.
QByteArray withDataFolderNamed(QByteArray text, const QString& data) {
    const QByteArray name = "@DATA@";
    text.replace(QDir::toNativeSeparators(data).toUtf8(), name);
    if (QDir::separator() == u'/') return text;
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        for (qsizetype i = at + name.size(); i < text.size(); ++i) {
            const char c = text[i];
            if (c == ' ' || c == ',' || c == ':' || c == '\n' || c == '\r' || c == '"') break;
            if (c == '\\') text[i] = '/';
        }
    }
    return text;
}

class GoldenOutput : public ::testing::TestWithParam<QString> {};

TEST_P(GoldenOutput, EveryModeWritesTheExpectedBytes) {
    const QString folder = kGolden + u'/' + GetParam();
    // A copy, so that nothing a run might do touches the source tree.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(data));
    for (const QString& file : QDir(folder + QStringLiteral("/data")).entryList(QDir::Files))
        writeFile(data + u'/' + file, readFile(folder + QStringLiteral("/data/") + file));

    const std::vector<GoldenCase> cases = goldenCases();
    ASSERT_GT(cases.size(), 30u);
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + ": quorvane " +
                     c.arguments.join(QStringLiteral(" ")).toStdString());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        // A machine short of processes may refuse a start now and then (seen under Wine with
        // every core busy); that says nothing of the program, so the start is tried again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            process.start(QStringLiteral(QUORVANE_BINARY),
                          QStringList{QStringLiteral("--data"), data} + c.arguments);
            if (process.waitForStarted(60000) || process.error() != QProcess::FailedToStart) break;
        }
        ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit)
            << process.errorString().toStdString();
        const QString expected = folder + QStringLiteral("/expected/") + c.name;
        const QByteArray out = process.readAllStandardOutput();
        const QByteArray err = withDataFolderNamed(process.readAllStandardError(), data);
        EXPECT_EQ(process.exitCode(),
                  readFile(expected + QStringLiteral(".status")).trimmed().toInt());
        EXPECT_EQ(out.toStdString(), readFile(expected + QStringLiteral(".out")).toStdString());
        EXPECT_EQ(err.toStdString(), readFile(expected + QStringLiteral(".err")).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, GoldenOutput,
                         ::testing::Values(QStringLiteral("awkward"), QStringLiteral("damaged")),
                         [](const auto& info) { return info.param.toStdString(); });

}  // namespace
