#include "cli/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

const QString kData = QStringLiteral("data");

// The arguments after the program's name with --data and its folder taken out; nullopt-like
// empty folder when none was given.
QStringList withoutData(const QStringList& arguments, QString* folder) {
    QStringList rest;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--data") && i + 1 < arguments.size()) {
            if (folder) *folder = arguments[i + 1];
            ++i;
        } else if (a.startsWith(QLatin1String("--data="))) {
            if (folder) *folder = a.mid(7);
        } else {
            rest.push_back(a);
        }
    }
    return rest;
}

}  // namespace

bool wantsCommandLine(const QStringList& arguments) {
    return !withoutData(arguments, nullptr).isEmpty();
}

DataPaths windowDataPaths(const QStringList& arguments) {
    DataPaths paths = DataPaths::standard();
    QString folder;
    withoutData(arguments, &folder);
    if (!folder.isEmpty()) paths.dataDir = folder;
    return paths;
}

int runCommandLine(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Pedigrees and Dosage figures of a horse-racing simulation's horses."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({kData, QStringLiteral("The data folder instead of the standard one."),
                      QStringLiteral("DIR")});
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("What to do."));
    if (!parser.parse(QCoreApplication::arguments())) {
        QTextStream(stderr) << parser.errorText() << '\n';
        return 2;
    }
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();  // exits with 0
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);

    QTextStream(stderr) << "quorvane: unknown mode; see quorvane --help\n";
    return 2;
}
