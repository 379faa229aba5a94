/*
 * Turns lists of strings into lines of comma-separated or tab-separated text: each line function
 * passes its fields through the matching field function, joins the results and adds the line end.
 */
#include "shared/csv.h"

QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair goes on: a"b becomes "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields) quoted << csvField(field);
    return quoted.join(u',') + QStringLiteral("\r\n");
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
