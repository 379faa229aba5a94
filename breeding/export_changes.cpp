/*
 * Compares the stud book of one breeding-file export with that of the next and keeps the
 * differences as CSV lists in a history folder. cutRecordingChanges drives the work: it takes the
 * old book before the cut, reads the new one after it, hands both to compareBooks and passes what
 * differs to writeChangeList, which also thins out the older lists. readChangeList takes a list
 * back in and depends on the headings and column order the writer uses. Lists have no index: their
 * age is told from their file names alone, so the naming and the sorting must stay in step.
 */
#include "breeding/export_changes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTime>
#include <algorithm>

#include "breeding/chunk_split.h"
#include "breeding/record_reader.h"
#include "breeding/stud_book.h"
#include "dosage/exact_figures.h"
#include "dosage/pedigree_text.h"
#include "shared/csv.h"
#include "shared/text_files.h"

namespace {

// The seven ancestors' names in chart order, as the "was" text names them.
const char* const kAncestorNames[7] = {"sire",           "siresSire",    "damSire",
                                       "siresSiresSire", "siresDamSire", "damSiresSire",
                                       "damsDamSire"};

// The columns before the figures, change to was. changeHeadings and changeFields must keep to this
// number, because readChangeList takes the figures from this index on.
constexpr int kChangeColumns = 8;

// na counts in a's names and nb in b's: a number means nothing in the other book, so the bytes are
// compared.
bool sameText(const StudBook& a, qint32 na, const StudBook& b, qint32 nb) {
    return a.names().bytes(na) == b.names().bytes(nb);
}

// Leaves was and figures empty for the caller to fill. Places 0 and 2 of the line are the sire and
// the damSire, as in kAncestorNames.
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

// Ten texts in the order of changeFigureHeadings. The exact pair goes di before cd, while the
// rounded pair in that heading order goes cd before di.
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
    // Only old values are collected, as the entry's own columns show the new ones: a new name and
    // a new sex give "name: OLD; sex: OLD". Age is not compared, so a horse that has only aged
    // yields the empty text.
    QStringList was;
    if (!sameText(before, before.name(a), after, after.name(b)))
        was << QStringLiteral("name: ") + before.text(before.name(a));
    for (int k = 0; k < 7; ++k) {
        const qint32 old = before.line(a)[size_t(k)];
        if (!sameText(before, old, after, after.line(b)[size_t(k)]))
            was << QLatin1String(kAncestorNames[k]) + QStringLiteral(": ") + before.text(old);
    }
    const QString oldSex = before.text(before.sex(a));
    if (!isGrowingUp(oldSex, after.text(after.sex(b)))) was << QStringLiteral("sex: ") + oldSex;
    return was.join(QStringLiteral("; "));
}

// Stable, so entries with the same ID keep the order of their book.
void sortById(std::vector<ExportChange>& changes) {
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ExportChange& x, const ExportChange& y) { return x.id < y.id; });
}

// A list's file name taken apart: "NAME (N).csv" is copy N of NAME (N from 2), "NAME.csv"
// copy 1.
struct ListName {
    QString base;
    int copy = 1;
};

ListName listNameOf(const QString& fileName) {
    // Nine digits at most keep toInt within range. The first group is greedy, so "A (2) (3)" is
    // copy 3 of "A (2)".
    static const QRegularExpression copyPattern(QStringLiteral("^(.*) \\(([1-9][0-9]{0,8})\\)$"));
    ListName name{fileName.chopped(4)};  // ".csv"
    const QRegularExpressionMatch match = copyPattern.match(name.base);
    // Copy 1 is written without a number, so "A (1)" is no copy of "A": it stays whole as a base
    // of its own.
    if (match.hasMatch() && match.captured(2).toInt() >= 2) {
        name.copy = match.captured(2).toInt();
        name.base = match.captured(1);
    }
    return name;
}

// The reverse of listNameOf. The base comes from historyFileName, which leaves no percent sign in
// it, so the second arg cannot mistake a part of it for a place marker.
QString listFileName(const QString& base, int copy) {
    return copy == 1 ? base + QStringLiteral(".csv")
                     : QStringLiteral("%1 (%2).csv").arg(base).arg(copy);
}

// The names of the lists in folder, the newest first.
QStringList sortedListNames(const QDir& folder) {
    QStringList names = folder.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Unsorted);
    std::vector<std::pair<ListName, QString>> keyed;
    keyed.reserve(std::size_t(names.size()));
    for (const QString& name : names) keyed.emplace_back(listNameOf(name), name);
    // Stamps written year first sort by time as text. Copies compare as numbers: "A (10)" comes
    // before "A (9)", which plain text order would turn round.
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (const int c = x.first.base.compare(y.first.base); c != 0) return c > 0;
        if (x.first.copy != y.first.copy) return x.first.copy > y.first.copy;
        return x.second > y.second;
    });
    names.clear();
    for (const auto& k : keyed) names << k.second;
    return names;
}

// exists() follows a link and is false for one whose target is gone, yet such a link still holds
// the name.
bool nameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Puts bytes into folder under the first copy of base after the highest kept one that no file
// holds, never over a file. Returns the path; the empty text when another file took the name
// between the look and the move (the caller tries again). Throws FileError naming shown.
QString placeList(const QDir& folder, const QString& base, const QByteArray& bytes,
                  const QString& shown) {
    const auto cannotWrite = [&shown](const QString& why) {
        return FileError(shown, 0, QStringLiteral("the history folder cannot be written: ") + why);
    };
    // Not a *.csv name, so that no reader takes a half-written list for one.
    QTemporaryFile file(folder.filePath(QStringLiteral(".list-XXXXXX.part")));
    if (!file.open()) throw cannotWrite(file.errorString());
    // Without the flush, a full disk might show only after the list had its final name.
    if (file.write(bytes) != bytes.size() || !file.flush()) throw cannotWrite(file.errorString());
    // QTemporaryFile makes its file for the owner alone; the finished list is to be readable by
    // others too.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    // Counts on from the highest copy instead of filling a gap: with "A.csv" and "A (3).csv" kept,
    // the next is copy 4, so the latest list still sorts first.
    int copy = 1;
    for (const QString& name : folder.entryList({QStringLiteral("*.csv")}, QDir::Files)) {
        const ListName kept = listNameOf(name);
        if (kept.base == base) copy = std::max(copy, kept.copy + 1);
    }
    // The listing above holds files only, so a folder or a dead link may still stand on the chosen
    // name.
    QString path = folder.filePath(listFileName(base, copy));
    while (nameTaken(path)) path = folder.filePath(listFileName(base, ++copy));
    // The move replaces no file: a name taken meanwhile makes it fail.
    if (file.rename(path)) {
        // The temporary file now goes by the list's name, and its destructor would delete the
        // list.
        file.setAutoRemove(false);
        return path;
    }
    // A name that is there now means a lost race, not a failure to write. Either way the temporary
    // file is removed on return.
    if (nameTaken(path)) return QString();
    throw cannotWrite(file.errorString());
}

}  // namespace

QStringList changeFigureHeadings() {
    return {QStringLiteral("B"),      QStringLiteral("I"),  QStringLiteral("C"),
            QStringLiteral("S"),      QStringLiteral("P"),  QStringLiteral("total"),
            QStringLiteral("cd"),     QStringLiteral("di"), QStringLiteral("diExact"),
            QStringLiteral("cdExact")};
}

// readChangeList asks for exactly these headings, so a column added, renamed or moved here makes
// it refuse the lists already kept.
QStringList changeHeadings() {
    return QStringList{QStringLiteral("change"),  QStringLiteral("id"),  QStringLiteral("name"),
                       QStringLiteral("age"),     QStringLiteral("sex"), QStringLiteral("sire"),
                       QStringLiteral("damSire"), QStringLiteral("was")} +
           changeFigureHeadings();
}

QStringList changeFields(const ExportChange& c) {
    // Every horse's ID is written, 0 too, so that the list reads back.
    const QString id = c.change == QLatin1String("stopped") ? QString() : QString::number(c.id);
    QStringList fields{c.change, id, c.name, c.age, c.sex, c.sire, c.damSire, c.was};
    const qsizetype figures = changeFigureHeadings().size();
    // value() gives an empty text past the end, so entries without figures still fill all 18
    // columns, the number readChangeList expects.
    for (qsizetype k = 0; k < figures; ++k) fields << c.figures.value(k);
    return fields;
}

// Equal texts count as well, so the caller needs no check of its own. The steps go one way: Filly
// to Mare is growing up, Mare to Filly is not and gets reported.
bool isGrowingUp(const QString& before, const QString& after) {
    if (before == after) return true;
    const auto is = [](const QString& text, const char* sex) { return text == QLatin1String(sex); };
    return (is(before, "Filly") && is(after, "Mare")) ||
           (is(before, "Colt") && (is(after, "Horse") || is(after, "Gelding"))) ||
           (is(before, "Horse") && is(after, "Gelding"));
}

// Matches horses by ID. The result holds the new ones, the gone ones and the changed ones, each
// group by ID, and then the problems of before and of after.
std::vector<ExportChange> compareBooks(const StudBook& before, const StudBook& after,
                                       const ChefTable& table) {
    std::vector<ExportChange> added, gone, changed;
    for (qsizetype b = 0; b < after.size(); ++b) {
        if (!after.reachable(b)) continue;
        const qint32 id = after.id(b);
        const qsizetype a = before.find(id);
        if (a < 0) {
            // With a problem noted for this ID, before cannot show that the horse was missing from
            // that export, so it is not called new.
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
        // The same caution the other way round: a horse whose ID has a problem in after is not
        // called gone.
        if (after.find(id) < 0 && !after.problemFor(id))
            gone.push_back(entry(QStringLiteral("gone"), before, a));
    }
    sortById(added);
    sortById(gone);
    sortById(changed);
    std::vector<ExportChange> all = std::move(added);
    all.insert(all.end(), gone.begin(), gone.end());
    all.insert(all.end(), changed.begin(), changed.end());
    // Such an entry has only its kind and the message, in was. A problem found in both books is
    // listed twice.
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

// Colons cannot stand in Windows file names: a time of 12:30:05 becomes 12-30-05. Each character
// is replaced by one, so the names still sort as the stamps do. Stamps that end up alike become
// copies in placeList.
QString historyFileName(const QString& stamp) {
    QString name = stamp;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.') ||
            c.unicode() > 127)
            c = u'-';
    return name + QStringLiteral(".csv");
}

// keep counts the list being written, and every other .csv file in dir counts as a list that may
// be deleted. With keep 3 and four older lists, the two newest of them stay and two go; with keep
// 1 or less only the new one stays.
QString writeChangeList(const QString& dir, const QString& stamp,
                        const std::vector<ExportChange>& changes, int keep) {
    const QString shown = QDir::toNativeSeparators(dir);
    if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir())
        throw FileError(shown, 0, QStringLiteral("a file stands where the history folder goes"));
    if (!QDir().mkpath(dir))
        throw FileError(shown, 0, QStringLiteral("the history folder cannot be made"));
    QString text = csvLine(changeHeadings());
    for (const ExportChange& c : changes) text += csvLine(changeFields(c));
    const QByteArray bytes = text.toUtf8();
    const QDir folder(dir);
    const QString base = historyFileName(stamp).chopped(4);  // ".csv"
    QString path;
    // An empty path means another program took the name first. Each try looks at the folder
    // afresh, and after 100 the error ends the loop.
    for (int attempt = 0; path.isEmpty(); ++attempt) {
        if (attempt == 100)
            throw FileError(shown, 0,
                            QStringLiteral("the history folder cannot be written: no free name "
                                           "for the list"));
        path = placeList(folder, base, bytes, shown);
    }
    // The list just written stays, whatever its date-time: the oldest others go.
    qsizetype kept = 1;
    for (const QString& other : keptChangeLists(dir)) {
        // Both paths are built by filePath from the same dir, so comparing the texts is enough to
        // find the new list.
        if (other == path) continue;
        if (kept < keep)
            ++kept;
        else
            QFile::remove(other);
    }
    return path;
}

QStringList keptChangeLists(const QString& dir) {
    const QDir folder(dir);
    QStringList paths;
    for (const QString& name : sortedListNames(folder)) paths << folder.filePath(name);
    return paths;
}

// All or nothing: the first bad record throws and no part of the list is returned. A list of
// headings alone gives an empty result.
std::vector<ExportChange> readChangeList(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(shown, 0, QStringLiteral("cannot be read: ") + file.errorString());
    CsvReader reader(QString::fromUtf8(file.readAll()));
    if (reader.atEnd()) throw FileError(shown, 0, QStringLiteral("the file is empty"));
    const QStringList headings = changeHeadings();
    const QStringList kinds{QStringLiteral("new"), QStringLiteral("gone"),
                            QStringLiteral("changed"), QStringLiteral("stopped")};
    std::vector<ExportChange> changes;
    for (bool first = true; !reader.atEnd(); first = false) {
        const CsvRecord record = reader.next();
        if (!record.problem.isEmpty()) throw FileError(shown, record.line, record.problem);
        const QStringList& f = record.fields;
        if (first) {
            if (f != headings)
                throw FileError(shown, record.line,
                                QStringLiteral("not a list of changes: the headings differ"));
            continue;
        }
        if (f.size() != headings.size())
            throw FileError(shown, record.line,
                            QStringLiteral("expected %1 fields").arg(headings.size()));
        ExportChange c;
        c.change = f[0];
        // Only a "stopped" entry may lack an ID, as changeFields writes it; c.id then keeps its
        // initial value. For the other kinds an empty ID fails in toInt.
        bool ok = f[1].isEmpty() && c.change == QLatin1String("stopped");
        if (!ok) c.id = f[1].toInt(&ok);
        if (!ok || !kinds.contains(c.change))
            throw FileError(shown, record.line,
                            QStringLiteral("not a change: \"%1\"").arg(csvLine(f).chopped(2)));
        c.name = f[2];
        c.age = f[3];
        c.sex = f[4];
        c.sire = f[5];
        c.damSire = f[6];
        c.was = f[7];
        // The other kinds were written with blank figure columns; dropping them gives back entries
        // without figures, as compareBooks made them.
        if (c.change == QLatin1String("new")) c.figures = f.mid(kChangeColumns);
        changes.push_back(std::move(c));
    }
    return changes;
}

bool isStampText(const QString& text) {
    const QString dateFormat = QStringLiteral("yyyy-MM-dd");
    const QString timeFormat = QStringLiteral("hh:mm:ss");
    // Ten characters of date, a space and eight of time. The size is checked first, so that
    // text[10] exists.
    if (text.size() != 19 || text[10] != u' ') return false;
    const QDate date = QDate::fromString(text.left(10), dateFormat);
    const QTime time = QTime::fromString(text.mid(11), timeFormat);
    // Writing the parsed values out again and comparing lets through only the one exact spelling,
    // whatever else the parser may accept.
    return date.isValid() && time.isValid() &&
           date.toString(dateFormat) + u' ' + time.toString(timeFormat) == text;
}

// True when there is something to compare with: all chunk files present and a closed date-time
// stamp other than the new one. An equal stamp means the same export. A stamp file that cannot be
// read means no comparison, not an error.
bool holdsEarlierExport(const DataPaths& paths, const QString& stamp) {
    for (int k = 0; k < kChunks; ++k)
        if (!fileExists(paths.chunkFile(k))) return false;
    try {
        bool closed = false;
        const std::optional<QString> stored = readStoredStamp(paths.stampFile(), &closed);
        return stored && closed && isStampText(*stored) && *stored != stamp;
    } catch (const FileError&) {
        return false;
    }
}

// current, when given, must be the book of the chunk files as they are before the cut; it saves
// reading them again. Whatever cut throws goes on to the caller, and no list is written then.
RecordedChanges cutRecordingChanges(const DataPaths& paths, const QString& stamp,
                                    const ChefTable& table, const std::function<void()>& cut,
                                    std::shared_ptr<const StudBook> current) {
    std::shared_ptr<const StudBook> before;
    // This has to come before cut(), which puts the new export's chunk files in the place of the
    // old.
    if (holdsEarlierExport(paths, stamp))
        before = current ? std::move(current)
                         : std::make_shared<const StudBook>(StudBook::fromChunks(paths));
    cut();
    RecordedChanges recorded;
    if (!before) return recorded;
    // Set even when nothing turns out to differ, so that the caller can tell "no changes" from
    // "not compared". No list is written for an empty result.
    recorded.compared = true;
    recorded.book = std::make_shared<const StudBook>(StudBook::fromChunks(paths));
    recorded.changes = compareBooks(*before, *recorded.book, table);
    if (recorded.changes.empty()) return recorded;
    try {
        recorded.listPath = writeChangeList(historyDir(paths.dataDir), stamp, recorded.changes);
    } catch (const FileError& e) {
        // The cut is already done, so a list that cannot be written must not make it look failed:
        // the error goes back beside the book and the changes.
        recorded.problem = e;
    }
    return recorded;
}
