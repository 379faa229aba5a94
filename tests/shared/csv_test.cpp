#include "shared/csv.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

// A text with its CRs and LFs shown as \r and \n, so that a failing row prints on one line.
QString visible(QString text) {
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

// Every record of text as "LINE:field|field", or "LINE:!problem" for the one that does not read.
QStringList records(const QString& text) {
    QStringList out;
    CsvReader reader(text);
    while (!reader.atEnd()) {
        const CsvRecord record = reader.next();
        out << QStringLiteral("%1:").arg(record.line) + (record.problem.isEmpty()
                                                             ? visible(record.fields.join(u'|'))
                                                             : u'!' + record.problem);
    }
    return out;
}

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
