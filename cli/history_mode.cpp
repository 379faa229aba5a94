// The mode of the export history: changes (what the latest breeding files brought), read from
// the lists the program keeps in the data folder.

#include <QDir>
#include <QFileInfo>

#include "cli/mode.h"
#include "cli/output.h"
#include "history/export_changes.h"
#include "shared/number_text.h"
#include "shared/text_files.h"

namespace {

// The parser looks an option up by its name, so the option built anew for each isSet or value call
// finds what was given to the one that changesMode lists.
QCommandLineOption exportOption() {
    return QCommandLineOption(QStringLiteral("export"),
                              QStringLiteral("The Nth latest export's list (1, the latest)."),
                              QStringLiteral("N"));
}

// Without the option the number is 1, the latest export. Zero, a negative number or other text
// ends as a UsageError, so the caller can rely on at least 1; the upper limit is its own check,
// since only it knows how many lists are kept.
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
                const int wanted = exportNumber(run);
                const QString dir = historyDir(run.paths.dataDir);
                // A folder of lists that cannot be read is no folder without lists.
                requireReadableFolder(dir);
                // Every kept list counts, readable or not; only the one shown is read.
                const QStringList lists = keptChangeLists(dir);
                // Keeps the index below in range. With three lists kept, --export 3 passes and
                // --export 4 ends here; with none, even the default 1 does.
                if (wanted > lists.size()) {
                    if (lists.isEmpty())
                        run.err << "quorvane: no list of changes is kept in "
                                << QDir::toNativeSeparators(dir) << '\n';
                    else
                        run.err << "quorvane: " << lists.size()
                                << (lists.size() == 1 ? " list" : " lists")
                                << " of changes kept in " << QDir::toNativeSeparators(dir)
                                << ", no export " << wanted << '\n';
                    return int(kNothingFound);
                }
                // This counts on the latest list coming first: --export 2 takes lists[1].
                const QString& path = lists[wanted - 1];
                const ChangeList list = ChangeList::fromFile(path);
                // The CSV holds the fields as changeFields gives them, without the tableCell step
                // or the summary line of the table. Its heading is written even when the list is
                // empty.
                if (run.parser.isSet(csvOption())) {
                    run.out << csvLine(changeHeadings());
                    for (qsizetype i = 0; i < list.size(); ++i)
                        run.out << csvLine(changeFields(list, i));
                    return int(kShown);
                }
                // The change type is itself the index, so New, Gone and Changed must keep the
                // values 0 to 2. Stopped would have no place here and is skipped, but still gets
                // its row in the table: five entries with one Stopped among them add up to four in
                // the summary.
                qsizetype counts[3] = {0, 0, 0};
                for (qsizetype i = 0; i < list.size(); ++i)
                    if (list.type(i) != ChangeType::Stopped) ++counts[int(list.type(i))];
                run.out << QStringLiteral("Export of %1: %2 new, %3 gone, %4 changed\n")
                               .arg(QFileInfo(path).completeBaseName())
                               .arg(counts[int(ChangeType::New)])
                               .arg(counts[int(ChangeType::Gone)])
                               .arg(counts[int(ChangeType::Changed)]);
                writeAlignedTable(run.out, changeHeadings(), list.size(), [&list](qsizetype i) {
                    QStringList cells = changeFields(list, i);
                    for (QString& cell : cells) cell = tableCell(cell);
                    return cells;
                });
                return int(kShown);
            },
            {},
            QStringLiteral("quorvane changes --export 2 --csv")};
}
