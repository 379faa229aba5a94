#include "cli/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <exception>
#include <optional>

#include "breeding/stud_book.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "shared/file_error.h"
#include "shared/text_files.h"

namespace {

const QString kData = QStringLiteral("data");

// The arguments after the program's name with --data and its folder taken out; folder gets
// the folder when one was given, also an empty one.
QStringList withoutData(const QStringList& arguments, std::optional<QString>* folder) {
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

// False for a folder given with --data that cannot be the data folder: an empty name, a file.
// A folder that does not exist passes: its files are then missing, as in the standard folder.
bool usableDataFolder(const QString& folder) {
    const QFileInfo info(folder);
    return !folder.isEmpty() && (!info.exists() || info.isDir());
}

const CommandLineMode* findMode(const QString& name) {
    for (const CommandLineMode& mode : commandLineModes())
        if (mode.name == name) return &mode;
    return nullptr;
}

// What a mode takes: "show takes ID", "mate takes SIRE DAM-SIRE DAMS-DAM-SIRE", "plan takes no
// arguments".
QString argumentsUsage(const CommandLineMode& mode) {
    if (mode.argumentNames.isEmpty()) return mode.name + QStringLiteral(" takes no arguments");
    return mode.name + QStringLiteral(" takes ") + mode.argumentNames.join(u' ');
}

// "--png FILE", "--csv": an option as its help line names it.
QString optionSynopsis(const QCommandLineOption& option) {
    QString text = QStringLiteral("--") + option.names().constFirst();
    if (!option.valueName().isEmpty()) text += u' ' + option.valueName();
    return text;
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
            synopsis += QStringLiteral(" [") + optionSynopsis(o) + u']';
        text +=
            QStringLiteral("  ") + synopsis + QStringLiteral("\n      ") + mode.description + u'\n';
    }
    text += QStringLiteral(
        "\nExit status: 0 something was shown, 1 nothing was found, 2 a usage error, a bad "
        "file or output that cannot be written.");
    return text;
}

const QString kDataDescription = QStringLiteral("The data folder instead of the standard one.");
const QString kHelpDescription = QStringLiteral("Displays help on commandline options.");

constexpr qsizetype kHelpWidth = 79;

// text broken between words into lines of at most width characters (a longer word keeps its
// own line), the lines after the first indented by indent spaces; no line end after the last.
QString wrapped(const QString& text, qsizetype indent, qsizetype width) {
    QString result;
    qsizetype column = indent;
    bool first = true;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!first && column + 1 + word.size() > width) {
            result += u'\n' + QString(indent, u' ');
            column = indent;
        } else if (!first) {
            result += u' ';
            ++column;
        }
        result += word;
        column += word.size();
        first = false;
    }
    return result;
}

// Lines of two columns: each name indented by two spaces, its description after the longest
// name and two more, wrapped within kHelpWidth.
QString twoColumns(const QList<std::pair<QString, QString>>& lines) {
    qsizetype width = 0;
    for (const auto& [name, description] : lines) width = std::max(width, name.size());
    const qsizetype indent = 2 + width + 2;
    QString text;
    for (const auto& [name, description] : lines)
        text += QStringLiteral("  ") + name.leftJustified(width + 2) +
                wrapped(description, indent, kHelpWidth) + u'\n';
    return text;
}

}  // namespace

QString modeHelp(const CommandLineMode& mode) {
    QString synopsis = QStringLiteral("quorvane [--data DIR] ") + mode.name;
    for (const QString& a : mode.argumentNames) synopsis += u' ' + a;
    if (!mode.options.isEmpty()) synopsis += QStringLiteral(" [options]");
    QString text = QStringLiteral("Usage: ") + synopsis + u'\n' +
                   wrapped(mode.description, 0, kHelpWidth) + u'\n';
    if (!mode.argumentNames.isEmpty()) {
        QList<std::pair<QString, QString>> arguments;
        for (qsizetype i = 0; i < mode.argumentNames.size(); ++i)
            arguments.push_back({mode.argumentNames[i], mode.argumentHelp.value(i)});
        text += QStringLiteral("\nArguments:\n") + twoColumns(arguments);
    }
    QList<std::pair<QString, QString>> options;
    for (const QCommandLineOption& o : mode.options)
        options.push_back({optionSynopsis(o), o.description()});
    options.push_back({QStringLiteral("--data DIR"), kDataDescription});
    options.push_back({QStringLiteral("-h, --help"), QStringLiteral("Displays this help.")});
    text += QStringLiteral("\nOptions:\n") + twoColumns(options);
    if (!mode.example.isEmpty())
        text += QStringLiteral("\nExample:\n  ") + mode.example + QStringLiteral("\n");
    return text;
}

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

QCommandLineOption ignoreNotesOption(const QString& description) {
    return QCommandLineOption(QStringLiteral("ignore-notes"), description);
}

QCommandLineOption keepLeftOutOption() {
    return ignoreNotesOption(
        QStringLiteral("Keep the mares and stallions that the data folder's notes leave out."));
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
    std::optional<QString> folder;
    const QStringList rest = withoutData(arguments, &folder);
    // A data folder the window could not use is refused as the command line refuses it.
    return !rest.isEmpty() || (folder && !usableDataFolder(*folder));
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
    std::optional<QString> folder;
    withoutData(arguments, &folder);
    if (folder && !folder->isEmpty()) return DataPaths::given(*folder);
    return DataPaths::standard();
}

int runReporting(QTextStream& err, const std::function<int()>& run) {
    try {
        return run();
    } catch (const UsageError& e) {
        err << "quorvane: " << e.message << '\n';
    } catch (const FileError& e) {
        err << problemLine(e);
    } catch (const std::exception& e) {
        err << "quorvane: " << QString::fromLocal8Bit(e.what()) << '\n';
    } catch (...) {
        err << "quorvane: an unexpected error ended the run\n";
    }
    return kUsageError;
}

namespace {

// Reads the arguments and runs the mode they name; returns its exit status.
int runArguments(QTextStream& out, QTextStream& err, const PictureWriters& pictures) {
    QCommandLineParser parser;
    parser.setApplicationDescription(modesHelp());
    // Qt's own help option would add --help-all, whose generic Qt options a command-line run
    // does not take.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")}, kHelpDescription);
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption({kData, kDataDescription, QStringLiteral("DIR")});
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
    if (!parser.parse(arguments)) throw UsageError{parser.errorText()};
    // Written to the output stream like any mode's output, so that a failed write is told.
    if (parser.isSet(version)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << '\n';
        return kShown;
    }
    if (parser.isSet(help)) {
        // A mode's help is its own: its arguments, its options and an example.
        out << (mode ? modeHelp(*mode) : parser.helpText());
        return kShown;
    }
    DataPaths paths = DataPaths::standard();
    if (parser.isSet(kData)) {
        const QString folder = parser.value(kData);
        if (folder.isEmpty()) throw UsageError{QStringLiteral("--data names no folder")};
        if (!usableDataFolder(folder))
            throw FileError(folder, 0, QStringLiteral("the data folder is not a folder"));
        paths = DataPaths::given(folder);
    }
    if (!mode)
        throw UsageError{QStringLiteral("unknown mode \"%1\"; see quorvane --help")
                             .arg(first.isEmpty() ? QString() : first.constFirst())};
    const QStringList modeArguments = parser.positionalArguments().mid(1);
    if (modeArguments.size() != mode->argumentNames.size())
        throw UsageError{argumentsUsage(*mode) + QStringLiteral("; see quorvane --help")};
    // Before a mode takes the files of a folder it may not read for missing ones.
    requireReadableFolder(paths.dataDir);

    // One stud book of the breeding file for the run, read when the mode first asks for it.
    std::optional<StudBook> book;
    const auto readBook = [&]() -> const StudBook& {
        if (!book) {
            book = StudBook::fromBreedingFile(paths.breedingFile());
            for (const FileError& note : book->notes()) err << problemLine(note);
        }
        return *book;
    };
    return mode->run({paths, modeArguments, parser, out, err, readBook, pictures});
}

}  // namespace

int runCommandLine(int argc, char** argv, const PictureWriters& pictures) {
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runReporting(err, [&] { return runArguments(out, err, pictures); });
    // Output that did not reach its file is no result: a full disk, a closed pipe.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        err << "quorvane: standard output: cannot be written\n";
        return kUsageError;
    }
    return status;
}
