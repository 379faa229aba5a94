#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

// Sequential reader of comma-separated fields over an 8-bit text file, read through a buffer.
//
// Field syntax:
// - A field ends at a comma or at a line end (LF or CRLF; a lone CR also ends a line). So one
//   record may span several lines and one line may hold several records.
// - Before a field, blanks (spaces and tabs) are skipped, and so are line ends unless the field
//   before ended at a comma: empty lines between fields are passed over, but a line end after a
//   comma (and blanks) ends an empty field like any other ("a,\nb" is the fields "a", "" and
//   "b"). A comma where a field begins ends an empty field: ",,", a comma at the start of a
//   line, and "a\n,b" (the fields "a", "" and "b").
// - Blanks after an unquoted field are not part of it; blanks inside it are. A double quote
//   inside an unquoted field is an ordinary character.
// - A field that begins with a double quote runs to the next lone double quote and may hold
//   commas and line ends (kept as they are); a doubled quote "" inside it stands for one quote.
//   Anything between the closing quote and the next comma or line end is ignored. A quote that
//   is never closed, or any field longer than 1 MiB, is an error.
// - An empty field is the empty text, and for a number target it is 0.
// - Numbers: an optional sign (+ or -), then decimal digits and nothing else; blanks around
//   them are allowed, also inside quotes ("12" reads 12). Out of the target's range is an error.
// - End of file: only blanks and line ends remain (but for a line end right after a comma, which
//   ends an empty field). Reading past it is an error.
// Bytes decode as Latin-1, one byte one character.
// Every error is a FileError with the path, the line the field began on (for the end of the
// file, its last line) and what is wrong.
class FieldReader {
public:
    // The size of the blocks read from the file.
    static constexpr qsizetype kBlock = 64 * 1024;

    // Opens path for reading; throws FileError when it cannot be opened. blockSize (at least 1)
    // is the size of each read, smaller only to test fields across the blocks' ends.
    explicit FieldReader(const QString& path, qsizetype blockSize = kBlock);
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    // True when only blanks and line ends remain.
    bool atEnd();

    // Each read takes the next field; each throws FileError (path, line, problem) when the file
    // has ended or the field does not fit the target.
    QString readText();
    // The next field's bytes as read (Latin-1); valid until the next read.
    QByteArrayView readBytes();
    qint16 readInt16();
    qint32 readInt32();
    void skip();                 // takes any field without decoding it
    void skipFields(int count);  // count times skip()

    // Whether the last field read ended at a line end or the end of the file, not at a comma.
    bool endedLine() const { return !m_afterComma; }

    // 1-based line of the next unread character.
    qint64 line() const { return m_line; }
    const QString& path() const { return m_path; }

    // Byte offset of the next unread character; with line() it can be handed back to seek().
    qint64 position() const { return m_bufferOffset + m_pos; }
    // Continues reading at a place taken earlier from position(), line() and !endedLine() (whether
    // the field before that place ended at a comma; false at the start of a record).
    void seek(qint64 position, qint64 line, bool afterComma = false);

private:
    struct Field {
        const char* data;
        qsizetype size;
    };

    QString m_path;
    QFile m_file;
    QByteArray m_buffer;  // [0, m_end) holds file bytes from m_bufferOffset on
    qsizetype m_block;
    qsizetype m_end = 0;
    // The next LF and the next CR in the buffer at or after where each was last searched from,
    // or m_end when there was none; -1 when not yet searched. Each byte is searched once.
    qsizetype m_lf = -1;
    qsizetype m_cr = -1;
    qsizetype m_pos = 0;
    qint64 m_bufferOffset = 0;
    qint64 m_line = 1;
    qint64 m_fieldLine = 1;  // where the last field began
    bool m_eof = false;      // the file has been read to its end
    bool m_endsInLineEnd = false;
    bool m_afterComma = false;  // the last field ended at a comma
    QByteArray m_unquoted;      // a quoted field with doubled quotes, made single

    // Keeps [keepFrom, m_end), moved to the buffer's start, and reads more after it; m_pos moves
    // with it. Returns false when nothing more could be read.
    bool more(qsizetype keepFrom);
    // The first LF or CR in [i, m_end), or m_end.
    qsizetype lineEndFrom(qsizetype i);
    // The first comma, LF or CR in [i, m_end), or m_end.
    qsizetype findStop(qsizetype i);
    // Passes over blanks and line ends; false at the end of the file.
    bool skipSeparators();
    // After a comma: passes over blanks and, when a line end follows, takes it as the end of an
    // empty field and returns true.
    bool emptyBeforeLineEnd();
    // Passes over blanks; true when a line end follows.
    bool lineEndFollows();
    // Consumes the comma or line end at i (if any) and sets m_pos after it; keeps keepFrom.
    void finishField(qsizetype i, qsizetype& keepFrom);
    // Takes the next field and the comma or line end after it; target names what was expected
    // in the errors. The field is valid until the next read.
    Field readField(const char* target);
    qint64 readNumber(qint64 lo, qint64 hi, const char* target);
    [[noreturn]] void throwAtEnd(const char* target) const;
};
