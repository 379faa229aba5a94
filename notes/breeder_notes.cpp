#include "notes/breeder_notes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <cmath>

#include "shared/json_keys.h"
#include "shared/number_text.h"
#include "shared/text_files.h"
#include "shared/whole_file.h"

namespace {

const QString kFileName = QStringLiteral("Quorvane.notes");
const QString kVersionKey = QStringLiteral("version");
const QString kMyMaresKey = QStringLiteral("myMares");
const QString kBandsKey = QStringLiteral("bands");
const QString kBooksKey = QStringLiteral("books");
const QString kHorsesKey = QStringLiteral("horses");
const QString kStallionsKey = QStringLiteral("stallions");
const QString kNameKey = QStringLiteral("name");
const QString kLeftOutKey = QStringLiteral("leftOut");
const QString kMustBreedKey = QStringLiteral("mustBreed");
const QString kPinKey = QStringLiteral("pin");
const QString kNoteKey = QStringLiteral("note");
const QString kShowChangesKey = QStringLiteral("showAfterEachExport");

// "KEY" > "KEY" ...
QString shownKeys(const QStringList& keys) {
    QStringList shown;
    for (const QString& key : keys) shown << QLatin1Char('"') + key + QLatin1Char('"');
    return shown.join(QStringLiteral(" > "));
}

// The bytes of the notes file at path, read only when it is a regular file of at most
// BreederNotes::kMostBytes.
QByteArray notesFileBytes(const QString& path) {
    // A FIFO would hold the open until a writer came; a device may never end.
    requireRegularFile(path);
    const qint64 size = QFileInfo(path).size();
    if (size > BreederNotes::kMostBytes)
        throw FileError(path, 0,
                        QStringLiteral("the notes file is %1 bytes, more than the %2 (16 MiB) it "
                                       "may hold")
                            .arg(size)
                            .arg(BreederNotes::kMostBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, 0, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    const QByteArray bytes = file.read(BreederNotes::kMostBytes + 1);
    if (bytes.size() > BreederNotes::kMostBytes)
        throw FileError(path, 0, QStringLiteral("the notes file is more than 16 MiB"));
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, 0, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    return bytes;
}

// Two keys of "horses" that are the same number: the second in the text is named, with its line.
[[noreturn]] void failTwice(const QByteArray& bytes, const QString& path, qint32 id) {
    std::vector<std::pair<QString, qint64>> same;
    for (const auto& key : jsonKeysOf(bytes, {kHorsesKey}))
        if (wholeNumber(key.first) == id) same.push_back(key);
    const std::pair<QString, qint64> first =
        same.empty() ? std::pair<QString, qint64>() : same.front();
    const std::pair<QString, qint64> second = same.size() < 2 ? first : same[1];
    throw FileError(path, second.second,
                    QStringLiteral("at %1: the horse ID %2 is given twice (first as \"%3\" on "
                                   "line %4), and only one of the two could be kept")
                        .arg(shownKeys({kHorsesKey, second.first}))
                        .arg(id)
                        .arg(first.first)
                        .arg(first.second));
}

// Reads one document, naming the place of a wrong value: the keys that lead to it, and the line
// where the deepest of them that the text shows stands.
class Reader {
public:
    Reader(const QByteArray& bytes, const QString& path) : m_bytes(bytes), m_path(path) {}

    [[noreturn]] void fail(const QStringList& keys, const QString& problem) const {
        throw FileError(m_path, lineOf(keys),
                        QStringLiteral("at %1: %2").arg(shownKeys(keys), problem));
    }

    QJsonObject object(const QJsonValue& value, const QStringList& keys) const {
        if (!value.isObject()) fail(keys, QStringLiteral("an object {...} is expected"));
        return value.toObject();
    }
    // The value of key in the entry at keys.
    bool boolean(const QJsonValue& value, const QStringList& keys, const QString& key) const {
        if (!value.isBool())
            fail(keys + QStringList{key}, QStringLiteral("true or false is expected"));
        return value.toBool();
    }
    QString text(const QJsonValue& value, const QStringList& keys, const QString& key) const {
        if (!value.isString())
            fail(keys + QStringList{key}, QStringLiteral("a text \"...\" is expected"));
        return value.toString();
    }
    // A whole number from lowest up that fits in 32 bits.
    qint32 number(const QJsonValue& value, qint32 lowest, const QStringList& keys) const {
        const double d = value.toDouble(std::nan(""));
        if (!value.isDouble() || std::floor(d) != d || d < lowest || d > 2147483647.0)
            fail(keys, QStringLiteral("a whole number from %1 up is expected").arg(lowest));
        return qint32(d);
    }

    // The line of the key at keys.
    qint64 lineOf(const QStringList& keys) const { return jsonLineOf(m_bytes, keys); }

private:
    const QByteArray& m_bytes;
    const QString& m_path;
};

// The note of one horse's or stallion's entry at keys: leftOut and note, which both have; what
// only the one has through more (true when it took the key); any other key kept as it stands.
template <class Note, class More>
Note readNote(const Reader& reader, const QJsonObject& entry, const QStringList& keys, More more) {
    Note note;
    for (auto field = entry.begin(); field != entry.end(); ++field) {
        const QString key = field.key();
        const QJsonValue value = *field;
        if (key == kLeftOutKey)
            note.leftOut = reader.boolean(value, keys, key);
        else if (key == kNoteKey)
            note.note = reader.text(value, keys, key);
        else if (!more(note, key, value))
            note.other.insert(key, value);
    }
    return note;
}

// The keys of entry that this program does not know.
QJsonObject otherKeys(QJsonObject entry, std::initializer_list<QString> known) {
    for (const QString& key : known) entry.remove(key);
    return entry;
}

// The keys written for a horse and for a stallion: the keys of their other that bear these names
// are not written again.
const std::initializer_list<QString> kHorseKeys{kNameKey, kLeftOutKey, kMustBreedKey, kPinKey,
                                                kNoteKey};
const std::initializer_list<QString> kStallionKeys{kLeftOutKey, kNoteKey};

const char kHex[] = "0123456789abcdef";

void appendUnitEscape(QByteArray& out, char16_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// c, a quote, a backslash or a control character, as JSON escapes it.
void appendEscaped(QByteArray& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            appendUnitEscape(out, char16_t(c));
    }
}

// text as a JSON string in UTF-8: quotes, backslashes and control characters escaped, and a
// surrogate that is not one of a pair (text that is not valid UTF-16) as its \u escape, so that
// it reads back the same.
void appendString(QByteArray& out, const QString& text) {
    out += '"';
    qsizetype run = 0;  // the start of the characters not yet written
    const auto flush = [&](qsizetype end) {
        if (end > run) out += QStringView(text).mid(run, end - run).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(unit)) {
            flush(i);
            appendUnitEscape(out, unit);
            run = i + 1;
        } else if (unit < 0x20 || unit == u'"' || unit == u'\\') {
            flush(i);
            appendEscaped(out, char(unit));
            run = i + 1;
        }
    }
    flush(text.size());
    out += '"';
}

// A value of a key this program does not know, as QJsonDocument writes it; the lines after the
// first indented by indent.
QByteArray valueText(const QJsonValue& value, const QByteArray& indent) {
    if (value.isObject() || value.isArray()) {
        QByteArray text = value.isObject()
                              ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented)
                              : QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented);
        text.chop(1);  // the last line's end
        return text.replace("\n", "\n" + indent);
    }
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// The fields of one entry, written on one line: "key": value, ...
class Fields {
public:
    explicit Fields(QByteArray& out) : m_out(out) {}
    void string(const QString& key, const QString& value) {
        next(key);
        appendString(m_out, value);
    }
    void literal(const QString& key, const char* value) {
        next(key);
        m_out += value;
    }
    // The keys of other but those written already, which a file must not give twice.
    void others(const QJsonObject& other, std::initializer_list<QString> written) {
        for (auto it = other.begin(); it != other.end(); ++it) {
            if (std::find(written.begin(), written.end(), it.key()) != written.end()) continue;
            next(it.key());
            const QByteArray compact =
                QJsonDocument(QJsonArray{*it}).toJson(QJsonDocument::Compact);
            m_out += compact.mid(1, compact.size() - 2);
        }
    }

private:
    void next(const QString& key) {
        if (m_any) m_out += ", ";
        m_any = true;
        appendString(m_out, key);
        m_out += ": ";
    }
    QByteArray& m_out;
    bool m_any = false;
};

}  // namespace

QString HorseNote::shownNote(const QString& currentName) const {
    if (!renamed(currentName)) return note;
    const QString was = QStringLiteral("was %1").arg(name);
    return note.isEmpty() ? was : was + QStringLiteral(": ") + note;
}

QString HorseNote::marksText() const {
    QStringList marks;
    if (leftOut) marks << QStringLiteral("left out");
    if (mustBreed) marks << QStringLiteral("must breed");
    if (!pin.isEmpty()) marks << QStringLiteral("pin %1").arg(pin);
    return marks.join(QStringLiteral(", "));
}

QString BreederNotes::fileIn(const QString& dataDir) { return QDir(dataDir).filePath(kFileName); }

BreederNotes::BreederNotes(QString path) : m_path(std::move(path)) {}

BreederNotes BreederNotes::read(const QString& path) {
    tidyAfterKilledWrite(path);
    return readNow(path);
}

BreederNotes BreederNotes::readNow(const QString& path) {
    BreederNotes blank(path);
    // Taken before the bytes: a change while they are read makes the next change read again.
    blank.m_stamp = fileStampOf(path);
    if (!blank.m_stamp.exists) return blank;
    blank.m_found = true;
    try {
        BreederNotes notes = parse(notesFileBytes(path), path);
        notes.m_found = true;
        notes.m_stamp = blank.m_stamp;
        return notes;
    } catch (const FileError& e) {
        blank.m_problem = e;
        return blank;
    }
}

BreederNotes BreederNotes::parse(const QByteArray& bytes, const QString& path) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw FileError(path, bytes.left(error.offset).count('\n') + 1,
                        QStringLiteral("not JSON: %1").arg(error.errorString()));
    if (!document.isObject())
        throw FileError(path, 1, QStringLiteral("the notes are not one JSON object {...}"));
    const Reader reader(bytes, path);
    if (const std::optional<JsonPlace> repeated = firstRepeatedJsonKey(bytes))
        throw FileError(path, repeated->line,
                        QStringLiteral("at %1: the key is given twice, and only one of the two "
                                       "could be kept")
                            .arg(shownKeys(repeated->keys)));
    const QJsonObject root = document.object();
    BreederNotes notes(path);
    notes.m_other = otherKeys(root, {kVersionKey, kMyMaresKey, kBandsKey, kBooksKey, kHorsesKey,
                                     kStallionsKey, kShowChangesKey});

    if (root.contains(kVersionKey)) {
        const qint32 version = reader.number(root.value(kVersionKey), 1, {kVersionKey});
        if (version > kVersion)
            reader.fail({kVersionKey},
                        QStringLiteral("version %1 is newer than this program reads (%2)")
                            .arg(version)
                            .arg(kVersion));
    }
    if (root.contains(kShowChangesKey))
        notes.m_showAfterEachExport =
            reader.boolean(root.value(kShowChangesKey), {}, kShowChangesKey);
    if (root.contains(kMyMaresKey)) {
        const QJsonValue mares = root.value(kMyMaresKey);
        if (!mares.isArray())
            reader.fail({kMyMaresKey}, QStringLiteral("a list [...] is expected"));
        const QJsonArray list = mares.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            notes.m_myMares.push_back(
                reader.number(list[i], 1, {kMyMaresKey, QStringLiteral("entry %1").arg(i + 1)}));
    }
    if (root.contains(kBandsKey)) {
        const QJsonValue bands = root.value(kBandsKey);
        if (!bands.isArray()) reader.fail({kBandsKey}, QStringLiteral("a list [...] is expected"));
        const QJsonArray list = bands.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QStringList keys{kBandsKey, QStringLiteral("entry %1").arg(i + 1)};
            if (!list[i].isString())
                reader.fail(keys, QStringLiteral("a band \"DI:lo-hi,CD:lo-hi\" is expected"));
            const BandParse band = parseBand(list[i].toString());
            if (!band.error.isEmpty()) reader.fail(keys, band.error);
            notes.m_bands.push_back(band.band);
        }
    }
    if (root.contains(kBooksKey)) {
        const QJsonObject books = reader.object(root.value(kBooksKey), {kBooksKey});
        for (auto it = books.begin(); it != books.end(); ++it)
            notes.m_books.insert(it.key(), reader.number(it.value(), 0, {kBooksKey, it.key()}));
    }
    if (root.contains(kHorsesKey)) {
        const QJsonObject horses = reader.object(root.value(kHorsesKey), {kHorsesKey});
        for (auto it = horses.begin(); it != horses.end(); ++it) {
            const QStringList keys{kHorsesKey, it.key()};
            const std::optional<qint32> id = wholeNumber(it.key());
            if (!id || *id < 1) reader.fail(keys, QStringLiteral("the key is not a horse ID"));
            if (notes.m_horses.count(*id)) failTwice(bytes, path, *id);
            notes.m_horses[*id] = readNote<HorseNote>(
                reader, reader.object(it.value(), keys), keys,
                [&](HorseNote& note, const QString& key, const QJsonValue& value) {
                    if (key == kNameKey)
                        note.name = reader.text(value, keys, key);
                    else if (key == kMustBreedKey)
                        note.mustBreed = reader.boolean(value, keys, key);
                    else if (key == kPinKey)
                        note.pin = reader.text(value, keys, key);
                    else
                        return false;
                    return true;
                });
        }
    }
    if (root.contains(kStallionsKey)) {
        const QJsonObject stallions = reader.object(root.value(kStallionsKey), {kStallionsKey});
        for (auto it = stallions.begin(); it != stallions.end(); ++it) {
            const QStringList keys{kStallionsKey, it.key()};
            notes.m_stallions.insert(
                it.key(), readNote<StallionNote>(reader, reader.object(it.value(), keys), keys,
                                                 [](StallionNote&, const QString&,
                                                    const QJsonValue&) { return false; }));
        }
    }
    return notes;
}

QByteArray BreederNotes::toJson() const {
    // Written by hand, in a fixed order (version first, horses by ID) with one line for each
    // horse and stallion, so that a person can read and mend the file; the keys this program does
    // not know are written by QJsonDocument.
    QByteArray out;
    out.reserve(qsizetype(64 + m_horses.size() * 120));
    out += "{\n    \"version\": " + QByteArray::number(kVersion) + ",\n    \"myMares\": [";
    for (size_t i = 0; i < m_myMares.size(); ++i)
        out += (i ? ", " : "") + QByteArray::number(m_myMares[i]);
    out += "],\n    \"bands\": [";
    for (size_t i = 0; i < m_bands.size(); ++i) {
        if (i) out += ", ";
        appendString(out, bandSpec(m_bands[i]));
    }
    out += "],\n    \"books\": {";
    for (auto it = m_books.cbegin(); it != m_books.cend(); ++it) {
        out += it == m_books.cbegin() ? "\n        " : ",\n        ";
        appendString(out, it.key());
        out += ": " + QByteArray::number(it.value());
    }
    out += m_books.isEmpty() ? "}" : "\n    }";
    // A key left out means false, no pin or no note: only what is set is written.
    out += ",\n    \"horses\": {";
    bool firstHorse = true;
    for (const auto& [id, note] : m_horses) {
        out += firstHorse ? "\n        \"" : ",\n        \"";
        firstHorse = false;
        out += QByteArray::number(id) + "\": {";
        Fields fields(out);
        if (!note.name.isEmpty()) fields.string(kNameKey, note.name);
        if (note.leftOut) fields.literal(kLeftOutKey, "true");
        if (note.mustBreed) fields.literal(kMustBreedKey, "true");
        if (!note.pin.isEmpty()) fields.string(kPinKey, note.pin);
        if (!note.note.isEmpty()) fields.string(kNoteKey, note.note);
        fields.others(note.other, kHorseKeys);
        out += '}';
    }
    out += m_horses.empty() ? "}" : "\n    }";
    out += ",\n    \"stallions\": {";
    for (auto it = m_stallions.cbegin(); it != m_stallions.cend(); ++it) {
        out += it == m_stallions.cbegin() ? "\n        " : ",\n        ";
        appendString(out, it.key());
        out += ": {";
        Fields fields(out);
        if (it->leftOut) fields.literal(kLeftOutKey, "true");
        if (!it->note.isEmpty()) fields.string(kNoteKey, it->note);
        fields.others(it->other, kStallionKeys);
        out += '}';
    }
    out += m_stallions.isEmpty() ? "}" : "\n    }";
    if (m_showAfterEachExport) {
        out += ",\n    ";
        appendString(out, kShowChangesKey);
        out += *m_showAfterEachExport ? ": true" : ": false";
    }
    for (auto it = m_other.begin(); it != m_other.end(); ++it) {
        out += ",\n    ";
        appendString(out, it.key());
        out += ": " + valueText(*it, "    ");
    }
    out += "\n}\n";
    return out;
}

HorseNote BreederNotes::horse(qint32 id) const {
    const auto it = m_horses.find(id);
    return it == m_horses.end() ? HorseNote() : it->second;
}

HorseNote BreederNotes::heldFor(qint32 id, const QString& name) const {
    const auto it = m_horses.find(id);
    if (it == m_horses.end() || it->second.renamed(name)) return HorseNote();
    return it->second;
}

StallionNote BreederNotes::stallion(const QString& name) const { return m_stallions.value(name); }

template <class Change>
QString BreederNotes::change(Change apply, const NoteChange& what) {
    // Reading the file again, or going back after a failed write, keeps who is told of changes.
    const std::function<void(const NoteChange&)> told = m_changed;
    const QString problem = changeNow(apply);
    m_changed = told;
    if (problem.isEmpty() && m_changed) m_changed(what);
    return problem;
}

template <class Change>
QString BreederNotes::changeNow(Change apply) {
    if (m_path.isEmpty()) {
        apply();
        return QString();
    }
    // While the file that could not be read stays as it was, nothing beside it is touched.
    if (m_problem && fileStampOf(m_path) == m_stamp) return readOnlyMessage();
    NotesWriteLock lock(m_path);
    if (!lock.problem().isEmpty()) return lock.problem();
    followFile();
    if (m_problem) return readOnlyMessage();
    BreederNotes before = *this;
    apply();
    const QString error = write(lock);
    if (!error.isEmpty()) {
        *this = std::move(before);
        return error;
    }
    m_found = true;
    m_stamp = fileStampOf(m_path);
    return QString();
}

void BreederNotes::followFile() {
    if (fileStampOf(m_path) == m_stamp) return;
    BreederNotes now = readNow(m_path);
    if (!now.m_problem) {
        *this = std::move(now);
        return;
    }
    // The notes shown stay as last read; none of them is written over the file.
    m_problem = std::move(now.m_problem);
    m_stamp = now.m_stamp;
    m_found = true;
}

QString BreederNotes::readOnlyMessage() const {
    return QStringLiteral("The notes are read-only until the file is mended or removed: %1")
        .arg(m_problem->message());
}

namespace {

// A problem of the backup, which its name alone does not tell.
FileError backupError(const FileError& e) {
    return FileError(e.path(), e.line(),
                     e.problem() + QStringLiteral("; the notes were not changed"));
}

// What a backup held before it was written, to put back when the notes then cannot take their
// new place.
struct BackupBefore {
    bool existed = false;
    std::optional<QByteArray> bytes;  // none when it could not be kept
};

BackupBefore backupBefore(const QString& backup) {
    BackupBefore before;
    const QFileInfo info(backup);
    before.existed = info.exists();
    QFile file(backup);
    if (info.isFile() && info.size() <= BreederNotes::kMostBytes &&
        file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) before.bytes = std::move(bytes);
    }
    return before;
}

void putBack(const QString& backup, const BackupBefore& before) {
    try {
        if (before.bytes)
            writeWholeFile(backup, *before.bytes);
        else if (!before.existed)
            QFile::remove(backup);
    } catch (const FileError&) {
        // The change is refused all the same; its own message says why.
    }
}

}  // namespace

QString BreederNotes::write(NotesWriteLock& lock) const {
    const QByteArray bytes = toJson();
    if (bytes.size() > kMostBytes)
        return FileError(m_path, 0,
                         QStringLiteral("cannot be written: the notes would be %1 bytes, more "
                                        "than the %2 (16 MiB) the file may hold")
                             .arg(bytes.size())
                             .arg(kMostBytes))
            .message();
    const QString backup = m_path + QStringLiteral(".bak");
    try {
        requireWritableTarget(m_path);
        // The file before this change is kept beside it. Both new files are written whole before
        // either takes its place, so that a refused change leaves both files as they were; should
        // the notes then not take their place, the backup before is put back.
        std::optional<QByteArray> replaced;
        BackupBefore kept;
        if (fileStampOf(m_path).exists) {
            replaced = notesFileBytes(m_path);
            try {
                requireWritableTarget(backup);
            } catch (const FileError& e) {
                throw backupError(e);
            }
            kept = backupBefore(backup);
        }
        lock.writing();
        QSaveFile notes(m_path);
        openWholeFile(notes);
        writeAll(notes, bytes);
        flushWholeFile(notes);
        if (replaced) {
            try {
                QSaveFile file(backup);
                openWholeFile(file);
                writeAll(file, *replaced);
                flushWholeFile(file);
                commitWholeFile(file);
            } catch (const FileError& e) {
                throw backupError(e);
            }
        }
        try {
            commitWholeFile(notes);
        } catch (const FileError&) {
            if (replaced) putBack(backup, kept);
            throw;
        }
        lock.written();
    } catch (const FileError& e) {
        return e.message();
    }
    return QString();
}

QString BreederNotes::setMyMares(const std::vector<qint32>& ids) {
    return change([&] { m_myMares = ids; }, {});
}

QString BreederNotes::setShowAfterEachExport(bool show) {
    return change([&] { m_showAfterEachExport = show; }, {});
}

QString BreederNotes::setBands(const std::vector<Band>& bands) {
    return change([&] { m_bands = bands; }, {});
}

QString BreederNotes::setBooks(const QMap<QString, int>& books) {
    return change([&] { m_books = books; }, {});
}

QString BreederNotes::setHorse(qint32 id, const HorseNote& note) {
    return change(
        [&] {
            if (note.blank() && note.other.isEmpty())
                m_horses.erase(id);
            else
                m_horses[id] = note;
        },
        {id, QString()});
}

QString BreederNotes::setStallion(const QString& name, const StallionNote& note) {
    return change(
        [&] {
            if (note.blank() && note.other.isEmpty())
                m_stallions.remove(name);
            else
                m_stallions.insert(name, note);
        },
        {0, name});
}

QString BreederNotes::removeHorse(qint32 id) {
    return change([&] { m_horses.erase(id); }, {id, QString()});
}

QString BreederNotes::removeStallion(const QString& name) {
    return change([&] { m_stallions.remove(name); }, {0, name});
}
