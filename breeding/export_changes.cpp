/*
 * Lists what a new breeding file changed, horse by horse, and keeps such lists as CSV files in a
 * history folder. cutRecordingChanges drives it: it takes the old book before the cut replaces the
 * files, reads the new one afterwards, and passes both to compareBooks, whose result goes to
 * writeChangeList. Writer and reader share changeHeadings, so a list reads back only while its
 * heading line equals the one the code would write now. Problems met in reading either book become
 * entries of the list, while a history folder that fails is reported beside the changes.
 */
#include "breeding/export_changes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "breeding/record_reader.h"
#include "breeding/stud_book.h"
#include "dosage/exact_figures.h"
#include "dosage/pedigree_text.h"
#include "shared/csv.h"

namespace {

// The seven ancestors' names in chart order, as the "was" text names them.
const char* const kAncestorNames[7] = {"sire",           "siresSire",    "damSire",
                                       "siresSiresSire", "siresDamSire", "damSiresSire",
                                       "damsDamSire"};

// The columns before the figures. It must grow with the first part of changeHeadings, or
// readChangeList would take the figures from the wrong column.
constexpr int kChangeColumns = 8;

// na and nb are numbers within their own book, so the same number can mean different names in the
// two books; only the bytes can be compared.
bool sameText(const StudBook& a, qint32 na, const StudBook& b, qint32 nb) {
    return a.names().bytes(na) == b.names().bytes(nb);
}

ExportChange entry(const QString& change, const StudBook& book, qsizetype r) {
    ExportChange c;
    c.change = change;
    c.id = book.id(r);
    c.name = book.text(book.name(r));
    c.age = book.text(book.age(r));
    c.sex = book.text(book.sex(r));
    c.sire = book.text(book.line(r)[0]);
    c.damSire = book.text(book.line(r)[2]);
    return c;
}

// The order must follow changeFigureHeadings: eight figures, then the exact di before the exact
// cd, ten texts in all.
QStringList newFoalFigures(const ChefTable& table, const StudBook& book, qsizetype r) {
    const PedigreeView view = pedigreeOf(table, sireLine(book.record(r)));
    QStringList figures;
    for (int k = 0; k < 8; ++k) figures << figureText(view.figures[size_t(k)]);
    const ExactFigures exact = exactFigures(profileOf(view.grid));
    figures << exactText(exact.di) << exactText(exact.cd);
    return figures;
}

// What changed in record b of after against record a of before; empty when nothing did.
QString whatChanged(const StudBook& before, qsizetype a, const StudBook& after, qsizetype b) {
    // Age is not compared, so a horse that differs only in age gives no entry.
    QStringList was;
    if (!sameText(before, before.name(a), after, after.name(b)))
        was << QStringLiteral("name: ") + before.text(before.name(a));
    for (int k = 0; k < 7; ++k) {
        const qint32 old = before.line(a)[size_t(k)];
        if (!sameText(before, old, after, after.line(b)[size_t(k)]))
            was << QLatin1String(kAncestorNames[k]) + QStringLiteral(": ") + before.text(old);
    }
    const QString oldSex = before.text(before.sex(a));
    // Growing up is expected between two exports and not listed: Filly to Mare adds nothing, while
    // Mare to Filly adds "sex: Mare".
    if (!isGrowingUp(oldSex, after.text(after.sex(b)))) was << QStringLiteral("sex: ") + oldSex;
    return was.join(QStringLiteral("; "));
}

// Stable, so that entries with the same ID stay in the order of their book.
void sortById(std::vector<ExportChange>& changes) {
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ExportChange& x, const ExportChange& y) { return x.id < y.id; });
}

// The fields of one CSV line as csvLine writes them; nullopt when a quote is not closed.
std::optional<QStringList> csvFields(const QString& line) {
    // Goes through the line once, with quoted telling whether a comma ends the field or belongs to
    // it. The line "a, ""b""",c gives two fields: a, "b" and then c.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                // Skips the second quote of a doubled pair, which would otherwise be taken as the
                // closing one.
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted) return std::nullopt;
    // No comma follows the last field, so it is added here; an empty line therefore gives one
    // empty field, not none.
    fields << field;
    return fields;
}

}  // namespace

QStringList changeFigureHeadings() {
    return {QStringLiteral("B"),      QStringLiteral("I"),  QStringLiteral("C"),
            QStringLiteral("S"),      QStringLiteral("P"),  QStringLiteral("total"),
            QStringLiteral("cd"),     QStringLiteral("di"), QStringLiteral("diExact"),
            QStringLiteral("cdExact")};
}

QStringList changeHeadings() {
    return QStringList{QStringLiteral("change"),  QStringLiteral("id"),  QStringLiteral("name"),
                       QStringLiteral("age"),     QStringLiteral("sex"), QStringLiteral("sire"),
                       QStringLiteral("damSire"), QStringLiteral("was")} +
           changeFigureHeadings();
}

QStringList changeFields(const ExportChange& c) {
    // An id of 0, as "stopped" entries have, is written as an empty field, which readChangeList
    // accepts for that kind alone.
    QStringList fields{
        c.change, c.id ? QString::number(c.id) : QString(), c.name, c.age, c.sex, c.sire, c.damSire,
        c.was};
    const qsizetype figures = changeFigureHeadings().size();
    // value(k) gives an empty text past the end of the list, so a change without figures still
    // fills all 18 columns that the reader counts.
    for (qsizetype k = 0; k < figures; ++k) fields << c.figures.value(k);
    return fields;
}

bool isGrowingUp(const QString& before, const QString& after) {
    if (before == after) return true;
    // The texts must match exactly, case included; a sex spelled otherwise counts as a change.
    const auto is = [](const QString& text, const char* sex) { return text == QLatin1String(sex); };
    return (is(before, "Filly") && is(after, "Mare")) ||
           (is(before, "Colt") && (is(after, "Horse") || is(after, "Gelding"))) ||
           (is(before, "Horse") && is(after, "Gelding"));
}

std::vector<ExportChange> compareBooks(const StudBook& before, const StudBook& after,
                                       const ChefTable& table) {
    std::vector<ExportChange> added, gone, changed;
    for (qsizetype b = 0; b < after.size(); ++b) {
        if (!after.reachable(b)) continue;
        const qint32 id = after.id(b);
        const qsizetype a = before.find(id);
        if (a < 0) {
            // The old record may exist but have been out of reach of the reading, so calling this
            // horse new would be a guess.
            if (before.problemFor(id)) continue;
            ExportChange c = entry(QStringLiteral("new"), after, b);
            c.figures = newFoalFigures(table, after, b);
            added.push_back(std::move(c));
        } else if (QString was = whatChanged(before, a, after, b); !was.isEmpty()) {
            ExportChange c = entry(QStringLiteral("changed"), after, b);
            c.was = std::move(was);
            changed.push_back(std::move(c));
        }
    }
    for (qsizetype a = 0; a < before.size(); ++a) {
        if (!before.reachable(a)) continue;
        const qint32 id = before.id(a);
        // Horses found in both books were dealt with in the first loop; the problem check mirrors
        // the one there, for a new book that was not read completely.
        if (after.find(id) < 0 && !after.problemFor(id))
            gone.push_back(entry(QStringLiteral("gone"), before, a));
    }
    sortById(added);
    sortById(gone);
    sortById(changed);
    std::vector<ExportChange> all = std::move(added);
    all.insert(all.end(), gone.begin(), gone.end());
    all.insert(all.end(), changed.begin(), changed.end());
    // Added after the sorting, so these entries with ID 0 stay last. They also make the result
    // non-empty, so a list is written even when no horse changed.
    for (const StudBook* book : {&before, &after})
        for (const FileError& e : book->problems()) {
            ExportChange c;
            c.change = QStringLiteral("stopped");
            c.was = e.message();
            all.push_back(std::move(c));
        }
    return all;
}

QString historyDir(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("history"));
}

QString historyFileName(const QString& stamp) {
    QString name = stamp;
    // Letters beyond ASCII go too, although isLetterOrNumber accepts them. "2024-05-01 14:03:22"
    // becomes "2024-05-01 14-03-22"; stamps that differ only in replaced characters share one
    // file, and the later list replaces the earlier.
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.') ||
            c.unicode() > 127)
            c = u'-';
    return name + QStringLiteral(".csv");
}

QString writeChangeList(const QString& dir, const QString& stamp,
                        const std::vector<ExportChange>& changes, int keep) {
    const QString shown = QDir::toNativeSeparators(dir);
    if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir())
        throw FileError(shown, 0, QStringLiteral("a file stands where the history folder goes"));
    if (!QDir().mkpath(dir))
        throw FileError(shown, 0, QStringLiteral("the history folder cannot be made"));
    const QString path = QDir(dir).filePath(historyFileName(stamp));
    QString text = csvLine(changeHeadings());
    for (const ExportChange& c : changes) text += csvLine(changeFields(c));
    // QSaveFile writes to a temporary file that takes the final name only in commit, so a list
    // already under this name survives a failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(
            shown, 0,
            QStringLiteral("the history folder cannot be written: ") + file.errorString());
    // The result needs no check here: commit fails when an earlier write did.
    file.write(text.toUtf8());
    if (!file.commit())
        throw FileError(
            shown, 0,
            QStringLiteral("the history folder cannot be written: ") + file.errorString());
    const QStringList kept = keptChangeLists(dir);
    // The new list is already among these. With keep 50 and 51 lists, only index 50, the oldest
    // name, is removed. keep must be at least 1, or the list just written would go as well.
    for (qsizetype k = keep; k < kept.size(); ++k) QFile::remove(kept[k]);
    return path;
}

QStringList keptChangeLists(const QString& dir) {
    const QDir folder(dir);
    QStringList paths;
    // Every .csv file in the folder counts as a list, so other files with that ending take up
    // places and can be removed by writeChangeList.
    const QStringList names =
        folder.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& name : names) paths << folder.filePath(name);
    return paths;
}

std::vector<ExportChange> readChangeList(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(shown, 0, QStringLiteral("cannot be read: ") + file.errorString());
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The line end after the last line leaves an empty piece in the split; an empty file is left
    // with no lines at all and is refused after the loop.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const QStringList headings = changeHeadings();
    std::vector<ExportChange> changes;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        // Lines end in CRLF and were split at the LF; a CR left on would become part of the last
        // field and make the headings differ.
        if (line.endsWith(u'\r')) line.chop(1);
        const std::optional<QStringList> fields = csvFields(line);
        if (n == 0) {
            // An unclosed quote gives nullopt, which also differs from the headings.
            if (fields != headings)
                throw FileError(shown, 1,
                                QStringLiteral("not a list of changes: the headings differ"));
            continue;
        }
        if (!fields || fields->size() != headings.size())
            throw FileError(shown, n + 1,
                            QStringLiteral("expected %1 fields").arg(headings.size()));
        const QStringList& f = *fields;
        ExportChange c;
        c.change = f[0];
        // An empty id passes only for "stopped" and leaves c.id at 0. For "new" with an empty id,
        // toInt fails, ok stays false and the line is refused.
        bool ok = f[1].isEmpty() && c.change == QLatin1String("stopped");
        if (!ok) c.id = f[1].toInt(&ok);
        const QStringList kinds{QStringLiteral("new"), QStringLiteral("gone"),
                                QStringLiteral("changed"), QStringLiteral("stopped")};
        if (!ok || !kinds.contains(c.change))
            throw FileError(shown, n + 1, QStringLiteral("not a change: \"%1\"").arg(line));
        c.name = f[2];
        c.age = f[3];
        c.sex = f[4];
        c.sire = f[5];
        c.damSire = f[6];
        c.was = f[7];
        // The other kinds have empty figure columns; leaving their list empty makes them equal to
        // the entries that were written.
        if (c.change == QLatin1String("new")) c.figures = f.mid(kChangeColumns);
        changes.push_back(std::move(c));
    }
    if (lines.isEmpty()) throw FileError(shown, 0, QStringLiteral("the file is empty"));
    return changes;
}

RecordedChanges cutRecordingChanges(const DataPaths& paths, const QString& stamp,
                                    const ChefTable& table, const std::function<void()>& cut,
                                    std::shared_ptr<const StudBook> current) {
    bool anyChunk = false;
    for (int k = 0; k < kChunks; ++k) anyChunk = anyChunk || QFileInfo::exists(paths.chunkFile(k));
    std::shared_ptr<const StudBook> before;
    // ChunkStore::cut removes the stamp before it moves chunks, so chunks without one may be a mix
    // and are not compared, even when current is given.
    if (anyChunk && QFileInfo::exists(paths.stampFile()))
        before = current ? std::move(current)
                         : std::make_shared<const StudBook>(StudBook::fromChunks(paths));
    cut();
    RecordedChanges recorded;
    // The cut has succeeded, but compared stays false and book null, as for a first cut.
    if (!before) return recorded;
    recorded.compared = true;
    recorded.book = std::make_shared<const StudBook>(StudBook::fromChunks(paths));
    recorded.changes = compareBooks(*before, *recorded.book, table);
    if (recorded.changes.empty()) return recorded;
    try {
        recorded.listPath = writeChangeList(historyDir(paths.dataDir), stamp, recorded.changes);
    } catch (const FileError& e) {
        recorded.problem = e;
    }
    return recorded;
}
