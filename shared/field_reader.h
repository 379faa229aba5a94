#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Sequential reader of comma-separated fields over an 8-bit text file, read through a buffer.
//
// Field syntax:
// - A field ends at a comma or at a line end (LF or CRLF; a lone CR also ends a line). So one
//   record may span several lines and one line may hold several records.
// - Blanks (spaces and tabs) before and after an unquoted field are not part of it.
// - A field that begins with a double quote (after blanks) runs to the next double quote and
//   may hold commas and line ends; a doubled quote "" inside it stands for one quote.
//   Anything between the closing quote and the next comma or line end is ignored.
// - A comma directly after a line end's field is a new field, but a line end directly after a
//   comma does not make an extra empty field: "a,\n" is one field "a" followed by nothing.
// - An empty field (",,") is the empty text, and for a number target it is 0.
// - Numbers: optional sign, then decimal digits, nothing else; out of range is an error.
// - End of file: only blanks and line ends remain.
// Bytes decode as Latin-1, one byte one character.
class FieldReader {
public:
    // Opens path for reading; throws FileError when it cannot be opened.
    explicit FieldReader(const QString& path);
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    // True when only blanks and line ends remain.
    bool atEnd();

    // Each read takes the next field; each throws FileError (path, line, problem) when the file
    // has ended or the field does not fit the target.
    QString readText();
    qint16 readInt16();
    qint32 readInt32();
    void skip();

    // 1-based line of the next unread character.
    qint64 line() const { return m_line; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_line = 1;
    // Fills the buffer when it is used up; false at the end of the file.
    bool fill();
    int peek();
    int get();
    QByteArray readField(bool* quoted);
    qint64 readNumber(qint64 lo, qint64 hi, const char* what);
};
