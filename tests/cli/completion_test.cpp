#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "cli/mode.h"

namespace {

// The completion files of packaging/completions and how each names an option: "--band" for bash
// and zsh, "-l band" on a line of fish's complete command (one option a line).
const struct {
    const char* file;
    const char* option;  // a pattern whose first group is an option's name
} kCompletions[] = {
    {"quorvane.bash", R"((?:^|[\s'"(=,{])--([a-z][a-z-]*))"},
    {"_quorvane", R"((?:^|[\s'"(=,{])--([a-z][a-z-]*))"},
    {"quorvane.fish", R"(^complete\s.*\s-l\s+([a-z][a-z-]*))"},
};

// The options every mode takes, which the files offer with each mode or on their own lines.
const QSet<QString> kGlobal = {"data", "help", "version"};

QString completionFile(const char* name) {
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../packaging/completions/") +
               QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

// Whether line names mode as a word of its own ("best-mates", not "best-mates-x").
bool namesMode(const QString& line, const QString& mode) {
    return line.contains(
        QRegularExpression("(^|[^\\w-])" + QRegularExpression::escape(mode) + "($|[^\\w-])"));
}

}  // namespace

// Each completion file offers every mode, and with each mode exactly its options: the options
// found on the lines that name the mode are the mode's own (and the global ones), so that a mode
// or option added to cli/mode_list.h without its completion fails here.
TEST(Completion, EveryFileOffersEachModeWithItsOptions) {
    ASSERT_FALSE(commandLineModes().isEmpty());
    for (const auto& c : kCompletions) {
        const QString text = completionFile(c.file);
        ASSERT_FALSE(text.isEmpty()) << c.file << " is missing or empty";
        const QRegularExpression option(QString::fromLatin1(c.option));
        const QStringList lines = text.split(u'\n');
        QSet<QString> everywhere;
        for (const QString& line : lines)
            for (const QRegularExpressionMatch& m : option.globalMatch(line))
                everywhere.insert(m.captured(1));
        for (const QString& g : kGlobal)
            EXPECT_TRUE(everywhere.contains(g)) << c.file << " lacks --" << g.toStdString();
        for (const CommandLineMode& mode : commandLineModes()) {
            const std::string what = std::string(c.file) + ": " + mode.name.toStdString();
            QSet<QString> offered;
            bool named = false;
            for (const QString& line : lines) {
                if (line.trimmed().startsWith(u'#') || !namesMode(line, mode.name)) continue;
                named = true;
                for (const QRegularExpressionMatch& m : option.globalMatch(line))
                    offered.insert(m.captured(1));
            }
            EXPECT_TRUE(named) << what << ": the mode is not offered";
            offered -= kGlobal;
            QSet<QString> own;
            for (const QCommandLineOption& o : mode.options) own.insert(o.names().constFirst());
            for (const QString& o : own)
                EXPECT_TRUE(offered.contains(o)) << what << " lacks --" << o.toStdString();
            for (const QString& o : offered - own)
                EXPECT_TRUE(false)
                    << what << " offers --" << o.toStdString() << ", which the mode does not take";
        }
    }
}
