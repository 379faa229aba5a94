#pragma once

#include <QString>
#include <QStringList>

// CSV as RFC 4180 writes it, for every export and the command line.

// The field as it stands, or in double quotes (inner quotes doubled) when it holds a comma, a
// quote or a line end.
QString csvField(const QString& text);

// One line of fields, each as csvField gives it, ended by CRLF.
QString csvLine(const QStringList& fields);

// The field with tabs and line ends made spaces, so that it stays one cell of a tab-separated
// line.
QString tsvField(const QString& text);

// One line of fields, each as tsvField gives it, separated by tabs and ended by LF.
QString tsvLine(const QStringList& fields);
