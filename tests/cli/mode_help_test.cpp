/*
 * Runs the program with --help and holds its output against the mode table that commandLineModes()
 * returns, so a mode added to the table is checked with no change here. The first test checks each
 * mode's help piece by piece, the second compares one help text whole, and the third looks for
 * each mode in the program's own help. synopsisOf() builds the expected option labels, and names()
 * finds options that belong to other modes.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "cli/command_line.h"
#include "cli/mode.h"
#include "tests/cli/cli_process.h"

namespace {

// "--png FILE", "--csv".
QString synopsisOf(const QCommandLineOption& option) {
    QString text = "--" + option.names().constFirst();
    if (!option.valueName().isEmpty()) text += ' ' + option.valueName();
    return text;
}

// Whether text names the option --name as a whole word ("--band", not "--band-x").
bool names(const QString& text, const QString& name) {
    // The name must follow the start, white space, "[" or "(" and must not run on into a word
    // character or a hyphen: "--cd" is found in "[--cd]" but not in "--cd-target".
    return text.contains(
        QRegularExpression("(^|[\\s\\[(])--" + QRegularExpression::escape(name) + "(?![\\w-])"));
}

}  // namespace

// Each mode's --help is its own: its arguments, its options with their values and one example,
// no option of another mode, no line that repeats a name ("ID  ID"), not the list of modes.
TEST(ModeHelp, EachModeListsItsOwnArgumentsAndOptions) {
    // Collected over the whole table first, because each mode is also tested against the options
    // of the modes after it.
    QSet<QString> allOptions;
    for (const CommandLineMode& mode : commandLineModes())
        for (const QCommandLineOption& o : mode.options) allOptions.insert(o.names().constFirst());
    // With an empty table the loops would check nothing and the test would pass.
    ASSERT_FALSE(commandLineModes().isEmpty());
    // \1 repeats the captured word, and MultilineOption lets ^ and $ match at each line: "  ID
    // ID" matches, "  ID  The horse's ID" does not.
    const QRegularExpression doubled(QStringLiteral("^\\s*(\\S+)\\s+\\1\\s*$"),
                                     QRegularExpression::MultilineOption);
    for (const CommandLineMode& mode : commandLineModes()) {
        const std::string what = mode.name.toStdString();
        const CliRun run = runQuorvane({mode.name, "--help"});
        EXPECT_EQ(run.status, 0) << what;
        EXPECT_EQ(run.err, "") << what;
        const QString& help = run.out;
        EXPECT_EQ(help, modeHelp(mode)) << what;
        QString usage = "Usage: quorvane [--data DIR] " + mode.name;
        for (const QString& a : mode.argumentNames) usage += ' ' + a;
        EXPECT_TRUE(help.startsWith(usage + (mode.options.isEmpty() ? "\n" : " [options]\n")))
            << what << "\n"
            << help.toStdString();
        // Fatal, because the loop below reads argumentHelp by the index of argumentNames.
        ASSERT_EQ(mode.argumentHelp.size(), mode.argumentNames.size()) << what;
        for (qsizetype i = 0; i < mode.argumentNames.size(); ++i) {
            EXPECT_TRUE(help.contains("\n  " + mode.argumentNames[i] + "  ")) << what;
            EXPECT_FALSE(mode.argumentHelp[i].isEmpty()) << what;
        }
        QSet<QString> own;
        for (const QCommandLineOption& o : mode.options) {
            own.insert(o.names().constFirst());
            EXPECT_TRUE(help.contains("\n  " + synopsisOf(o) + "  "))
                << what << " " << synopsisOf(o).toStdString();
        }
        // An option that several modes share is in own, so it is not taken for a foreign one.
        for (const QString& other : allOptions)
            if (!own.contains(other))
                EXPECT_FALSE(names(help, other)) << what << " names --" << other.toStdString();
        EXPECT_TRUE(help.contains("\n  --data DIR  ")) << what;
        EXPECT_TRUE(help.contains("\n  -h, --help  ")) << what;
        EXPECT_TRUE(help.contains("\nExample:\n  quorvane " + mode.name + ' ')) << what;
        EXPECT_FALSE(help.contains("Modes:")) << what;
        const QRegularExpressionMatch twice = doubled.match(help);
        EXPECT_FALSE(twice.hasMatch()) << what << ": \"" << twice.captured(0).toStdString() << "\"";
        for (const QString& line : help.split('\n'))
            EXPECT_LE(line.size(), 79) << what << ": " << line.toStdString();
        // Wherever --help stands, with the mode's arguments or as -h.
        QStringList withArguments = {mode.name};
        // The argument names themselves go in as values, as in "show ID -h": "ID" is no horse
        // number, so the help must come before any complaint about the arguments.
        withArguments += mode.argumentNames;
        withArguments << "-h";
        EXPECT_EQ(runQuorvane(withArguments).out, help) << what;
    }
}

// One mode's help in full, so that a change of its layout shows.
TEST(ModeHelp, TheTextOfOneMode) {
    const CliRun run = runQuorvane({"show", "--help"});
    EXPECT_EQ(run.status, 0);
    // The mode's own options come before --data and --help. Labels are padded to the longest,
    // "--png FILE" with 10 characters, plus two spaces.
    EXPECT_EQ(run.out,
              "Usage: quorvane [--data DIR] show ID [options]\n"
              "One horse: pedigree and figures.\n"
              "\n"
              "Arguments:\n"
              "  ID  The horse's ID in the breeding file.\n"
              "\n"
              "Options:\n"
              "  --json      Write JSON.\n"
              "  --png FILE  Write the page as a PNG picture to FILE.\n"
              "  --pdf FILE  Write the page as a one-page PDF to FILE.\n"
              "  --data DIR  The data folder instead of the standard one.\n"
              "  -h, --help  Displays this help.\n"
              "\n"
              "Example:\n"
              "  quorvane show 1234 --png horse.png\n");
}

// Without a mode --help stays the help of the program: every mode with its options' values.
TEST(ModeHelp, TheProgramsHelpListsEveryMode) {
    const CliRun run = runQuorvane({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("\nModes:\n")) << run.out.toStdString();
    for (const CommandLineMode& mode : commandLineModes()) {
        QString synopsis = "\n  " + mode.name;
        for (const QString& a : mode.argumentNames) synopsis += ' ' + a;
        for (const QCommandLineOption& o : mode.options) synopsis += " [" + synopsisOf(o) + ']';
        // The synopsis must stand unbroken on one line, such as "  show ID [--json] [--png FILE]
        // [--pdf FILE]", with the description indented by six on the next.
        EXPECT_TRUE(run.out.contains(synopsis + "\n      " + mode.description + '\n'))
            << synopsis.toStdString();
    }
}
