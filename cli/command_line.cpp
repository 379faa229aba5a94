#include "cli/command_line.h"

#include <optional>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "breeding/stud_book.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "shared/file_error.h"

namespace {

const QString kData = QStringLiteral("data");

// The arguments after the program's name with --data and its folder taken out; the folder is
// left empty when none was given.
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

const CommandLineMode* findMode(const QString& name) {
    for (const CommandLineMode& mode : commandLineModes())
        if (mode.name == name) return &mode;
    return nullptr;
}

QString modesHelp() {
    QString text = QStringLiteral(
        "Pedigrees and Dosage figures of a horse-racing simulation's horses.\n"
        "Without a mode the window opens. A command-line run writes no file but the picture that\n"
        "--png or --pdf names.\n\nModes:\n");
    for (const CommandLineMode& mode : commandLineModes()) {
        QString synopsis = mode.name;
        for (const QString& a : mode.argumentNames) synopsis += u' ' + a;
        for (const QCommandLineOption& o : mode.options)
            synopsis += QStringLiteral(" [--") + o.names().constFirst() + u']';
        text +=
            QStringLiteral("  ") + synopsis + QStringLiteral("\n      ") + mode.description + u'\n';
    }
    text += QStringLiteral(
        "\nExit status: 0 something was shown, 1 nothing was found, 2 a usage error or a bad "
        "file.");
    return text;
}

}  // namespace

QCommandLineOption jsonOption() {
    return QCommandLineOption(QStringLiteral("json"), QStringLiteral("Write JSON."));
}

QCommandLineOption csvOption() {
    return QCommandLineOption(QStringLiteral("csv"), QStringLiteral("Write CSV."));
}

QCommandLineOption pngOption() {
    return QCommandLineOption(QStringLiteral("png"),
                              QStringLiteral("Write the page as a PNG picture to FILE."),
                              QStringLiteral("FILE"));
}

QCommandLineOption pdfOption() {
    return QCommandLineOption(QStringLiteral("pdf"),
                              QStringLiteral("Write the page as a one-page PDF to FILE."),
                              QStringLiteral("FILE"));
}

const QList<CommandLineMode>& commandLineModes() {
    static const QList<CommandLineMode> modes = {
#define QUORVANE_MODE(maker) maker(),
#include "cli/mode_list.h"
#undef QUORVANE_MODE
    };
    return modes;
}

bool wantsCommandLine(const QStringList& arguments) {
    return !withoutData(arguments, nullptr).isEmpty();
}

bool wantsPicture(const QStringList& arguments) {
    for (const QString& a : withoutData(arguments, nullptr))
        for (const QCommandLineOption& o : {pngOption(), pdfOption()})
            if (a == QStringLiteral("--") + o.names().constFirst() ||
                a.startsWith(QStringLiteral("--") + o.names().constFirst() + u'='))
                return true;
    return false;
}

DataPaths windowDataPaths(const QStringList& arguments) {
    DataPaths paths = DataPaths::standard();
    QString folder;
    withoutData(arguments, &folder);
    if (!folder.isEmpty()) paths.dataDir = folder;
    return paths;
}

int runCommandLine(int argc, char** argv, const PictureWriters& pictures) {
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(modesHelp());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({kData, QStringLiteral("The data folder instead of the standard one."),
                      QStringLiteral("DIR")});
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("What to do."));

    // The mode is known only after a first reading; its own options are then added and the
    // arguments read again, so that an option of another mode is an error.
    const QStringList arguments = QCoreApplication::arguments();
    parser.parse(arguments);
    const QStringList first = parser.positionalArguments();
    const CommandLineMode* mode = first.isEmpty() ? nullptr : findMode(first.constFirst());
    if (mode) {
        parser.clearPositionalArguments();
        parser.addPositionalArgument(mode->name, mode->description, mode->name);
        for (const QString& a : mode->argumentNames) parser.addPositionalArgument(a, a);
        parser.addOptions(mode->options);
    }
    if (!parser.parse(arguments)) {
        err << "quorvane: " << parser.errorText() << '\n';
        return kUsageError;
    }
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();  // exits with 0
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
    if (!mode) {
        err << "quorvane: unknown mode \"" << (first.isEmpty() ? QString() : first.constFirst())
            << "\"; see quorvane --help\n";
        return kUsageError;
    }
    const QStringList modeArguments = parser.positionalArguments().mid(1);
    if (modeArguments.size() != mode->argumentNames.size()) {
        err << "quorvane: " << mode->name << " takes " << mode->argumentNames.join(u' ')
            << "; see quorvane --help\n";
        return kUsageError;
    }

    DataPaths paths = DataPaths::standard();
    if (parser.isSet(kData)) paths.dataDir = parser.value(kData);
    // One stud book of the breeding file for the run, read when the mode first asks for it.
    std::optional<StudBook> book;
    const auto readBook = [&]() -> const StudBook& {
        if (!book) {
            book = StudBook::fromBreedingFile(paths.breedingFile());
            for (const FileError& note : book->notes()) err << problemLine(note);
        }
        return *book;
    };
    try {
        const int status = mode->run({paths, modeArguments, parser, out, err, readBook, pictures});
        out.flush();
        return status;
    } catch (const UsageError& e) {
        err << "quorvane: " << e.message << '\n';
    } catch (const FileError& e) {
        // One line: the file, the line when there is one, the problem.
        err << problemLine(e);
    }
    return kUsageError;
}
