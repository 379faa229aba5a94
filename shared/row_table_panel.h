#pragma once

#include <QLabel>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QPushButton;
class QTableView;
class QWidget;

// The message line of a window of rows: dark red text, which can be selected, on lines of its
// own; hidden while there is nothing to say. Named "message".
class MessageLine : public QLabel {
public:
    explicit MessageLine(QWidget* parent);
    // Shows text, or hides the line when text is empty.
    void say(const QString& text);
};

// A table of rows with what every window of rows does with it (makeRowTable): Enter or a
// double-click opens the current row, the copy key copies the selected rows, and buttons made
// here open, copy or export them. The export asks for a file (its dialog titled exportTitle,
// starting at exportName in the home folder) and writes it; a file that cannot be written is
// named in a "File Error" box. The window places the table, the message line and the buttons in
// its layouts. Owned by the window.
class RowTablePanel : public QObject {
public:
    struct Actions {
        std::function<void()> open;
        std::function<void()> copy;
        // Writes the rows shown as CSV to the file; may throw a FileError.
        std::function<void(const QString& path)> writeCsv;
        QString exportTitle;
        std::function<QString()> exportName;  // the file name the dialog offers
    };

    RowTablePanel(QWidget* window, const QString& tableName, QAbstractItemModel* model,
                  Actions actions);
    // Over a table the window made itself (one whose cells it edits): a double-click on a cell
    // that can be edited edits it, and opens nothing.
    RowTablePanel(QWidget* window, QTableView* table, Actions actions);

    QTableView* table() const { return m_table; }
    MessageLine* messageLine() const { return m_message; }

    // A button of the window, named and captioned as given, that does click when clicked; Enter
    // in the window does not press it.
    QPushButton* button(const QString& name, const QString& caption, std::function<void()> click);
    // The buttons that open the current row, copy the selected ones and export them.
    QPushButton* openButton(const QString& name, const QString& caption);
    QPushButton* copyButton(const QString& name, const QString& caption);
    QPushButton* exportButton(const QString& name, const QString& caption);

    // Asks for a file and exports to it; nothing when the dialog is cancelled.
    void askAndExport();
    // Writes the CSV file; a FileError shows in a message box.
    void exportTo(const QString& path);

private:
    QWidget* m_window;
    Actions m_actions;
    QTableView* m_table;
    MessageLine* m_message;
};
