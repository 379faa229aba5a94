#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <ostream>

// Writes bytes to path (creating or replacing the file); fails the test on error.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Runs action; while it runs, the first modal dialog that opens (a message box) is read and
// closed. Returns "<title>|<text>" of that box, or the empty text when none opened.
QString closeModalDuring(const std::function<void()>& action);

// The longest a test waits for a state it needs (a window shown or active, a dialog open, a
// signal), as WAIT_UNTIL of tests/wait_until.h does: long, as a loaded machine is slow, and spent
// only when the state never comes.
inline constexpr int kStateTimeoutMs = 60000;

// Runs events until condition holds; false when it still does not after timeoutMs. For helpers
// that must go on either way (close the dialog they answer); a test's own steps use WAIT_UNTIL.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kStateTimeoutMs);

// Runs action; the first modal dialog or popup menu of type Shown that opens while it runs is
// handed to answer, which must close it. Returns whether one opened. It is looked for every 10 ms
// from the nested event loop that shows it, so no answer comes before it is open.
template <class Shown>
bool answerDuring(const std::function<void()>& action, const std::function<void(Shown*)>& answer) {
    bool answered = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<Shown*>(QApplication::activeModalWidget());
        if (!shown) shown = qobject_cast<Shown*>(QApplication::activePopupWidget());
        if (!shown || answered) return;
        answered = true;
        timer.stop();
        answer(shown);
    });
    timer.start();
    action();
    return answered;
}

// Where a test puts a picture for a look by eye: in QUORVANE_SHOTS_DIR when it is set, else beside
// the test program, in its own build folder, so that two builds never write the same file.
QString shotFile(const QString& name);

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
