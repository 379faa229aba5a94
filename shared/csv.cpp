/*
 * Turns lists of fields into CSV or tab-separated lines, and reads CSV back one record at a time
 * from a text or a device. The writers quote or replace the characters that would break a line
 * apart. The reader splits raw UTF-8 bytes, refilling one buffer from the device as it runs out,
 * and decodes a field only once it is complete, so a character cut by a chunk's end comes out
 * whole. The first problem ends the reading for good.
 */
#include "shared/csv.h"

#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace {

// Read so that a file of any size needs no more than this beside its longest record.
constexpr qsizetype kChunk = 64 * 1024;

}  // namespace

// Doubling comes before the outer quotes are added, so that those stay single: a"b becomes "a""b".
QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields) quoted << csvField(field);
    return quoted.join(u',') + QStringLiteral("\r\n");
}

// Each call stands alone, with no state kept between fields; a leading byte-order mark stays in
// the text as a character.
QString utf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

CsvReader::CsvReader(const QString& text) : m_buffer(text.toUtf8()) {}

CsvReader::CsvReader(QIODevice& device) : m_device(&device), m_deviceDone(false) {
    fill();
    if (m_buffer.startsWith("\xEF\xBB\xBF")) m_pos = 3;
}

// Overwrites the whole buffer, so the bytes before must be used up or copied, and pointers into it
// end here.
bool CsvReader::fill() {
    if (m_deviceDone) return false;
    m_buffer.resize(kChunk);
    const qint64 read = m_device->read(m_buffer.data(), kChunk);
    m_buffer.resize(std::max<qint64>(read, 0));
    m_pos = 0;
    if (read < 0) m_readError = m_device->errorString();
    if (read <= 0) m_deviceDone = true;
    return read > 0;
}

bool CsvReader::atEnd() {
    // A failed read is not the end: the record it fell in says so.
    return m_done || (peek() < 0 && m_readError.isEmpty());
}

// Drops the fields read so far, so that no half record is handed out, and makes atEnd true from
// then on.
bool CsvReader::fail(const char* problem) {
    m_fieldEnds.clear();
    m_fieldBytes.clear();
    // The text ended early because a read failed: that is the problem, not the text.
    m_problem = m_readError.isEmpty() ? QLatin1String(problem)
                                      : QStringLiteral("cannot be read: ") + m_readError;
    m_done = true;
    return false;
}

// The fields lie end to end: a,bc is kept as "abc" with ends 1 and 3, so field 1 starts at 1 and
// has 2 bytes. The view holds until the next record is read.
QByteArrayView CsvReader::field(qsizetype k) const {
    const qsizetype begin = k == 0 ? 0 : m_fieldEnds[std::size_t(k - 1)];
    return QByteArrayView(m_fieldBytes.data() + begin, m_fieldEnds[std::size_t(k)] - begin);
}

// Ask atEnd first: at the end of the text this would still give a record of one empty field.
bool CsvReader::readRecord() {
    m_fieldBytes.clear();
    m_fieldEnds.clear();
    m_problem.clear();
    // Kept apart because line breaks inside quotes move m_line on before the record ends.
    m_recordLine = m_line;
    for (;;) {
        if (peek() == '"') {
            ++m_pos;
            for (;;) {
                if (peek() < 0) return fail("a quoted field is not closed");
                const char* begin = m_buffer.constData() + m_pos;
                const char* end = m_buffer.constData() + m_buffer.size();
                const void* found = std::memchr(begin, '"', std::size_t(end - begin));
                const char* stop = found ? static_cast<const char*>(found) : end;
                m_fieldBytes.append(begin, std::size_t(stop - begin));
                m_line += std::count(begin, stop, '\n');
                m_pos += stop - begin;
                if (!found) continue;
                ++m_pos;
                // A second quote directly after stands for one quote in the field; anything else
                // means the field was closed.
                if (peek() != '"') break;
                m_fieldBytes += '"';
                ++m_pos;
            }
        } else {
            while (peek() >= 0) {
                const char* text = m_buffer.constData();
                qsizetype i = m_pos;
                for (; i < m_buffer.size(); ++i) {
                    const char c = text[i];
                    if (c == ',' || c == '\n' || c == '\r') break;
                    if (c == '"') return fail("a quote in a field that does not begin with one");
                }
                m_fieldBytes.append(text + m_pos, std::size_t(i - m_pos));
                m_pos = i;
                if (i < m_buffer.size()) break;
            }
        }
        m_fieldEnds.push_back(qsizetype(m_fieldBytes.size()));
        const int end = peek();
        // The last record needs no line end. The empty problem is never seen, as fail puts the
        // read error in its place.
        if (end < 0) return m_readError.isEmpty() ? (m_done = true, true) : fail("");
        ++m_pos;
        if (end == ',') continue;
        if (end == '\r' && peek() != '\n')
            return fail("a CR without an LF after it outside quotes");
        if (end == '\r') ++m_pos;
        if (end == '\r' || end == '\n') {
            ++m_line;
            return true;
        }
        return fail("a closing quote followed by neither a comma nor a line end");
    }
}

CsvRecord CsvReader::next() {
    CsvRecord record;
    const bool read = readRecord();
    record.line = m_recordLine;
    if (!read) {
        record.problem = m_problem;
        return record;
    }
    for (qsizetype k = 0; k < fieldCount(); ++k) record.fields << utf8Text(field(k));
    return record;
}

// Replaces one for one, so a CRLF becomes two spaces.
QString tsvField(const QString& text) {
    QString field = text;
    for (QChar& ch : field)
        if (ch == u'\t' || ch == u'\n' || ch == u'\r') ch = u' ';
    return field;
}

QString tsvLine(const QStringList& fields) {
    QStringList cells;
    for (const QString& field : fields) cells << tsvField(field);
    return cells.join(u'\t') + u'\n';
}
