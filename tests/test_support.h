#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

// Writes bytes to path (creating or replacing the file); fails the test on error.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Runs action; while it runs, the first modal dialog that opens (a message box) is read and
// closed. Returns "<title>|<text>" of that box, or the empty text when none opened.
QString closeModalDuring(const std::function<void()>& action);

class QLineEdit;

#include "shared/file_error.h"

// The FileError that action throws; when it throws none, the test fails and the error returned
// is blank.
FileError thrownFileError(const std::function<void()>& action);

// Opens the box's own context menu and picks its Paste entry, with clip on the clipboard.
void pasteFromContextMenu(QLineEdit* box, const QString& clip);

// A path as messages name it: with the system's separators (backslashes on Windows).
QString shown(const QString& path);
// text with placeholder ("%DATA%") standing for folder, as messages name it: the placeholder
// followed by "/" and a name, or alone.
QString withFolder(QString text, const QString& placeholder, const QString& folder);

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
