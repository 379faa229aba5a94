#include "shared/csv.h"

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

CsvRecord CsvReader::next() {
    CsvRecord record;
    record.line = m_line;
    const qsizetype size = m_text.size();
    const QChar* text = m_text.constData();
    const auto fail = [&](const char* problem) {
        record.fields.clear();
        record.problem = QLatin1String(problem);
        m_pos = size;
        return record;
    };
    for (;;) {
        QString field;
        if (m_pos < size && text[m_pos] == u'"') {
            ++m_pos;
            for (;;) {
                const qsizetype quote = m_text.indexOf(u'"', m_pos);
                if (quote < 0) return fail("a quoted field is not closed");
                const QStringView part(text + m_pos, quote - m_pos);
                field += part;
                m_line += part.count(u'\n');
                m_pos = quote + 1;
                if (m_pos >= size || text[m_pos] != u'"') break;
                field += u'"';
                ++m_pos;
            }
        } else {
            const qsizetype start = m_pos;
            for (; m_pos < size; ++m_pos) {
                const QChar c = text[m_pos];
                if (c == u',' || c == u'\n' || c == u'\r') break;
                if (c == u'"') return fail("a quote in a field that does not begin with one");
            }
            field = m_text.mid(start, m_pos - start);
        }
        record.fields << field;
        if (m_pos >= size) return record;
        const QChar end = text[m_pos];
        if (end == u',') {
            ++m_pos;
        } else if (end == u'\n' || (end == u'\r' && m_pos + 1 < size && text[m_pos + 1] == u'\n')) {
            m_pos += end == u'\n' ? 1 : 2;
            ++m_line;
            return record;
        } else if (end == u'\r') {
            return fail("a CR without an LF after it outside quotes");
        } else {
            return fail("a closing quote followed by neither a comma nor a line end");
        }
    }
}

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
