#include "shared/csv.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "tests/test_support.h"

namespace {

// A text with its CRs and LFs shown as \r and \n, so that a failing row prints on one line.
QString visible(QString text) {
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

// Every record of reader as "LINE:field|field", or "LINE:!problem" for the one that does not read.
QStringList records(CsvReader& reader) {
    QStringList out;
    while (!reader.atEnd()) {
        const CsvRecord record = reader.next();
        out << QStringLiteral("%1:").arg(record.line) + (record.problem.isEmpty()
                                                             ? visible(record.fields.join(u'|'))
                                                             : u'!' + record.problem);
    }
    return out;
}

QStringList records(const QString& text) {
    CsvReader reader(text);
    return records(reader);
}

// The records of bytes read from a device, in the reader's chunks.
QStringList deviceRecords(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    return records(reader);
}

// Gives its bytes, then fails as a disk that cannot be read does.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray bytes) : m_bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (m_pos == m_bytes.size()) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = std::min(max, m_bytes.size() - m_pos);
        std::copy_n(m_bytes.constData() + m_pos, n, data);
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

}  // namespace

// Records end at CRLF or LF outside quotes; quoted fields keep commas, doubled quotes and line
// ends; each record names the line it begins on.
TEST(CsvReader, ReadsRecordsAsTheyAreWritten) {
    const struct {
        const char* what;
        QString text;
        QStringList expected;
    } cases[] = {
        {"nothing", "", {}},
        {"one record, CRLF", "a,b\r\n", {"1:a|b"}},
        {"one record without its line end", "a,b", {"1:a|b"}},
        {"LF line ends", "a,b\nc\n", {"1:a|b", "2:c"}},
        {"CRLF and LF mixed", "a\r\nb\nc\r\n", {"1:a", "2:b", "3:c"}},
        {"empty fields", ",,\r\n", {"1:||"}},
        {"a field that ends the record empty", "a,\r\nb", {"1:a|", "2:b"}},
        {"an empty line is a record of one empty field", "a\r\n\r\nb\r\n", {"1:a", "2:", "3:b"}},
        {"an empty quoted field", "\"\",x\r\n", {"1:|x"}},
        {"a comma and doubled quotes in quotes",
         "\"x, y\",\"say \"\"hi\"\"\"\r\n",
         {"1:x, y|say \"hi\""}},
        {"line ends in quotes count as lines",
         "\"one\r\ntwo\nthree\",z\r\nnext\r\n",
         {"1:one\\r\\ntwo\\nthree|z", "4:next"}},
        {"a lone CR in quotes", "\"a\rb\"\r\nc\r\n", {"1:a\\rb", "2:c"}},
        {"spaces and Latin-1 letters kept",
         QString::fromUtf8(" CAF\xC3\x89 , NOIR \r\n"),
         {QString::fromUtf8("1: CAF\xC3\x89 | NOIR ")}},
        {"a quoted field not closed, named by the line it begins on",
         "ok\r\n\"open\r\nstill open\r\n",
         {"1:ok", "2:!a quoted field is not closed"}},
        {"a quote in a field without quotes",
         "a\"b,c\r\nd\r\n",
         {"1:!a quote in a field that does not begin with one"}},
        {"text after a closing quote, named by the line the record begins on",
         "h\r\n\"x\ny\"z\r\nw\r\n",
         {"1:h", "2:!a closing quote followed by neither a comma nor a line end"}},
        {"a CR without its LF", "a\rb\r\n", {"1:!a CR without an LF after it outside quotes"}},
        {"a CR that ends the text", "a\r", {"1:!a CR without an LF after it outside quotes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + visible(c.text).toStdString());
        EXPECT_EQ(records(c.text), c.expected);
    }
}

// Whatever csvLine writes, CsvReader gives back field for field, one record after another.
TEST(CsvReader, ReadsBackEveryLineCsvLineWrites) {
    const QList<QStringList> lines = {
        {"plain", "fields"},
        {""},
        {"", "", ""},
        {QString::fromUtf8("CAF\xC3\x89, NOIR "), "RAIN \"OR\" SHINE", " LEADING", "TRAILING "},
        {"a\r\nb", "c\nd", "e\rf", "\"", "\"\"", ","},
        {"path, line 5:\nexpected 5 fields", QString()},
        {QString::fromUtf8("\xC3\x85SA \xC3\x96ST"), "\"quoted\"", "x"},
    };
    QString text;
    QStringList expected;
    qint64 line = 1;
    for (const QStringList& fields : lines) {
        text += csvLine(fields);
        expected << QStringLiteral("%1:").arg(line) + visible(fields.join(u'|'));
        for (const QString& field : fields) line += field.count(u'\n');
        ++line;
    }
    EXPECT_EQ(records(text), expected) << visible(text).toStdString();
    // The same records with LF line ends, as an editor may leave them.
    QString lf;
    for (const QStringList& fields : lines) lf += csvLine(fields).chopped(2) + u'\n';
    CsvReader reader(lf);
    for (const QStringList& fields : lines) {
        ASSERT_FALSE(reader.atEnd());
        EXPECT_EQ(reader.next().fields, fields);
    }
    EXPECT_TRUE(reader.atEnd());
}

// A file is read in chunks of 64 KiB: a record read across the end of a chunk reads as it does
// whole, wherever the chunk ends in it.
TEST(CsvReader, ReadsRecordsAcrossTheChunksOfAFile) {
    constexpr qsizetype kChunk = 64 * 1024;
    const struct {
        const char* what;
        QByteArray tail;  // the records after a first one that fills the chunk up to split
        qsizetype split;  // the bytes of tail in the first chunk
        QStringList expected;
    } cases[] = {
        {"a CRLF split", "a,b\r\nc\r\n", 4, {"2:a|b", "3:c"}},
        {"a field split before its comma", "abc,d\r\n", 2, {"2:abc|d"}},
        {"a doubled quote split", "\"say \"\"hi\"\"\"\r\n", 6, {"2:say \"hi\""}},
        {"a closing quote ends the chunk", "\"x\",y\r\n", 3, {"2:x|y"}},
        {"an opening quote ends the chunk", "\"x, y\",z\r\n", 1, {"2:x, y|z"}},
        {"a line break in quotes split",
         "\"one\r\ntwo\",z\r\nnext\r\n",
         5,
         {"2:one\\r\\ntwo|z", "4:next"}},
        {"a two-byte letter split", "CAF\xC3\x89,x\r\n", 4, {QString::fromUtf8("2:CAF\xC3\x89|x")}},
        {"an empty last field at the end", "a,", 2, {"2:a|"}},
        {"a CR at the end of the text",
         "a\r",
         2,
         {"2:!a CR without an LF after it outside quotes"}},
        {"a quoted field open at the end",
         "\"open\r\nstill",
         3,
         {"2:!a quoted field is not closed"}},
        {"a quote in a field after the split",
         "abc\"d\r\n",
         3,
         {"2:!a quote in a field that does not begin with one"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray first = QByteArray(kChunk - c.split - 2, 'p') + "\r\n";
        const QByteArray bytes = first + c.tail;
        const QStringList expected = QStringList{"1:" + QString(first.chopped(2))} + c.expected;
        EXPECT_EQ(deviceRecords(bytes), expected);
        EXPECT_EQ(records(QString::fromUtf8(bytes)), expected);
    }
}

// From a device: a byte-order mark at the start is skipped, one further on is a character; a read
// that fails is the problem of the record it falls in, with its line.
TEST(CsvReader, ReadsADevice) {
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"a byte-order mark at the start", "\xEF\xBB\xBFx,y\r\n", {"1:x|y"}},
        {"a byte-order mark in a field",
         "x,\xEF\xBB\xBFy\r\n",
         {QString::fromUtf8("1:x|\xEF\xBB\xBFy")}},
        {"bytes that are no UTF-8",
         "a\xFF,\xC3\r\n",
         {QString::fromUtf8("1:a\xEF\xBF\xBD|\xEF\xBF\xBD")}},
        {"nothing", "", {}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(deviceRecords(c.bytes), c.expected);
    }
    const struct {
        const char* what;
        QByteArray before;  // what the device gives before it fails
        QStringList expected;
    } failing[] = {
        {"at once", "", {"1:!cannot be read: Input/output error"}},
        {"between records",
         "a,b\r\nc\r\n",
         {"1:a|b", "2:c", "3:!cannot be read: Input/output error"}},
        {"in a quoted field", "a\r\n\"b\nc", {"1:a", "2:!cannot be read: Input/output error"}},
        {"after a CR", "a\r", {"1:!cannot be read: Input/output error"}},
        {"in a record without its line end", "a,b", {"1:!cannot be read: Input/output error"}},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.what);
        FailingDevice device(c.before);
        CsvReader reader(device);
        EXPECT_EQ(records(reader), c.expected);
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(CsvReader, Utf8TextKeepsAByteOrderMark) {
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\xEF\xBB\xBFmark", QChar(0xFEFF) + QStringLiteral("mark")},  // fromUtf8 drops it
        {"CAF\xC3\x89", QString::fromUtf8("CAF\xC3\x89")},
        {"cut \xC3", QString::fromUtf8("cut \xEF\xBF\xBD")},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8Text(c.bytes), c.text) << c.bytes.toStdString();
}
