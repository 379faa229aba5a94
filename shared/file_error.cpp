/*
 * Holds where and why a file failed and joins the parts for display. The base class copies the
 * problem before m_problem takes it over.
 */
#include "shared/file_error.h"

#include <QDir>

FileError::FileError(QString path, qint64 line, QString problem)
    : std::runtime_error(problem.toStdString()),
      m_path(std::move(path)),
      m_line(line),
      m_problem(std::move(problem)) {}

QString FileError::message() const {
    QString where = QDir::toNativeSeparators(m_path);
    if (m_line > 0) where += QStringLiteral(", line %1").arg(m_line);
    return where + QStringLiteral(":\n") + m_problem;
}
