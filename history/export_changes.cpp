#include "history/export_changes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTime>
#include <algorithm>
#include <cstring>

#include "breeding/chunk_split.h"
#include "breeding/record_end.h"
#include "breeding/record_reader.h"
#include "breeding/stud_book.h"
#include "dosage/exact_figures.h"
#include "dosage/pedigree_text.h"
#include "history/export_comparison.h"
#include "shared/csv.h"
#include "shared/platform.h"
#include "shared/text_files.h"

namespace {

// The seven ancestors' names in chart order, as the "was" text names them.
const char* const kAncestorNames[7] = {"sire",           "siresSire",    "damSire",
                                       "siresSiresSire", "siresDamSire", "damSiresSire",
                                       "damsDamSire"};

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

// What changed in record b of after against record a of before; empty when nothing did.
QString whatChanged(const StudBook& before, qsizetype a, const StudBook& after, qsizetype b) {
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

void sortById(std::vector<ExportChange>& changes) {
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ExportChange& x, const ExportChange& y) { return x.id < y.id; });
}

// The columns of a list line: change, id, then the texts of ChangeList.
constexpr qsizetype kColumns = 2 + ChangeList::kTexts;

// A list's file name taken apart: "BASE (N).csv" is copy N of BASE (N from 2), "BASE.csv"
// copy 1; BASE is a date-time as historyFileName makes it.
struct ListName {
    QString base;
    int copy = 1;
};

std::optional<ListName> listNameOf(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral(
        "^([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}-[0-9]{2}-[0-9]{2})(?: \\(([1-9][0-9]{0,8})\\))?"
        "\\.csv$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch()) return std::nullopt;
    ListName name{match.captured(1)};
    QString stamp = name.base;
    stamp[13] = u':';
    stamp[16] = u':';
    if (!isStampText(stamp)) return std::nullopt;
    if (match.hasCaptured(2)) {
        name.copy = match.captured(2).toInt();
        if (name.copy < 2) return std::nullopt;
    }
    return name;
}

QString listFileName(const QString& base, int copy) {
    return copy == 1 ? base + QStringLiteral(".csv")
                     : QStringLiteral("%1 (%2).csv").arg(base).arg(copy);
}

// The names of the lists in folder, the newest first.
QStringList sortedListNames(const QDir& folder) {
    std::vector<std::pair<ListName, QString>> keyed;
    for (const QString& name :
         folder.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Unsorted))
        if (const std::optional<ListName> list = listNameOf(name)) keyed.emplace_back(*list, name);
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (const int c = x.first.base.compare(y.first.base); c != 0) return c > 0;
        return x.first.copy > y.first.copy;
    });
    QStringList names;
    for (const auto& k : keyed) names << k.second;
    return names;
}

bool nameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A temporary file whose writes go straight to the system, so that a write that falls short
// is told at once, with the system's reason.
class PartFile : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;
    bool openUnbuffered() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

// The system's reason, or what is known when a write only fell short.
QString reason(const QFileDevice& file) {
    return file.error() == QFileDevice::NoError
               ? QStringLiteral("the file could not be written whole")
               : file.errorString();
}

// Writes all of bytes, in chunks; a chunk written in part is followed by the rest, which then
// fails with the system's reason (a full disk, a file-size limit). False when a write failed.
bool writeWhole(QFileDevice& file, const QByteArray& bytes) {
    constexpr qint64 kChunk = 1 << 16;
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written =
            file.write(bytes.constData() + done, std::min(kChunk, bytes.size() - done));
        if (written <= 0) return false;
        done += written;
    }
    return file.flush();
}

// The list as its file holds it.
QByteArray listBytes(const std::vector<ExportChange>& changes) {
    QByteArray bytes = csvLine(changeHeadings()).toUtf8();
    for (const ExportChange& c : changes) bytes += csvLine(changeFields(c)).toUtf8();
    return bytes;
}

// Puts bytes into folder under the first copy of base after the highest kept one that no file
// holds, never over a file. Returns the path; the empty text when another file took the name
// between the look and the move (the caller tries again). Throws FileError naming shown.
QString placeList(const QDir& folder, const QString& base, const QByteArray& bytes,
                  const QString& shown) {
    const auto cannotWrite = [&shown](const QString& why) {
        return FileError(shown, 0, QStringLiteral("the history folder cannot be written: ") + why);
    };
    // Not a list's name, so that no reader takes a half-written list for one.
    PartFile file(folder.filePath(QStringLiteral(".list-XXXXXX.part")));
    if (!file.openUnbuffered()) throw cannotWrite(file.errorString());
    if (!writeWhole(file, bytes)) throw cannotWrite(reason(file));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    int copy = 1;
    for (const QString& name : sortedListNames(folder)) {
        const std::optional<ListName> kept = listNameOf(name);
        if (kept->base == base) copy = std::max(copy, kept->copy + 1);
    }
    QString path = folder.filePath(listFileName(base, copy));
    while (nameTaken(path)) path = folder.filePath(listFileName(base, ++copy));
    // The move replaces no file: a name taken meanwhile makes it fail. It closes the file first,
    // and fails too when the closing does.
    if (file.rename(path)) {
        file.setAutoRemove(false);
        return path;
    }
    if (nameTaken(path)) return QString();
    throw cannotWrite(reason(file));
}

// Appends bytes after their length in 7-bit groups, the lowest first, each but the last with
// its high bit set: one byte for a text of up to 127 bytes.
void appendWithLength(QByteArray& to, QByteArrayView bytes) {
    char length[10];
    int k = 0;
    quint64 n = quint64(bytes.size());
    for (; n >= 0x80; n >>= 7) length[k++] = char(0x80 | (n & 0x7f));
    length[k++] = char(n);
    // Room made, then copied: QByteArray::append costs several times more for short texts.
    const qsizetype at = to.size();
    to.resize(at + k + bytes.size());
    char* into = to.data() + at;
    std::memcpy(into, length, std::size_t(k));
    if (!bytes.isEmpty()) std::memcpy(into + k, bytes.data(), std::size_t(bytes.size()));
}

quint64 lengthAt(const char* text, qint64& pos) {
    quint64 n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(text[pos++]);
        n |= quint64(byte & 0x7f) << shift;
        if (byte < 0x80) return n;
    }
}

std::optional<ChangeType> changeTypeOf(QByteArrayView text) {
    if (text == "new") return ChangeType::New;
    if (text == "gone") return ChangeType::Gone;
    if (text == "changed") return ChangeType::Changed;
    if (text == "stopped") return ChangeType::Stopped;
    return std::nullopt;
}

// The ID a list line's field gives, read as QString::toInt reads its text; the digits the
// writer writes are read without making the text.
std::optional<qint32> idOf(QByteArrayView field) {
    const bool minus = field.startsWith('-');
    const QByteArrayView digits = field.sliced(minus ? 1 : 0);
    if (!digits.isEmpty() && digits.size() <= 9 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        qint32 n = 0;
        for (const char c : digits) n = n * 10 + (c - '0');
        return minus ? -n : n;
    }
    bool ok = false;
    const qint32 id = utf8Text(field).toInt(&ok);
    return ok ? std::optional<qint32>(id) : std::nullopt;
}

}  // namespace

QStringList changeFigureHeadings() {
    return {QStringLiteral("B"),      QStringLiteral("I"),  QStringLiteral("C"),
            QStringLiteral("S"),      QStringLiteral("P"),  QStringLiteral("total"),
            QStringLiteral("cd"),     QStringLiteral("di"), QStringLiteral("diExact"),
            QStringLiteral("cdExact")};
}

QStringList newFoalFigureTexts(const Profile& profile) {
    const DosageFigures shown = shownFigures(dosageFiguresOf(profile));
    QStringList figures;
    for (int k = 0; k < 8; ++k) figures << figureText(shown[size_t(k)]);
    const ExactFigures exact = exactFigures(profile);
    figures << exactText(exact.di) << exactText(exact.cd);
    return figures;
}

QStringList ExportChange::figureTexts() const {
    return profile ? newFoalFigureTexts(*profile) : figures;
}

bool operator==(const ExportChange& a, const ExportChange& b) {
    return a.change == b.change && a.id == b.id && a.name == b.name && a.age == b.age &&
           a.sex == b.sex && a.sire == b.sire && a.damSire == b.damSire && a.was == b.was &&
           a.figureTexts() == b.figureTexts();
}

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
    const QStringList texts = c.figureTexts();
    const qsizetype figures = changeFigureHeadings().size();
    for (qsizetype k = 0; k < figures; ++k) fields << texts.value(k);
    return fields;
}

bool isGrowingUp(const QString& before, const QString& after) {
    if (before == after) return true;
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
            if (before.problemFor(id)) continue;
            ExportChange c = entry(QStringLiteral("new"), after, b);
            c.profile = profileOf(dosageGrid(table, sireLine(after.record(b))));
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
        if (after.find(id) < 0 && !after.problemFor(id))
            gone.push_back(entry(QStringLiteral("gone"), before, a));
    }
    sortById(added);
    sortById(gone);
    sortById(changed);
    std::vector<ExportChange> all = std::move(added);
    all.insert(all.end(), gone.begin(), gone.end());
    all.insert(all.end(), changed.begin(), changed.end());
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
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.') ||
            c.unicode() > 127)
            c = u'-';
    return name + QStringLiteral(".csv");
}

bool isKeptListName(const QString& fileName) { return listNameOf(fileName).has_value(); }

QString writeChangeList(const QString& dir, const QString& stamp,
                        const std::vector<ExportChange>& changes, int keep) {
    const QString shown = QDir::toNativeSeparators(dir);
    // Named otherwise, the list would be none the history keeps.
    if (!isStampText(stamp))
        throw FileError(
            shown, 0, QStringLiteral("no list is named by \"%1\": it is no date-time").arg(stamp));
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        throw FileError(shown, 0,
                        info.isFile()
                            ? QStringLiteral("a file stands where the history folder goes")
                            : QStringLiteral("something that is neither a file nor a folder "
                                             "stands where the history folder goes"));
    if (!QDir().mkpath(dir))
        throw FileError(shown, 0, QStringLiteral("the history folder cannot be made"));
    // A write past a file-size limit then fails with its reason instead of ending the program.
    ignoreFileSizeSignal();
    const QByteArray bytes = listBytes(changes);
    const QDir folder(dir);
    const QString base = historyFileName(stamp).chopped(4);  // ".csv"
    QString path;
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
        if (other == path) continue;
        if (kept < keep)
            ++kept;
        else
            QFile::remove(other);
    }
    return path;
}

QString keepChangeList(const QString& dir, const QString& stamp,
                       const std::vector<ExportChange>& changes, int keep) {
    if (isStampText(stamp) && QFileInfo(dir).isDir()) {
        const QByteArray bytes = listBytes(changes);
        const QDir folder(dir);
        const QString base = historyFileName(stamp).chopped(4);  // ".csv"
        for (const QString& name : sortedListNames(folder)) {
            if (listNameOf(name)->base != base) continue;
            const QString path = folder.filePath(name);
            const QFileInfo info(path);
            if (!info.isFile() || info.size() != bytes.size()) continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes) return path;
        }
    }
    return writeChangeList(dir, stamp, changes, keep);
}

QStringList keptChangeLists(const QString& dir) {
    const QDir folder(dir);
    QStringList paths;
    for (const QString& name : sortedListNames(folder)) paths << folder.filePath(name);
    return paths;
}

QString changeTypeText(ChangeType type) {
    switch (type) {
        case ChangeType::New:
            return QStringLiteral("new");
        case ChangeType::Gone:
            return QStringLiteral("gone");
        case ChangeType::Changed:
            break;
        case ChangeType::Stopped:
            return QStringLiteral("stopped");
    }
    return QStringLiteral("changed");
}

ChangeList::ChangeList(const std::vector<ExportChange>& changes) {
    m_rows.reserve(qsizetype(changes.size()));
    for (const ExportChange& c : changes) append(c);
    squeeze();
}

void ChangeList::appendText(QByteArrayView utf8) { appendWithLength(m_text, utf8); }

void ChangeList::append(const ExportChange& c) {
    const ChangeType type = changeTypeOf(c.change.toLatin1()).value_or(ChangeType::Changed);
    // A stop has no horse: its file line holds no ID.
    m_rows.append(Row{m_text.size(), type == ChangeType::Stopped ? 0 : c.id, type});
    for (const QString* text : {&c.name, &c.age, &c.sex, &c.sire, &c.damSire, &c.was})
        appendText(text->toUtf8());
    if (type == ChangeType::New) {
        const QStringList figures = c.figureTexts();
        for (qsizetype k = 0; k < kTexts - FirstFigure; ++k) appendText(figures.value(k).toUtf8());
    }
}

void ChangeList::squeeze() {
    m_text.squeeze();
    m_rows.squeeze();
}

QByteArrayView ChangeList::bytes(qsizetype i, int t) const {
    const Row& row = m_rows[i];
    if (t >= FirstFigure && row.type != ChangeType::New) return {};
    const char* text = m_text.constData();
    qint64 pos = row.start;
    for (int k = 0;; ++k) {
        const qint64 length = qint64(lengthAt(text, pos));
        if (k == t) return QByteArrayView(text + pos, length);
        pos += length;
    }
}

QString ChangeList::text(qsizetype i, int t) const { return utf8Text(bytes(i, t)); }

ExportChange ChangeList::at(qsizetype i) const {
    ExportChange c;
    c.change = changeTypeText(type(i));
    c.id = id(i);
    QString* texts[] = {&c.name, &c.age, &c.sex, &c.sire, &c.damSire, &c.was};
    for (int t = Name; t < FirstFigure; ++t) *texts[t] = text(i, t);
    if (type(i) == ChangeType::New)
        for (int t = FirstFigure; t < kTexts; ++t) c.figures << text(i, t);
    return c;
}

std::vector<ExportChange> ChangeList::changes() const {
    std::vector<ExportChange> all;
    all.reserve(std::size_t(size()));
    for (qsizetype i = 0; i < size(); ++i) all.push_back(at(i));
    return all;
}

qsizetype ChangeList::memoryBytes() const {
    return qsizetype(sizeof(*this)) + m_text.capacity() +
           m_rows.capacity() * qsizetype(sizeof(Row));
}

ChangeList ChangeList::fromFile(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // A FIFO or a device would never end, or block the read.
    if (info.exists() && !info.isFile())
        throw FileError(shown, 0, QStringLiteral("cannot be read: it is not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(shown, 0, QStringLiteral("cannot be read: ") + file.errorString());
    CsvReader reader(file);
    if (reader.atEnd()) throw FileError(shown, 0, QStringLiteral("the file is empty"));
    const auto fields = [&reader] {
        QStringList all;
        for (qsizetype k = 0; k < reader.fieldCount(); ++k) all << utf8Text(reader.field(k));
        return all;
    };
    ChangeList list;
    for (bool first = true; !reader.atEnd(); first = false) {
        if (!reader.readRecord()) throw FileError(shown, reader.recordLine(), reader.problem());
        if (first) {
            if (fields() != changeHeadings())
                throw FileError(shown, reader.recordLine(),
                                QStringLiteral("not a list of changes: the headings differ"));
            // A list's texts take about its file's bytes: room for them at once (for a large
            // file only a start, the buffer then grows in place), trimmed at the end.
            list.m_text.reserve(qsizetype(std::min<qint64>(file.size(), qint64(64) << 20)));
            continue;
        }
        if (reader.fieldCount() != kColumns)
            throw FileError(shown, reader.recordLine(),
                            QStringLiteral("expected %1 fields").arg(kColumns));
        const std::optional<ChangeType> type = changeTypeOf(reader.field(0));
        std::optional<qint32> id;
        if (reader.field(1).isEmpty() && type == ChangeType::Stopped)
            id = 0;
        else
            id = idOf(reader.field(1));
        if (!id || !type)
            throw FileError(
                shown, reader.recordLine(),
                QStringLiteral("not a change: \"%1\"").arg(csvLine(fields()).chopped(2)));
        list.m_rows.append(Row{list.m_text.size(), *type == ChangeType::Stopped ? 0 : *id, *type});
        const int texts = *type == ChangeType::New ? kTexts : int(FirstFigure);
        for (int t = 0; t < texts; ++t) list.appendText(reader.field(2 + t));
    }
    list.squeeze();
    return list;
}

QStringList changeFields(const ChangeList& list, qsizetype i) {
    QStringList fields;
    fields.reserve(kColumns);
    fields << changeTypeText(list.type(i))
           << (list.type(i) == ChangeType::Stopped ? QString() : QString::number(list.id(i)));
    for (int t = 0; t < ChangeList::kTexts; ++t) fields << list.text(i, t);
    return fields;
}

std::vector<ExportChange> readChangeList(const QString& path) {
    return ChangeList::fromFile(path).changes();
}

bool isStampText(const QString& text) {
    const QString dateFormat = QStringLiteral("yyyy-MM-dd");
    const QString timeFormat = QStringLiteral("hh:mm:ss");
    if (text.size() != 19 || text[10] != u' ') return false;
    const QDate date = QDate::fromString(text.left(10), dateFormat);
    const QTime time = QTime::fromString(text.mid(11), timeFormat);
    return date.isValid() && time.isValid() &&
           date.toString(dateFormat) + u' ' + time.toString(timeFormat) == text;
}

bool holdsEarlierExport(const DataPaths& paths, const QString& stamp,
                        const FileFingerprint& fingerprint) {
    for (int k = 0; k < kChunks; ++k)
        if (!fileExists(paths.chunkFile(k))) return false;
    if (chunksBeingReplaced(paths)) return false;
    try {
        bool closed = false;
        const std::optional<QString> stored = readStoredStamp(paths.stampFile(), &closed);
        if (!stored || !closed || !isStampText(*stored)) return false;
        if (*stored != stamp) return true;
        // The same date-time: only the record tells another file of it from this one. Without
        // one (chunks cut by a version that kept none) the stamp says they are this file's.
        const std::optional<QByteArray> record = readCutRecord(paths);
        const QByteArray own = cutRecordText(stamp, fingerprint);
        const QByteArray ofStamp = own.left(own.indexOf("\r\nsize: ") + 2);
        return record && record->startsWith(ofStamp) && *record != own;
    } catch (const FileError&) {
        return false;
    }
}

bool holdsEarlierExport(const DataPaths& paths, const QString& stamp) {
    try {
        return holdsEarlierExport(paths, stamp, fileFingerprint(paths.breedingFile()));
    } catch (const FileError&) {
        return false;
    }
}

namespace {

ExportChange exportCutShort(const DataPaths& paths) {
    ExportChange c;
    c.change = QStringLiteral("stopped");
    c.was = FileError(paths.breedingFile(), 0, kEndsInsideARecord).message();
    return c;
}

// Keeps the list of the changes found, with the stop of an export cut short.
void keepComparison(RecordedChanges& recorded, const DataPaths& paths, const QString& stamp,
                    std::vector<ExportChange> changes) {
    recorded.compared = true;
    recorded.changes = std::move(changes);
    // An export the game may not have finished: the list says so, beside what it found.
    if (!endsAtRecordEnd(paths.breedingFile())) recorded.changes.push_back(exportCutShort(paths));
    if (recorded.changes.empty()) return;
    try {
        recorded.listPath = keepChangeList(historyDir(paths.dataDir), stamp, recorded.changes);
    } catch (const FileError& e) {
        recorded.problem = e;
    }
}

}  // namespace

ChangeRecording::ChangeRecording(const DataPaths& paths, const QString& stamp,
                                 const ChefTable& table, std::shared_ptr<const StudBook> before,
                                 std::shared_ptr<const StudBook> after)
    : m_paths(paths), m_stamp(stamp) {
    ExportSide earlier;
    earlier.book = std::move(before);
    earlier.fileOf = [paths](int k) { return earlierChunkFile(paths, k); };
    ExportSide now;
    now.book = after;
    m_result.book = std::move(after);
    m_comparison =
        std::make_unique<ExportComparison>(paths, std::move(earlier), std::move(now), table);
}

ChangeRecording::~ChangeRecording() = default;

bool ChangeRecording::advance(qint64 records) {
    if (m_done) return true;
    if (!m_comparison->advance(records)) return false;
    keepComparison(m_result, m_paths, m_stamp, m_comparison->takeChanges());
    // The list is kept (or cannot be): the earlier chunks have done their part.
    removeEarlierChunks(m_paths);
    m_done = true;
    return true;
}

const RecordedChanges& ChangeRecording::finish() {
    while (!advance(qint64(1) << 40)) {
    }
    return m_result;
}

std::unique_ptr<ChangeRecording> pendingChangeRecording(const DataPaths& paths,
                                                        const ChefTable& table) {
    if (!earlierChunksKept(paths) || chunksBeingReplaced(paths)) return nullptr;
    for (int k = 0; k < kChunks; ++k)
        if (!fileExists(paths.chunkFile(k))) return nullptr;
    try {
        bool closed = false;
        const std::optional<QString> stamp = readStoredStamp(paths.stampFile(), &closed);
        if (!stamp || !closed) return nullptr;
        return std::make_unique<ChangeRecording>(paths, *stamp, table);
    } catch (const FileError&) {
        return nullptr;
    }
}

std::unique_ptr<ChangeRecording> cutKeepingEarlier(const DataPaths& paths, const QString& stamp,
                                                   const ChefTable& table,
                                                   const std::function<void(const CutSteps&)>& cut,
                                                   std::shared_ptr<const StudBook> current) {
    bool kept = false;
    bool fromCurrent = false;
    CutSteps steps;
    steps.beforeMoves = [&](const CutState& state) {
        // Made before the chunks it compares are replaced: the list is of the export they hold.
        if (!state.resumed)
            if (std::unique_ptr<ChangeRecording> pending = pendingChangeRecording(paths, table))
                pending->finish();
        kept = state.resumed;
    };
    steps.keepEarlier = [&](const CutState& state) {
        // Decided as the cut decided to cut: for the breeding file as the cut read it.
        kept = holdsEarlierExport(paths, stamp, state.fingerprint);
        fromCurrent = kept && current && !state.waited;
        return kept;
    };
    cut(steps);
    if (!kept || !earlierChunksKept(paths)) return nullptr;
    if (!fromCurrent) return std::make_unique<ChangeRecording>(paths, stamp, table);
    // The windows keep the old book: the new one is read for them, once, and the two compared.
    return std::make_unique<ChangeRecording>(
        paths, stamp, table, std::move(current),
        std::make_shared<const StudBook>(StudBook::fromChunks(paths)));
}

RecordedChanges cutRecordingChanges(const DataPaths& paths, const QString& stamp,
                                    const ChefTable& table,
                                    const std::function<void(const CutSteps&)>& cut,
                                    std::shared_ptr<const StudBook> current) {
    std::unique_ptr<ChangeRecording> recording =
        cutKeepingEarlier(paths, stamp, table, cut, std::move(current));
    if (!recording) return {};
    recording->finish();
    return recording->takeResult();
}
