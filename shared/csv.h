#pragma once

#include <QString>
#include <QStringList>

// CSV as RFC 4180 writes it, for every export and the command line.

// The field as it stands, or in double quotes (inner quotes doubled) when it holds a comma, a
// quote or a line end.
QString csvField(const QString& text);

// One line of fields, each as csvField gives it, ended by CRLF.
QString csvLine(const QStringList& fields);

// One record of a CSV text as CsvReader reads it.
struct CsvRecord {
    QStringList fields;
    qint64 line = 0;  // the 1-based line the record begins on
    QString problem;  // empty when the record reads; what is wrong otherwise (fields empty then)
};

// Reads back what csvLine writes, record by record: a record ends at a CRLF or an LF outside
// quotes, or at the end of the text; a field in double quotes may hold commas, doubled quotes,
// CRs and line ends. Lines are counted by their LFs, those inside quotes too. A quote in a field
// that does not begin with one, a closing quote followed by anything but a comma or a line end,
// a quoted field that the text ends in, and a CR that no LF follows outside quotes are problems:
// the record then has its problem and no fields, and the reading ends.
class CsvReader {
public:
    explicit CsvReader(QString text) : m_text(std::move(text)) {}

    // True when every record has been read (at once for the empty text, and after a problem).
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The next record; call only when !atEnd().
    CsvRecord next();

private:
    QString m_text;
    qsizetype m_pos = 0;
    qint64 m_line = 1;  // the line m_pos lies on
};

// The field with tabs and line ends made spaces, so that it stays one cell of a tab-separated
// line.
QString tsvField(const QString& text);

// One line of fields, each as tsvField gives it, separated by tabs and ended by LF.
QString tsvLine(const QStringList& fields);
