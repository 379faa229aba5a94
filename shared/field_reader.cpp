#include "shared/field_reader.h"

#include <array>
#include <cstring>

#include "shared/file_error.h"
#include "shared/text_files.h"

namespace {

constexpr qsizetype kMaxField = 1024 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
// What skipSeparators passes over.
bool isSeparator(char c) { return isBlank(c) || c == '\n' || c == '\r'; }

// The offset in b of the first c in [from, to), or to.
inline qsizetype find(const char* b, qsizetype from, qsizetype to, char c) {
    const void* hit = std::memchr(b + from, c, size_t(to - from));
    return hit ? static_cast<const char*>(hit) - b : to;
}

// Quotes field bytes for an error message, cut to 40 characters so that a huge field does not
// flood it.
QString shown(const char* data, qsizetype size) {
    constexpr qsizetype kShown = 40;
    QString text = QString::fromLatin1(data, qMin(size, kShown));
    if (size > kShown) text += QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

FieldReader::FieldReader(const QString& path, qsizetype blockSize)
    : m_path(path), m_file(path), m_block(qMax<qsizetype>(1, blockSize)) {
    requireRegularFile(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(m_path, 0, QStringLiteral("cannot be opened: ") + m_file.errorString());
    m_buffer.resize(m_block);
}

qsizetype FieldReader::lineEndFrom(qsizetype i) {
    const char* b = m_buffer.constData();
    // Line ends are searched once per buffer's worth.
    if (m_lf < i) m_lf = find(b, i, m_end, '\n');
    if (m_cr < i) m_cr = find(b, i, m_end, '\r');
    return qMin(m_lf, m_cr);
}

qsizetype FieldReader::findStop(qsizetype i) {
    // Commas are searched only up to the line end.
    return find(m_buffer.constData(), i, lineEndFrom(i), ',');
}

bool FieldReader::more(qsizetype keepFrom) {
    const qsizetype kept = m_end - keepFrom;
    if (keepFrom > 0) {
        if (kept > 0) std::memmove(m_buffer.data(), m_buffer.constData() + keepFrom, kept);
        m_bufferOffset += keepFrom;
        m_pos -= keepFrom;
        m_lf -= keepFrom;
        m_cr -= keepFrom;
        m_end = kept;
    }
    if (m_eof) return false;
    // A line end not found so far may be among the bytes read next.
    if (m_lf >= m_end) m_lf = -1;
    if (m_cr >= m_end) m_cr = -1;
    // The buffer grows only while one field is longer than what is left of it.
    if (m_buffer.size() - m_end < qMax<qsizetype>(1, m_block / 2)) m_buffer.resize(m_end + m_block);
    const qint64 got = m_file.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (got < 0)
        throw FileError(m_path, m_line, QStringLiteral("cannot be read: ") + m_file.errorString());
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_end += got;
    const char last = m_buffer.at(m_end - 1);
    m_endsInLineEnd = last == '\n' || last == '\r';
    return true;
}

bool FieldReader::skipSeparators() {
    for (;;) {
        const char* b = m_buffer.constData();
        while (m_pos < m_end) {
            const char c = b[m_pos];
            if (isBlank(c)) {
                ++m_pos;
            } else if (c == '\n') {
                ++m_pos;
                ++m_line;
            } else if (c == '\r') {
                ++m_pos;
                ++m_line;
                // A CR in the last buffered byte may be half of a CRLF. The next byte must be
                // fetched first, or the pair would count as two lines.
                if (m_pos == m_end && !more(m_pos)) return false;
                b = m_buffer.constData();
                if (b[m_pos] == '\n') ++m_pos;
            } else {
                return true;
            }
        }
        if (!more(m_pos)) return false;
    }
}

inline void FieldReader::finishField(qsizetype i, qsizetype& keepFrom) {
    m_afterComma = false;
    if (i >= m_end) {
        m_pos = m_end;
        return;
    }
    const char c = m_buffer.constData()[i];
    m_pos = i + 1;
    if (c == ',') {
        m_afterComma = true;
        return;
    }
    ++m_line;
    if (c != '\r') return;
    // The field has not been handed out yet, so this refill keeps its bytes from keepFrom on. The
    // caller's offset is then moved to 0 along with them.
    if (m_pos == m_end) {
        const qsizetype shift = keepFrom;
        const bool gotMore = more(keepFrom);
        keepFrom -= shift;
        if (!gotMore) return;
    }
    if (m_buffer.at(m_pos) == '\n') ++m_pos;
}

// The blanks are consumed but the line end is not, so both atEnd() and emptyBeforeLineEnd() can
// look ahead with it.
bool FieldReader::lineEndFollows() {
    for (;;) {
        while (m_pos < m_end && isBlank(m_buffer.constData()[m_pos])) ++m_pos;
        if (m_pos < m_end) break;
        if (!more(m_pos)) return false;
    }
    const char c = m_buffer.constData()[m_pos];
    return c == '\n' || c == '\r';
}

bool FieldReader::emptyBeforeLineEnd() {
    m_afterComma = false;
    if (!lineEndFollows()) return false;
    const char c = m_buffer.constData()[m_pos];
    m_fieldLine = m_line;
    ++m_pos;
    ++m_line;
    if (c == '\r' && (m_pos < m_end || more(m_pos)) && m_buffer.constData()[m_pos] == '\n') ++m_pos;
    return true;
}

FieldReader::Field FieldReader::readField(const char* target) {
    // Most fields begin right after the comma or line end of the one before.
    if (m_pos >= m_end || isSeparator(m_buffer.constData()[m_pos])) {
        if (m_afterComma && emptyBeforeLineEnd()) return {m_buffer.constData() + m_pos, 0};
        if (!skipSeparators()) throwAtEnd(target);
    }
    m_afterComma = false;
    m_fieldLine = m_line;
    const auto tooLong = [this] {
        return FileError(m_path, m_fieldLine,
                         QStringLiteral("a field is longer than 1 MiB (a quote not closed?)"));
    };
    // Offsets below count from start, which a refill of the buffer moves to 0.
    qsizetype start = m_pos;
    // The offset from start of the comma or line end at or after n, refilling as needed.
    const auto stopFrom = [&](qsizetype n) {
        const qsizetype from = n;
        for (;;) {
            const qsizetype limit = m_end - start;
            n = findStop(start + n) - start;
            // Checked at every refill, so a field is never buffered far past the limit.
            if (n - from > kMaxField) throw tooLong();
            if (n < limit) return n;
            const bool gotMore = more(start);
            start = 0;
            if (!gotMore) return n;
        }
    };

    if (m_buffer.at(start) != '"') {
        // The field and its end usually lie in the buffer; else the scan starts over with
        // refills and the limit checked on each.
        qsizetype n = findStop(start) - start;
        if (start + n == m_end || n > kMaxField) n = stopFrom(0);
        qsizetype size = n;
        while (size > 0 && isBlank(m_buffer.at(start + size - 1))) --size;
        finishField(start + n, start);
        return {m_buffer.constData() + start, size};
    }

    // Quoted: find the closing quote, passing over doubled ones.
    bool doubled = false;
    qsizetype close = 1;
    for (;;) {
        // The bytes between the quotes so far, doubled quotes counted as two.
        if (close - 1 > kMaxField) throw tooLong();
        const char* b = m_buffer.constData() + start;
        const qsizetype limit = m_end - start;
        const void* quote = std::memchr(b + close, '"', limit - close);
        if (quote) {
            close = static_cast<const char*>(quote) - b;
            if (close + 1 == limit) {
                // The byte after the quote decides whether it is doubled.
                if (more(start)) {
                    start = 0;
                    continue;
                }
                start = 0;
                break;
            }
            if (b[close + 1] != '"') break;
            doubled = true;
            close += 2;
            continue;
        }
        close = limit;
        if (close - 1 > kMaxField) throw tooLong();
        if (!more(start))
            throw FileError(
                m_path, m_fieldLine,
                QStringLiteral("a quoted field is not closed before the end of the file"));
        start = 0;
    }
    if (close - 1 > kMaxField) throw tooLong();
    {
        // Line ends inside the quotes: LF, and CR not followed by LF (the closing quote follows
        // the last byte).
        const char* b = m_buffer.constData() + start;
        if (lineEndFrom(start + 1) < start + close) {
            for (qsizetype k = find(b, 1, close, '\n'); k < close; k = find(b, k + 1, close, '\n'))
                ++m_line;
            for (qsizetype k = find(b, 1, close, '\r'); k < close; k = find(b, k + 1, close, '\r'))
                if (b[k + 1] != '\n') ++m_line;
        }
    }
    // Whatever follows the closing quote up to the next comma or line end is ignored.
    const qsizetype n = stopFrom(close + 1);
    finishField(start + n, start);
    const char* content = m_buffer.constData() + start + 1;
    const qsizetype size = close - 1;
    if (!doubled) return {content, size};
    m_unquoted.clear();
    // Each doubled quote is kept once: copy up to and with its first quote, then pass the second.
    for (qsizetype k = 0; k < size;) {
        const qsizetype quote = find(content, k, size, '"');
        m_unquoted.append(content + k, qMin(quote + 1, size) - k);
        k = quote + 2;
    }
    return {m_unquoted.constData(), m_unquoted.size()};
}

void FieldReader::skipFields(int count) {
    for (; count > 0; --count) readField("field");
}

// Blanks are trimmed again here because those inside quotes are part of the field. An empty result
// is 0 without a range check.
qint64 FieldReader::readNumber(qint64 lo, qint64 hi, const char* target) {
    const Field field = readField(target);
    const char* p = field.data;
    const char* e = p + field.size;
    while (p < e && isBlank(*p)) ++p;
    while (e > p && isBlank(e[-1])) --e;
    if (p == e) return 0;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (p == e)
        throw FileError(m_path, m_fieldLine,
                        shown(field.data, field.size) + QStringLiteral(" is not a whole number"));
    qint64 value = 0;
    bool tooBig = false;
    for (; p < e; ++p) {
        if (*p < '0' || *p > '9')
            throw FileError(
                m_path, m_fieldLine,
                shown(field.data, field.size) + QStringLiteral(" is not a whole number"));
        value = value * 10 + (*p - '0');
        // Capping at hi + 1 keeps long digit strings from overflowing, while later characters are
        // still checked to be digits. hi + 1 itself is let through because it may be the magnitude
        // of lo: for 16 bits, -32768 passes through 32768 and is accepted, but 32768 without a
        // sign fails the range test below.
        if (value > hi + 1) {
            tooBig = true;
            value = hi + 1;
        }
    }
    if (negative) value = -value;
    if (tooBig || value < lo || value > hi)
        throw FileError(m_path, m_fieldLine,
                        shown(field.data, field.size) + QStringLiteral(" does not fit a ") +
                            QLatin1String(target) + QStringLiteral(" (%1 to %2)").arg(lo).arg(hi));
    return value;
}

void FieldReader::throwAtEnd(const char* target) const {
    const qint64 size = m_bufferOffset + m_end;
    const qint64 lastLine = size == 0 ? 0 : m_line - (m_endsInLineEnd ? 1 : 0);
    throw FileError(
        m_path, lastLine,
        QStringLiteral("the file ends where a %1 was expected").arg(QLatin1String(target)));
}

bool FieldReader::atEnd() {
    // A line end right after a comma is an empty field still to be read.
    if (m_afterComma && lineEndFollows()) return false;
    // This consumes the separators it passes, so position() and line() may move even though no
    // field is read.
    return !skipSeparators();
}

QString FieldReader::readText() {
    const Field field = readField("text");
    return QString::fromLatin1(field.data, field.size);
}

QByteArrayView FieldReader::readBytes() {
    const Field field = readField("text");
    return {field.data, field.size};
}

qint16 FieldReader::readInt16() {
    return static_cast<qint16>(readNumber(-32768, 32767, "16-bit whole number"));
}

qint32 FieldReader::readInt32() {
    return static_cast<qint32>(readNumber(-2147483648LL, 2147483647LL, "32-bit whole number"));
}

void FieldReader::skip() { skipFields(1); }

void FieldReader::seek(qint64 position, qint64 line, bool afterComma) {
    if (!m_file.seek(position))
        throw FileError(m_path, line, QStringLiteral("cannot be read: ") + m_file.errorString());
    m_bufferOffset = position;
    m_pos = m_end = 0;
    m_lf = m_cr = -1;
    m_eof = false;
    m_afterComma = afterComma;
    m_line = line;
}
