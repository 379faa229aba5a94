// The mode of the export history: changes (what the latest breeding files brought), read from
// the lists the program keeps in the data folder.

#include <QDir>
#include <QFileInfo>

#include "breeding/export_changes.h"
#include "cli/horse_source.h"
#include "cli/mode.h"
#include "cli/output.h"
#include "shared/number_text.h"

namespace {

// Both changesMode, which registers the option, and exportNumber, which looks it up, call this
// function, so the name is spelled in one place. The parser matches by name, so a fresh object for
// each call works.
QCommandLineOption exportOption() {
    return QCommandLineOption(QStringLiteral("export"),
                              QStringLiteral("The Nth latest export's list (1, the latest)."),
                              QStringLiteral("N"));
}

// Gives the place of the wanted list, counted from 1. Without --export it is 1; text that is no
// whole number, and 0 or less, end the run as a usage error.
int exportNumber(const ModeRun& run) {
    if (!run.parser.isSet(exportOption())) return 1;
    const QString text = run.parser.value(exportOption());
    const std::optional<qint32> n = wholeNumber(text);
    if (!n || *n < 1)
        throw UsageError{QStringLiteral("--export is a whole number from 1 up: \"%1\"").arg(text)};
    return *n;
}

}  // namespace

CommandLineMode changesMode() {
    return {QStringLiteral("changes"),
            {},
            QStringLiteral("What the latest breeding file brought: new, gone and changed horses."),
            {exportOption(), csvOption()},
            [](const ModeRun& run) {
                // Settled before the folder is looked at, so a bad number is reported without
                // lines about files.
                const int wanted = exportNumber(run);
                const QString dir = historyDir(run.paths.dataDir);
                // Counts only lists that could be read. If the first of three is damaged, --export
                // 2 shows the third.
                int readable = 0;
                for (const QString& path : keptChangeLists(dir)) {
                    std::vector<ExportChange> changes;
                    try {
                        changes = readChangeList(path);
                    } catch (const FileError& e) {
                        run.err << problemLine(e);
                        // An unreadable list costs one line on the error stream and takes no
                        // number; the run can still end with kShown.
                        continue;
                    }
                    // The count goes up before the comparison: with wanted 2, the first readable
                    // list gives 1 < 2 and is passed over, the second gives 2 and is shown.
                    if (++readable < wanted) continue;
                    if (run.parser.isSet(csvOption())) {
                        run.out << csvLine(changeHeadings());
                        for (const ExportChange& c : changes) run.out << csvLine(changeFields(c));
                        return int(kShown);
                    }
                    // The places follow the order of kinds below and of %2 to %4 in the summary;
                    // change all three together.
                    int counts[3] = {0, 0, 0};
                    std::vector<QStringList> rows;
                    for (const ExportChange& c : changes) {
                        const QStringList kinds{QStringLiteral("new"), QStringLiteral("gone"),
                                                QStringLiteral("changed")};
                        // A row whose change is none of the three words is still listed, but adds
                        // to no count.
                        if (const qsizetype k = kinds.indexOf(c.change); k >= 0) ++counts[k];
                        rows.push_back(changeFields(c));
                    }
                    run.out << QStringLiteral("Export of %1: %2 new, %3 gone, %4 changed\n")
                                   .arg(QFileInfo(path).completeBaseName())
                                   .arg(counts[0])
                                   .arg(counts[1])
                                   .arg(counts[2]);
                    run.out << alignedTable(changeHeadings(), rows);
                    return int(kShown);
                }
                // Reached when the lists ran out before the wanted one. With two readable lists
                // and --export 5 the message ends in "no export 5". Standard output stays empty.
                if (readable == 0)
                    run.err << "quorvane: no list of changes is kept in "
                            << QDir::toNativeSeparators(dir) << '\n';
                else
                    run.err << "quorvane: " << readable << (readable == 1 ? " list" : " lists")
                            << " of changes kept in " << QDir::toNativeSeparators(dir)
                            << ", no export " << wanted << '\n';
                return int(kNothingFound);
            }};
}
