#include "shared/field_reader.h"

#include <array>
#include <cstring>

#include "shared/file_error.h"

namespace {

constexpr qsizetype kChunk = 64 * 1024;
constexpr qsizetype kMaxField = 1024 * 1024;

// The bytes that end an unquoted field.
constexpr std::array<bool, 256> makeStops() {
    std::array<bool, 256> stops{};
    stops[','] = stops['\n'] = stops['\r'] = true;
    return stops;
}
constexpr std::array<bool, 256> kStops = makeStops();

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QString shown(const char* data, qsizetype size) {
    constexpr qsizetype kShown = 40;
    QString text = QString::fromLatin1(data, qMin(size, kShown));
    if (size > kShown) text += QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

FieldReader::FieldReader(const QString& path) : m_path(path), m_file(path) {
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileError(m_path, 0, QStringLiteral("cannot be opened: ") + m_file.errorString());
    m_buffer.resize(kChunk);
}

bool FieldReader::more(qsizetype keepFrom) {
    const qsizetype kept = m_end - keepFrom;
    if (keepFrom > 0) {
        if (kept > 0) std::memmove(m_buffer.data(), m_buffer.constData() + keepFrom, kept);
        m_bufferOffset += keepFrom;
        m_pos -= keepFrom;
        m_end = kept;
    }
    if (m_eof) return false;
    // The buffer grows only while one field is longer than what is left of it.
    if (m_buffer.size() - m_end < kChunk / 2) m_buffer.resize(m_end + kChunk);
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

void FieldReader::finishField(qsizetype i, qsizetype& keepFrom) {
    if (i >= m_end) {
        m_pos = m_end;
        return;
    }
    const char c = m_buffer.at(i);
    m_pos = i + 1;
    if (c == ',') return;
    ++m_line;
    if (c != '\r') return;
    if (m_pos == m_end) {
        const qsizetype shift = keepFrom;
        const bool gotMore = more(keepFrom);
        keepFrom -= shift;
        if (!gotMore) return;
    }
    if (m_buffer.at(m_pos) == '\n') ++m_pos;
}

FieldReader::Field FieldReader::readField(const char* target) {
    if (!skipSeparators()) throwAtEnd(target);
    m_fieldLine = m_line;
    const auto tooLong = [this] {
        return FileError(m_path, m_fieldLine,
                         QStringLiteral("a field is longer than 1 MiB (a quote not closed?)"));
    };
    // Offsets below count from start, which a refill of the buffer moves to 0.
    qsizetype start = m_pos;

    if (m_buffer.at(start) != '"') {
        qsizetype n = 0;
        for (;;) {
            const char* b = m_buffer.constData() + start;
            const qsizetype limit = m_end - start;
            while (n < limit && !kStops[static_cast<unsigned char>(b[n])]) ++n;
            if (n < limit) break;
            if (limit > kMaxField) throw tooLong();
            if (!more(start)) {
                start = 0;
                break;
            }
            start = 0;
        }
        qsizetype size = n;
        while (size > 0 && isBlank(m_buffer.at(start + size - 1))) --size;
        finishField(start + n, start);
        return {m_buffer.constData() + start, size};
    }

    // Quoted: find the closing quote, passing over doubled ones.
    bool doubled = false;
    qsizetype close = 1;
    for (;;) {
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
        if (limit > kMaxField) throw tooLong();
        if (!more(start))
            throw FileError(
                m_path, m_fieldLine,
                QStringLiteral("a quoted field is not closed before the end of the file"));
        start = 0;
    }
    {
        const char* b = m_buffer.constData() + start;
        for (qsizetype k = 1; k < close; ++k) {
            if (b[k] == '\n' || (b[k] == '\r' && b[k + 1] != '\n')) ++m_line;
        }
    }
    // Whatever follows the closing quote up to the next comma or line end is ignored.
    qsizetype n = close + 1;
    for (;;) {
        const char* b = m_buffer.constData() + start;
        const qsizetype limit = m_end - start;
        while (n < limit && !kStops[static_cast<unsigned char>(b[n])]) ++n;
        if (n < limit) break;
        if (limit > kMaxField) throw tooLong();
        if (!more(start)) {
            start = 0;
            break;
        }
        start = 0;
    }
    finishField(start + n, start);
    const char* content = m_buffer.constData() + start + 1;
    const qsizetype size = close - 1;
    if (!doubled) return {content, size};
    m_unquoted.clear();
    for (qsizetype k = 0; k < size; ++k) {
        m_unquoted += content[k];
        if (content[k] == '"') ++k;
    }
    return {m_unquoted.constData(), m_unquoted.size()};
}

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

bool FieldReader::atEnd() { return !skipSeparators(); }

QString FieldReader::readText() {
    const Field field = readField("text");
    return QString::fromLatin1(field.data, field.size);
}

qint16 FieldReader::readInt16() {
    return static_cast<qint16>(readNumber(-32768, 32767, "16-bit whole number"));
}

qint32 FieldReader::readInt32() {
    return static_cast<qint32>(readNumber(-2147483648LL, 2147483647LL, "32-bit whole number"));
}

void FieldReader::skip() { readField("field"); }

void FieldReader::seek(qint64 position, qint64 line) {
    if (!m_file.seek(position))
        throw FileError(m_path, line, QStringLiteral("cannot be read: ") + m_file.errorString());
    m_bufferOffset = position;
    m_pos = m_end = 0;
    m_eof = false;
    m_line = line;
}
