/*
 * Keeps a breeder's marks, notes, bands and books in one JSON file beside the data. Reading checks
 * each known key and reports the place of a wrong value; unknown keys are carried along and
 * written back. The setters go through one path that applies the change in memory, writes the
 * whole file and takes the change back if that fails. A file that could not be read leaves blank
 * notes with the problem stored, and from then on changes are refused, so the file is not
 * overwritten.
 */
#include "plan/breeder_notes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <cmath>

#include "shared/number_text.h"

namespace {

const QString kFileName = QStringLiteral("Quorvane.notes");
// Parsing looks the keys up through these constants, but toJson writes the names of version,
// myMares, bands, books, horses and stallions as literals. The two must stay the same, or what is
// written is not found again.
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

// Reads one document, naming the place of a wrong value: the keys that lead to it, and the line
// where the last of them that the text shows stands.
class Reader {
public:
    Reader(const QByteArray& bytes, const QString& path) : m_bytes(bytes), m_path(path) {}

    // Does not return, so the checks below can go on to use the value without an else. The message
    // reads like: at "horses" > "12" > "pin": a text "..." is expected.
    [[noreturn]] void fail(const QStringList& keys, const QString& problem) const {
        QStringList shown;
        for (const QString& key : keys) shown << QLatin1Char('"') + key + QLatin1Char('"');
        throw FileError(
            m_path, lineOf(keys),
            QStringLiteral("at %1: %2").arg(shown.join(QStringLiteral(" > ")), problem));
    }

    QJsonObject object(const QJsonValue& value, const QStringList& keys) const {
        if (!value.isObject()) fail(keys, QStringLiteral("an object {...} is expected"));
        return value.toObject();
    }
    // The value of key in the entry at keys.
    bool boolean(const QJsonValue& value, const QStringList& keys, const QString& key) const {
        // Here and in text, keys leads to the entry and key is added only for the message. number
        // and object take the full path in keys instead.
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
        // JSON numbers arrive as doubles, so the range and wholeness are tested before the cast,
        // which would be undefined for a value outside 32 bits. 3.0 passes as 3, while 2.5 and
        // 2147483648 are refused.
        if (!value.isDouble() || std::floor(d) != d || d < lowest || d > 2147483647.0)
            fail(keys, QStringLiteral("a whole number from %1 up is expected").arg(lowest));
        return qint32(d);
    }

private:
    qint64 lineOf(const QStringList& keys) const {
        qsizetype at = -1;
        for (const QString& key : keys) {
            // Each key is looked for from where the one before it was found, so a horse's "note"
            // is sought after that horse's ID and not from the top of the file.
            const qsizetype found = m_bytes.indexOf('"' + key.toUtf8() + '"', at < 0 ? 0 : at);
            // Made-up steps such as "entry 2" are not normally in the text, so the search stops
            // and the line of the list's own key is given.
            if (found < 0) break;
            at = found;
        }
        return at < 0 ? 0 : m_bytes.left(at).count('\n') + 1;
    }

    // Both are references, so the bytes and the path must outlive the reader; in parse they are
    // the caller's arguments.
    const QByteArray& m_bytes;
    const QString& m_path;
};

// The keys of entry that this program does not know.
QJsonObject otherKeys(QJsonObject entry, std::initializer_list<QString> known) {
    // entry is a copy, so the caller's object keeps its keys.
    for (const QString& key : known) entry.remove(key);
    return entry;
}

// text as a JSON string in UTF-8: quotes, backslashes and control characters escaped.
void appendString(QByteArray& out, const QString& text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text.toUtf8()) {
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
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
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
        // Line ends inside strings are already escaped as \n, so this touches only the layout
        // between values.
        return text.replace("\n", "\n" + indent);
    }
    // QJsonDocument takes only an object or an array at the top, so a plain value is wrapped in an
    // array and the brackets are cut off again: [5] gives 5.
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
    // Written compactly whatever the value's kind, so that a nested object does not break the
    // entry's single line.
    void others(const QJsonObject& other) {
        for (auto it = other.begin(); it != other.end(); ++it) {
            next(it.key());
            const QByteArray compact =
                QJsonDocument(QJsonArray{*it}).toJson(QJsonDocument::Compact);
            m_out += compact.mid(1, compact.size() - 2);
        }
    }

private:
    void next(const QString& key) {
        // The comma comes before each field but the first, so callers can skip unset fields
        // without leaving a stray one. The flag belongs to the object, which is why each entry
        // needs a Fields of its own.
        if (m_any) m_out += ", ";
        m_any = true;
        appendString(m_out, key);
        m_out += ": ";
    }
    QByteArray& m_out;
    bool m_any = false;
};

}  // namespace

// With a stored name Alder and a note "lame", a horse now called otherwise shows "was Alder:
// lame", or just "was Alder" when the note is empty.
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
    BreederNotes blank(path);
    const QFileInfo info(path);
    // A missing file is no error: the notes are blank, not marked as found and open to changes,
    // and the first successful change creates the file.
    if (!info.exists()) return blank;
    blank.m_found = true;
    try {
        if (info.size() > kMostBytes)
            throw FileError(path, 0,
                            QStringLiteral("the notes file is %1 bytes, more than the %2 (16 MiB) "
                                           "it may hold")
                                .arg(info.size())
                                .arg(kMostBytes));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(path, 0, QStringLiteral("cannot be read: %1").arg(file.errorString()));
        // Asks for one byte more than allowed, so that a file which grew after the size check is
        // noticed instead of being cut short.
        const QByteArray bytes = file.read(kMostBytes + 1);
        if (bytes.size() > kMostBytes)
            throw FileError(path, 0, QStringLiteral("the notes file is more than 16 MiB"));
        BreederNotes notes = parse(bytes, path);
        notes.m_found = true;
        return notes;
    } catch (const FileError& e) {
        // The partly parsed notes are dropped and blank ones returned, with the error kept. change
        // refuses while m_problem is set.
        blank.m_problem = e;
        return blank;
    }
}

BreederNotes BreederNotes::parse(const QByteArray& bytes, const QString& path) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The line ends before the place of the error, plus one, give its line.
    if (error.error != QJsonParseError::NoError)
        throw FileError(path, bytes.left(error.offset).count('\n') + 1,
                        QStringLiteral("not JSON: %1").arg(error.errorString()));
    if (!document.isObject())
        throw FileError(path, 1, QStringLiteral("the notes are not one JSON object {...}"));
    const Reader reader(bytes, path);
    const QJsonObject root = document.object();
    BreederNotes notes(path);
    // Known keys are left out here because toJson writes them itself; one missing from this list
    // would appear twice in the file.
    notes.m_other = otherKeys(root, {kVersionKey, kMyMaresKey, kBandsKey, kBooksKey, kHorsesKey,
                                     kStallionsKey, kShowChangesKey});

    if (root.contains(kVersionKey)) {
        // A file without a version is accepted. A newer one is refused outright, since writing it
        // back would label it with this program's version.
        const qint32 version = reader.number(root.value(kVersionKey), 1, {kVersionKey});
        if (version > kVersion)
            reader.fail({kVersionKey},
                        QStringLiteral("version %1 is newer than this program reads (%2)")
                            .arg(version)
                            .arg(kVersion));
    }
    // Set only when the key is there, so that "never chosen" stays distinct from false.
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
        // 0 is allowed for a book, unlike for the IDs of mares and horses, which start at 1.
        for (auto it = books.begin(); it != books.end(); ++it)
            notes.m_books.insert(it.key(), reader.number(it.value(), 0, {kBooksKey, it.key()}));
    }
    if (root.contains(kHorsesKey)) {
        const QJsonObject horses = reader.object(root.value(kHorsesKey), {kHorsesKey});
        for (auto it = horses.begin(); it != horses.end(); ++it) {
            const QStringList keys{kHorsesKey, it.key()};
            // JSON keys are texts, so the ID has to be converted; a key that gives no number, or
            // one below 1, stops the reading.
            const std::optional<qint32> id = wholeNumber(it.key());
            if (!id || *id < 1) reader.fail(keys, QStringLiteral("the key is not a horse ID"));
            const QJsonObject entry = reader.object(it.value(), keys);
            HorseNote note;
            // Goes through the fields present instead of asking for known ones, so that fields
            // with other names land in note.other and survive the next write.
            for (auto field = entry.begin(); field != entry.end(); ++field) {
                const QString key = field.key();
                if (key == kNameKey)
                    note.name = reader.text(*field, keys, key);
                else if (key == kLeftOutKey)
                    note.leftOut = reader.boolean(*field, keys, key);
                else if (key == kMustBreedKey)
                    note.mustBreed = reader.boolean(*field, keys, key);
                else if (key == kPinKey)
                    note.pin = reader.text(*field, keys, key);
                else if (key == kNoteKey)
                    note.note = reader.text(*field, keys, key);
                else
                    note.other.insert(key, *field);
            }
            notes.m_horses[*id] = std::move(note);
        }
    }
    if (root.contains(kStallionsKey)) {
        const QJsonObject stallions = reader.object(root.value(kStallionsKey), {kStallionsKey});
        for (auto it = stallions.begin(); it != stallions.end(); ++it) {
            const QStringList keys{kStallionsKey, it.key()};
            const QJsonObject entry = reader.object(it.value(), keys);
            StallionNote note;
            for (auto field = entry.begin(); field != entry.end(); ++field) {
                const QString key = field.key();
                if (key == kLeftOutKey)
                    note.leftOut = reader.boolean(*field, keys, key);
                else if (key == kNoteKey)
                    note.note = reader.text(*field, keys, key);
                else
                    note.other.insert(key, *field);
            }
            notes.m_stallions.insert(it.key(), std::move(note));
        }
    }
    return notes;
}

QByteArray BreederNotes::toJson() const {
    // Written by hand, in a fixed order (version first, horses by ID) with one line for each
    // horse and stallion, so that a person can read and mend the file; the keys this program does
    // not know are written by QJsonDocument.
    QByteArray out;
    // Only an estimate, about 120 bytes a horse, to spare repeated growing; the text may be
    // longer.
    out.reserve(qsizetype(64 + m_horses.size() * 120));
    out += "{\n    \"version\": " + QByteArray::number(kVersion) + ",\n    \"myMares\": [";
    for (size_t i = 0; i < m_myMares.size(); ++i)
        out += (i ? ", " : "") + QByteArray::number(m_myMares[i]);
    out += "],\n    \"bands\": [";
    for (size_t i = 0; i < m_bands.size(); ++i) {
        if (i) out += ", ";
        // Bands are stored as the text that parseBand reads back in parse.
        appendString(out, bandSpec(m_bands[i]));
    }
    out += "],\n    \"books\": {";
    for (auto it = m_books.cbegin(); it != m_books.cend(); ++it) {
        // The first entry opens a new line and later ones put a comma before it. An empty map gets
        // no line at all and closes as {}.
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
        // Unknown fields come last, after the known ones, in the order of the JSON object.
        fields.others(note.other);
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
        fields.others(it->other);
        out += '}';
    }
    out += m_stallions.isEmpty() ? "}" : "\n    }";
    // Left out until a choice has been made, so that reading the file back gives an unset value
    // again.
    if (m_showAfterEachExport) {
        out += ",\n    ";
        appendString(out, kShowChangesKey);
        out += *m_showAfterEachExport ? ": true" : ": false";
    }
    for (auto it = m_other.begin(); it != m_other.end(); ++it) {
        out += ",\n    ";
        appendString(out, it.key());
        // The indent matches the depth of the top-level keys, so a nested value lines up with the
        // rest.
        out += ": " + valueText(*it, "    ");
    }
    out += "\n}\n";
    return out;
}

// Returns a copy, blank for a horse without an entry. Changing it alters nothing until it is
// handed to setHorse.
HorseNote BreederNotes::horse(qint32 id) const {
    const auto it = m_horses.find(id);
    return it == m_horses.end() ? HorseNote() : it->second;
}

StallionNote BreederNotes::stallion(const QString& name) const { return m_stallions.value(name); }

// The single way to alter the notes: refuse, or apply, write and undo on failure. Returns an empty
// text on success, otherwise the message to show. It is a template so that each setter can pass
// its own lambda.
template <class Change>
QString BreederNotes::change(Change apply) {
    if (m_problem)
        return QStringLiteral("The notes are read-only until the file is mended or removed: %1")
            .arg(m_problem->message());
    // The whole object is copied before apply, so that after a failed write memory again agrees
    // with what was there before the change.
    BreederNotes before = *this;
    apply();
    const QString error = write();
    if (error.isEmpty())
        m_found = m_found || !m_path.isEmpty();
    else
        *this = std::move(before);
    return error;
}

// Notes without a path live in memory only: nothing is written, and the empty result counts as
// success.
QString BreederNotes::write() const {
    if (m_path.isEmpty()) return QString();
    QSaveFile file(m_path);
    // The text goes to QSaveFile's temporary file. Returning before commit discards it and leaves
    // the file at m_path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson()) < 0) {
        return FileError(m_path, 0, QStringLiteral("cannot be written: %1").arg(file.errorString()))
            .message();
    }
    // The file before this change is kept beside it; it is copied before the new one takes its
    // place, so one of the two always holds the notes whole.
    if (QFileInfo::exists(m_path)) {
        const QString backup = m_path + QStringLiteral(".bak");
        // QFile::copy does not overwrite, so the earlier backup has to go first or every copy
        // after the first would fail.
        QFile::remove(backup);
        if (!QFile::copy(m_path, backup)) {
            // Without a backup the new text is given up too, and change then restores the notes in
            // memory.
            file.cancelWriting();
            return FileError(backup, 0,
                             QStringLiteral("cannot be written: the notes were not "
                                            "changed"))
                .message();
        }
    }
    if (!file.commit())
        return FileError(m_path, 0, QStringLiteral("cannot be written: %1").arg(file.errorString()))
            .message();
    return QString();
}

QString BreederNotes::setMyMares(const std::vector<qint32>& ids) {
    return change([&] { m_myMares = ids; });
}

QString BreederNotes::setShowAfterEachExport(bool show) {
    return change([&] { m_showAfterEachExport = show; });
}

QString BreederNotes::setBands(const std::vector<Band>& bands) {
    return change([&] { m_bands = bands; });
}

QString BreederNotes::setBooks(const QMap<QString, int>& books) {
    return change([&] { m_books = books; });
}

// Replaces the whole entry, so a caller who wants to keep unknown fields starts from what
// horse(id) returned.
QString BreederNotes::setHorse(qint32 id, const HorseNote& note) {
    return change([&] {
        // An entry with nothing set is removed instead of being written as {}. Unknown fields
        // alone are enough to keep it.
        if (note.blank() && note.other.isEmpty())
            m_horses.erase(id);
        else
            m_horses[id] = note;
    });
}

QString BreederNotes::setStallion(const QString& name, const StallionNote& note) {
    return change([&] {
        if (note.blank() && note.other.isEmpty())
            m_stallions.remove(name);
        else
            m_stallions.insert(name, note);
    });
}

// Drops the entry whatever it holds, unknown fields included, whereas setHorse with a blank note
// keeps an entry whose note still carries them.
QString BreederNotes::removeHorse(qint32 id) {
    return change([&] { m_horses.erase(id); });
}

QString BreederNotes::removeStallion(const QString& name) {
    return change([&] { m_stallions.remove(name); });
}
