// The lists of changes in the history folder. The input is read two ways: as rows to write (any
// texts: commas, quotes, CRs, LFs, Latin-1 and UTF-8 letters; every kind of row), which must read
// back equal, line for line and byte for byte of the compact list; and as a list file itself,
// which either reads (and then, written again, reads back the same changes) or gives a FileError
// naming it.
#include <QDir>
#include <QFile>

#include "history/export_changes.h"
#include "shared/file_error.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Takes the input apart byte by byte; past its end every byte is 0.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    bool atEnd() const { return pos >= size; }
    uint8_t next() { return pos < size ? data[pos++] : 0; }
};

// A text of up to 31 characters: Latin-1 bytes, UTF-8 bytes (any that are no UTF-8 becoming
// U+FFFD), or characters of a small alphabet of what a CSV field must quote.
QString textOf(Bytes& in) {
    const uint8_t head = in.next();
    const int length = head & 31;
    QByteArray bytes;
    for (int k = 0; k < length && !in.atEnd(); ++k) bytes += char(in.next());
    switch (head >> 5) {
        case 0:
        case 1:
            return QString::fromLatin1(bytes);
        case 2:
        case 3:
            return QString::fromUtf8(bytes);
        default: {
            static const char16_t alphabet[] = {u',', u'"', u'\r',     u'\n',
                                                u'A', u' ', u'\u00C9', u'\t'};
            QString text;
            for (const char c : bytes) text += QChar(alphabet[uint8_t(c) % 8]);
            return text;
        }
    }
}

// Rows as the comparison makes them: ten figures for a new foal, none for the others, no ID for
// a stop.
std::vector<ExportChange> rowsOf(Bytes& in) {
    static const char* const kinds[] = {"new", "gone", "changed", "stopped"};
    std::vector<ExportChange> rows;
    while (!in.atEnd() && rows.size() < 64) {
        ExportChange c;
        const uint8_t kind = in.next() % 4;
        c.change = QLatin1String(kinds[kind]);
        if (kind != 3) {
            quint32 id = 0;
            for (int k = 0; k < 4; ++k) id = id << 8 | in.next();
            c.id = qint32(id);
        }
        for (QString* text : {&c.name, &c.age, &c.sex, &c.sire, &c.damSire, &c.was})
            *text = textOf(in);
        if (kind == 0)
            for (int k = 0; k < 10; ++k) c.figures << textOf(in);
        rows.push_back(std::move(c));
    }
    return rows;
}

const QString& historyFolder() {
    static const QString folder = fuzzFolder() + QStringLiteral("/history");
    return folder;
}

const QString kStamp = QStringLiteral("2024-05-01 14:00:00");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    Bytes in{data, size};
    const std::vector<ExportChange> rows = rowsOf(in);
    const QString path = writeChangeList(historyFolder(), kStamp, rows);
    FUZZ_CHECK(keptChangeLists(historyFolder()) == QStringList{path});
    const ChangeList read = ChangeList::fromFile(path);
    FUZZ_CHECK(read == ChangeList(rows));
    FUZZ_CHECK(read.changes() == rows);
    FUZZ_CHECK(QFile::remove(path));

    const QString file = inputFile("list.csv", data, size);
    try {
        const ChangeList list = ChangeList::fromFile(file);
        const std::vector<ExportChange> changes = list.changes();
        for (qsizetype i = 0; i < list.size(); ++i)
            for (int t = 0; t < ChangeList::kTexts; ++t) list.text(i, t);
        const QString again = writeChangeList(historyFolder(), kStamp, changes);
        FUZZ_CHECK(ChangeList::fromFile(again).changes() == changes);
        FUZZ_CHECK(QFile::remove(again));
    } catch (const FileError& e) {
        FUZZ_CHECK(e.path() == QDir::toNativeSeparators(file));
    }
    return 0;
}
