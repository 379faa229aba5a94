#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QIODevice;

// CSV as RFC 4180 writes it, for every export and the command line.

// The field as it stands, or in double quotes (inner quotes doubled) when it holds a comma, a
// quote or a line end.
QString csvField(const QString& text);

// One line of fields, each as csvField gives it, ended by CRLF.
QString csvLine(const QStringList& fields);

// The text of UTF-8 bytes, as a whole file's decoding gives it: a byte-order mark at the start
// stays a character (QString::fromUtf8 drops it), bytes that are no UTF-8 become U+FFFD.
QString utf8Text(QByteArrayView bytes);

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
// The text is read as UTF-8 bytes: from a device it comes in chunks, so that a file of any size
// is read in memory of its longest record.
class CsvReader {
public:
    explicit CsvReader(const QString& text);
    // Reads device (open for reading) from where it stands, its bytes UTF-8, a byte-order mark
    // at its start skipped; device must outlive the reader. A read that fails is the problem
    // "cannot be read: REASON" of the record it fell in.
    explicit CsvReader(QIODevice& device);

    // True when every record has been read (at once for the empty text, and after a problem).
    bool atEnd();
    // The next record; call only when !atEnd().
    CsvRecord next();

    // The next record without a text for each field; call only when !atEnd(). True when it
    // reads: its fields are then fieldCount() and field(k) until the next call. False at a
    // problem (problem()), which ends the reading.
    bool readRecord();
    qint64 recordLine() const { return m_recordLine; }  // the line the record read begins on
    const QString& problem() const { return m_problem; }
    qsizetype fieldCount() const { return qsizetype(m_fieldEnds.size()); }
    // Field k of the record read, as UTF-8 bytes (quotes taken off, doubled quotes made one).
    QByteArrayView field(qsizetype k) const;

private:
    // Reads the next chunk of the device into the buffer; false at the end or at a failed read.
    bool fill();
    // The byte at the reading position, reading on when the buffer is used up; -1 at the end.
    int peek() {
        if (m_pos >= m_buffer.size() && !fill()) return -1;
        return static_cast<unsigned char>(m_buffer.constData()[m_pos]);
    }
    bool fail(const char* problem);

    QIODevice* m_device = nullptr;
    bool m_deviceDone = true;  // the device has nothing more to give
    QString m_readError;       // why a read of the device failed
    QByteArray m_buffer;       // the bytes read and not yet parsed from m_pos
    qsizetype m_pos = 0;
    qint64 m_line = 1;  // the line m_pos lies on
    bool m_done = false;
    std::string m_fieldBytes;  // the fields of the record read, one after another
    std::vector<qsizetype> m_fieldEnds;
    qint64 m_recordLine = 0;
    QString m_problem;
};

// The field with tabs and line ends made spaces, so that it stays one cell of a tab-separated
// line.
QString tsvField(const QString& text);

// One line of fields, each as tsvField gives it, separated by tabs and ended by LF.
QString tsvLine(const QStringList& fields);
