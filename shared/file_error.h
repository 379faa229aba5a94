#pragma once

#include <QString>
#include <stdexcept>

// A file or format problem met by the core. The window that called catches it and shows
// message() in a "File Error" box.
class FileError : public std::runtime_error {
public:
    // line: 1-based line (or record) number in the file, 0 when it does not apply.
    FileError(QString path, qint64 line, QString problem);

    const QString& path() const { return m_path; }
    qint64 line() const { return m_line; }
    const QString& problem() const { return m_problem; }
    // "<path>, line <n>: <problem>" (the line part only when line > 0).
    QString message() const;

private:
    QString m_path;
    qint64 m_line;
    QString m_problem;
};
